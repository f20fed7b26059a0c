#pragma once
// Switcher: an on/off switch. A capsule track (accent purple when on, light grey when off) with a
// white knob that slides to the right when on. A tap (touch ended) flips it and reports
// (event name, "on") or (event name, "off"); began and cancelled do nothing.
//
// Sizes in points; a zero side gets its default: track height getTextSize(0), track width 1.6 ×
// the track height, widget width the track width, widget height 1.5 × the track height. The knob's
// diameter is the track height − 2m, with m = getTextSize(2) / 8 its margin inside the track.
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "parents/widgets/BaseButton.h"

class Switcher : public BaseButton {
public:
    static constexpr float kSlideSeconds = 0.3f;

    static Switcher* createButton(const engine::Size& size, const engine::Size& trackSize, bool on,
                                  EventCallback callback);

    void switchOn();    // animates; nothing when already on
    void switchOff();   // animates; nothing when already off
    bool isOn() const { return _on; }

    void onTouchBegan() override {}
    void onTouchEnded() override;
    void onTouchCanceled() override {}

    engine::Sprite* getTrack() const { return _track.get(); }
    engine::Sprite* getKnob() const { return _knob.get(); }
    const engine::Vec2& getKnobOnPosition() const { return _knobOn; }
    const engine::Vec2& getKnobOffPosition() const { return _knobOff; }

protected:
    Switcher() = default;
    bool initSwitcher(engine::Size size, engine::Size trackSize, bool on, EventCallback callback);

private:
    void slide(bool on);

    bool _on = false;
    EventCallback _callback;
    engine::RefPtr<engine::Sprite> _track;
    engine::RefPtr<engine::Sprite> _knob;
    engine::Vec2 _knobOn, _knobOff;
};
