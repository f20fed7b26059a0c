/*
 * Gives the widget its defaults and turns its touch events into calls to three virtual methods.
 * Subclasses override these to act on a tap and call the base version to keep the fade.
 */
#include "parents/widgets/BaseButton.h"

#include "app/actions/ActionHelpers.h"

bool BaseButton::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    setIgnoreAnchorPointForPosition(false);
    setPosition(engine::Vec2::ZERO);
    setCascadeOpacityEnabled(true);
    setTouchEnabled(true);
    addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
        switch (type) {
            case engine::ui::TouchEventType::BEGAN: onTouchBegan(); break;
            case engine::ui::TouchEventType::ENDED: onTouchEnded(); break;
            case engine::ui::TouchEventType::CANCELED: onTouchCanceled(); break;
            case engine::ui::TouchEventType::MOVED: break;
        }
    });
    return true;
}

void BaseButton::setEnabled(bool enabled) { setTouchEnabled(enabled); }

void BaseButton::setEventsParams(const std::string& name, const std::string& value) {
    _eventName = name;
    _eventValue = value;
}

// Stopping first lets a quick release take over from a half-finished press fade instead of running
// against it. It also stops other actions running on the button itself.
void BaseButton::fadeToPressed() {
    stopAllActions();
    runAction(aaaFadeTo(kFadeSeconds, kPressedOpacity, -1));
}

void BaseButton::fadeToNormal() {
    stopAllActions();
    runAction(aaaFadeTo(kFadeSeconds, 255, -1));
}

void BaseButton::onTouchBegan() { fadeToPressed(); }
void BaseButton::onTouchEnded() { fadeToNormal(); }
void BaseButton::onTouchCanceled() { fadeToNormal(); }
