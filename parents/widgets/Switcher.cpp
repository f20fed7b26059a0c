/*
 * Draws a two-state switch from a tinted track and a round knob, and animates both when the state
 * changes. initSwitcher places them for the starting state without animation and stores the knob's
 * two end positions, which slide later moves between. The callback is run from onTouchEnded alone,
 * so switchOn and switchOff change the state silently.
 */
#include "parents/widgets/Switcher.h"

#include "app/actions/ActionHelpers.h"
#include "app/layout/RuntimeShapes.h"
#include "parents/widgets/ParentsHelper.h"

namespace {
constexpr int kKnobZ = 10;
constexpr int kTrackTintTag = 1;
constexpr int kKnobMoveTag = 2;
}  // namespace

Switcher* Switcher::createButton(const engine::Size& size, const engine::Size& trackSize, bool on,
                                 EventCallback callback) {
    auto* button = new Switcher();
    if (!button->initSwitcher(size, trackSize, on, std::move(callback))) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool Switcher::initSwitcher(engine::Size size, engine::Size track, bool on, EventCallback callback) {
    if (!init()) return false;
    // The order matters: the track's width builds on its height, and the widget's defaults build
    // on the finished track.
    if (track.height == 0) track.height = ParentsHelper::getTextSize(0);
    if (track.width == 0) track.width = 1.6f * track.height;
    if (size.width == 0) size.width = track.width;
    if (size.height == 0) size.height = 1.5f * track.height;
    setSize(size);
    _on = on;
    _callback = std::move(callback);

    const engine::Vec2 centre(size.width / 2, size.height / 2);
    _track = createRoundedHorisontalLine(engine::Color3B::WHITE, track.width, track.height);
    if (!_track) _track = engine::Sprite::create();   // too small to draw: the switch still works
    _track->setPosition(centre);
    _track->setColor(on ? ParentsHelper::kAccent : ParentsHelper::kSwitchOff);
    addChild(_track.get());

    // With text sizes of 32 for kind 0 and 16 for kind 2 and default sides, the margin is 2, the
    // diameter 28 and the width 51.2, so the knob's centre rests at x = 16 or 35.2.
    const float margin = ParentsHelper::getTextSize(2) / 8;
    const float diameter = track.height - 2 * margin;
    _knobOn = {size.width - diameter / 2 - margin, size.height / 2};
    _knobOff = {diameter / 2 + margin, size.height / 2};
    _knob = createCircle(engine::Color3B::WHITE, diameter);
    if (!_knob) _knob = engine::Sprite::create();
    _knob->setPosition(on ? _knobOn : _knobOff);
    addChild(_knob.get(), kKnobZ);
    return true;
}

// The state flips at once, so isOn() already gives the new value during the animation. Stopping
// the running actions first keeps a quick second tap from leaving two opposing moves on the knob.
void Switcher::slide(bool on) {
    _on = on;
    _track->stopAllActions();
    _track->runAction(aaaTintTo(kSlideSeconds, on ? ParentsHelper::kAccent : ParentsHelper::kSwitchOff, kTrackTintTag));
    _knob->stopAllActions();
    _knob->runAction(aaaMoveTo(Ease::SineInOut, kSlideSeconds, on ? _knobOn : _knobOff, kKnobMoveTag));
}

void Switcher::switchOn() {
    if (!_on) slide(true);
}

void Switcher::switchOff() {
    if (_on) slide(false);
}

void Switcher::onTouchEnded() {
    const bool wasOn = _on;
    if (wasOn) switchOff(); else switchOn();
    if (_callback) _callback(getEventName(), wasOn ? "off" : "on");
}
