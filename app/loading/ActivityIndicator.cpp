/*
 * Builds a row of dots on a host node and pulses them until destroyed. The create() that takes a
 * host runs the whole set-up in order: style, dots, placing, pulsing, then greying the host with
 * its old colour kept. destroy() undoes the greying if the indicator still sits on that host, then
 * detaches it.
 */
#include "app/loading/ActivityIndicator.h"

#include "app/actions/ActionHelpers.h"
#include "app/layout/NodeBuilders.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kDotImage = "activity-indicator-dot.png";
constexpr int kDotTags[] = {1, 2, 3};

}  // namespace

ActivityIndicator* ActivityIndicator::create() {
    auto* indicator = new ActivityIndicator();
    if (!indicator->init()) {
        indicator->release();
        return nullptr;
    }
    indicator->autorelease();
    return indicator;
}

ActivityIndicator* ActivityIndicator::create(engine::Node* host, const Style& style, bool animate) {
    if (!host) {
        engine::logAt(engine::LogLevel::Error, "ActivityIndicator: no host to put the indicator on");
        return nullptr;
    }
    ActivityIndicator* indicator = create();
    if (!indicator) return nullptr;
    indicator->_style = style;
    indicator->_build();
    const engine::Size size = host->getContentSize();
    indicator->setPosition(engine::Vec2{size.width / 2, size.height / 2});
    host->addChild(indicator);
    if (animate) indicator->startAnimating();
    indicator->_host = host;
    // The colour has to be read before the host turns grey, or destroy() would put the grey back.
    indicator->_hostColour = host->getColor();
    host->setColor(kHostGrey);
    return indicator;
}

void ActivityIndicator::_build() {
    stopAllActions();
    removeAllChildren();
    if (_style.kind != kDotRow) return;
    engine::RefPtr<engine::Sprite> probe = engine::Sprite::create(kDotImage);
    // A dot 20 points wide puts the three centres at x = -30, 0 and 30; without the image d is 0.
    const float d = probe ? probe->getContentSize().width : 0;
    for (int i = 0; i < 3; ++i)
        createSprite(kDotImage, this, engine::Vec2{(static_cast<float>(i) - 1) * 1.5f * d, 0}, kDotTags[i], "");
}

void ActivityIndicator::startAnimating() {
    stopAllActions();
    if (_style.kind != kDotRow) return;
    for (int k = 1; k <= 3; ++k) {
        engine::Node* dot = getChildByTag(k);
        if (!dot) continue;
        dot->setVisible(true);
        dot->stopAllActions();
        // Scale 0 hides the dot until its own delay has passed.
        dot->setScale(0);
        // The pulse repeats for ever, so it starts from a call after the delay rather than inside
        // the sequence.
        dot->runAction(aaaSequence({aaaDelay(0.3f * static_cast<float>(k), -1), engine::CallFunc::create([dot] {
                                        // One pulse lasts 0.4 + 0.1 + 0.1 + 0.3 = 0.9 s and the
                                        // dots start at 0.3, 0.6 and 0.9 s, a third of a pulse
                                        // apart, so they stay evenly staggered.
                                        dot->runAction(aaaRepeateForever(
                                            aaaSequence({aaaScaleTo(Ease::BackOut, 0.4f, 1.0f, -1), aaaDelay(0.1f, -1),
                                                         aaaScaleTo(Ease::None, 0.1f, 0.0f, -1), aaaDelay(0.3f, -1)},
                                                        -1),
                                            -1));
                                    })},
                                   -1));
    }
}

void ActivityIndicator::destroy() {
    stopAllActions();
    engine::Node* host = _host;
    const bool onHost = host && getParent() == host;
    // Cleared so that a second destroy() leaves the host's colour alone.
    _host = nullptr;
    engine::RefPtr<ActivityIndicator> keep(this);   // removing it from the host may release it
    if (onHost) host->setColor(_hostColour);
    removeFromParent();
}
