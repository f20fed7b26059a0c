#pragma once
// BaseButton: the touch widget of the parents' area. It reports what the user did as an event of
// two strings (name, value) that its subclasses pass to their callbacks; both are empty by default.
//
// A button is anchored at its bottom-left (the anchor counts for positioning), starts at the
// origin, cascades its opacity to its children and takes touches. The widget's touch phases come
// to onTouchBegan() (the finger came down on it), onTouchEnded() (released on it) and
// onTouchCanceled() (dragged off, or taken over by the scroll view it sits in); moves are ignored.
// The base look dims to opacity 150 in 0.1 s while pressed and comes back in 0.1 s.
// Sizes in points. Main thread only.
#include <functional>
#include <string>

#include "engine/ui/Widget.h"

class BaseButton : public engine::ui::Widget {
public:
    using EventCallback = std::function<void(const std::string& name, const std::string& value)>;
    static constexpr uint8_t kPressedOpacity = 150;
    static constexpr float kFadeSeconds = 0.1f;

    bool init() override;
    void setEnabled(bool enabled) override;   // switches touch on or off

    void setEventsParams(const std::string& name, const std::string& value);
    const std::string& getEventName() const { return _eventName; }
    const std::string& getEventValue() const { return _eventValue; }

    void setSize(const engine::Size& size) { setContentSize(size); }
    const engine::Size& getSize() const { return getContentSize(); }

    // The widget's own touch steps stay reachable beside the three below.
    using engine::ui::Widget::onTouchBegan;
    using engine::ui::Widget::onTouchEnded;
    using engine::ui::Widget::onTouchCancelled;
    virtual void onTouchBegan();
    virtual void onTouchEnded();
    virtual void onTouchCanceled();

protected:
    BaseButton() = default;
    void fadeToPressed();
    void fadeToNormal();

private:
    std::string _eventName;
    std::string _eventValue;
};
