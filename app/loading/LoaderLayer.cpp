/*
 * Lays out a touch-catching button, a veil, a ring of dots and a label once in init(), then keeps
 * the ring moving with a repeating action on the layer itself. That action calls animateDots(),
 * which picks the next dot from _dots by the running _index and restarts its pulse. The layer does
 * not end by itself: it runs until it is removed.
 */
#include "app/loading/LoaderLayer.h"

#include "app/actions/ActionHelpers.h"
#include "app/layout/NodeBuilders.h"
#include "app/layout/ScreenMetrics.h"
#include "app/locale/Locale.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

using engine::Vec2;

namespace {

constexpr const char* kTouchCatcher = "loading_layer/empty.png";
constexpr const char* kDotImage = "loading_layer/loading_layer_dot.png";
constexpr const char* kFontFamily = "HelveticaNeue";   // fontconfig picks the nearest installed face
constexpr float kSpokeDegrees = 40;
constexpr float kDotRestScale = 0.7f;

}  // namespace

LoaderLayer* LoaderLayer::create() {
    auto* layer = new LoaderLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LoaderLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size screen = getScreenSize();
    const Vec2 middle = getScreenMiddlePosition();

    // The catcher is a button, so it takes the touches that begin on it and hides them from
    // everything below; its image is transparent.
    if (engine::ui::Button* catcher = createButton(this, kTouchCatcher, middle, Vec2::ANCHOR_MIDDLE, 0)) {
        const engine::Size size = catcher->getContentSize();
        // Stretches the image to the screen on each axis: a 4 × 4 image on a 1920 × 1080 screen
        // gets scales 480 and 270. The size check avoids dividing by zero.
        if (size.width > 0 && size.height > 0) catcher->setScale(screen.width / size.width, screen.height / size.height);
    }

    engine::LayerColor* veil = createLayerColor(engine::Color4B::BLACK, screen.width, screen.height, this, 1, Vec2::ZERO,
                                                Vec2::ZERO, -1, "loader-veil");
    if (veil) {
        veil->setOpacity(0);
        veil->runAction(aaaFadeTo(0.3f, kVeilOpacity, -1));
    }

    engine::RefPtr<engine::Sprite> probe = engine::Sprite::create(kDotImage);
    const float e = probe ? probe->getContentSize().height : getConstantValue(0.05f);
    const float r = 1.3f * e;
    engine::Node* ring = createNode(this, 2, middle, -1, "loader-ring");
    for (int i = 0; i < kDotCount && ring; ++i) {
        engine::Node* spoke = createNode(ring, 0, Vec2::ZERO, -1, "");
        // Turning the spoke carries its dot round the centre, so each dot keeps the same local
        // place (r, 0); nine steps of 40 degrees close the circle.
        spoke->setRotation(kSpokeDegrees * static_cast<float>(i));
        engine::Sprite* dot = createSprite(kDotImage, spoke, 0, Vec2{r, 0}, kDotRestScale, 0, Vec2::ANCHOR_MIDDLE, -1, "");
        if (!dot) continue;
        // Dots stay unseen until animateDots() lights them.
        dot->setOpacity(0);
        _dots.emplace_back(dot);
    }

    if (engine::Label* label = engine::Label::createWithSystemFont("   " + Locale::localizedString("loading", ""),
                                                                   kFontFamily, 1.4f * e)) {
        label->setTextColor(engine::Color4B::WHITE);
        label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        label->setPosition(middle - Vec2{0, 2.1f * r});
        addChild(label, 2);
    }

    runAction(aaaRepeateForever(
        aaaSequence({engine::CallFunc::create([this] { animateDots(); }), aaaDelay(kDotStepSeconds, -1)}, -1), -1));
    return true;
}

void LoaderLayer::animateDots() {
    if (_dots.empty()) return;
    // The second remainder keeps the index in range when some dots could not be made.
    engine::Sprite* dot = _dots[static_cast<size_t>(_index % kDotCount) % _dots.size()].get();
    ++_index;
    // A pulse lasts 1.45 s, but with nine dots a turn comes round after 0.9 s, so the old pulse is
    // still running and would fight the new one over scale and opacity.
    dot->stopAllActions();
    dot->setOpacity(255);
    dot->setScale(kDotRestScale);
    dot->runAction(aaaSequence({aaaScaleTo(Ease::None, 0.05f, 0.8f, -1),
                                aaaSpawn({aaaScaleTo(Ease::None, 1.4f, 0.0f, -1), aaaFadeOut(1.4f, -1)}, -1)},
                               -1));
}
