#pragma once
// Widget: a node that takes touches and reports them to callbacks, the base of the UI kit (Button,
// Layout, ScrollView).
//
// Touch: when touch is enabled the widget registers a one-by-one touch listener with scene-graph
// priority for itself, so the dispatcher's rules apply (front-most first; skipped while the widget
// is not running, paused, or hidden with an ancestor). A touch is taken when it begins inside the
// widget (hitTest), the widget and every ancestor widget are enabled, and no clipping ancestor cuts
// the point away. The widget then highlights and reports BEGAN; moves report MOVED and keep the
// highlight only while the finger is inside; a release inside reports ENDED and then a click, a
// release outside (a drag off) or a cancel reports CANCELED. One touch at a time per widget; a
// swallowing widget (the default) hides its touches from the listeners behind it.
//
// Containers: with propagation on (the default), the widget also reports each of its touch phases to
// its nearest ancestor widget (interceptTouchEvent), which passes it on upwards. A scroll view uses
// this to take a touch over from a button inside it: it calls abandonTouch() on the button, which
// then reports CANCELED and ignores the rest of that touch except for passing it on.
//
// Look: the state shown is disabled when not bright, pressed when highlighted, else normal
// (onPressStateChangedTo... hooks). setEnabled(false) also clears bright; setBright(true) after it
// keeps the normal look on a disabled widget. A disabled widget takes no touches and reports nothing;
// disabling it during a touch ends that touch as CANCELED.
//
// Colour and opacity cascade to the children by default, so fading a widget fades its images.
// Sizes in points; `create` returns an autoreleased widget. Callbacks may remove the widget; it stays
// alive until the callback returns.
#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
class Event;
}  // namespace engine

namespace engine::ui {

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
// Where widget images come from: image files (through the texture cache) or frames of the
// SpriteFrameCache.
enum class TextureResType { LOCAL, PLIST };

class Widget : public Node {
public:
    using TouchEventType = ui::TouchEventType;
    using TextureResType = ui::TextureResType;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // --- touch ---
    virtual void setTouchEnabled(bool enabled);  // default false (Button and ScrollView: true)
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);  // default true
    bool isSwallowTouches() const { return _swallowTouches; }
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }  // default true
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    // The content rectangle (0, 0, content size) in node space contains the world point; false for a
    // degenerate transform (a scale of 0 hides a widget from touches too).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // No ancestor widget that clips (isClippingEnabled) leaves the world point outside its rectangle.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    virtual bool isClippingEnabled() const { return false; }

    void addTouchEventListener(TouchCallback callback) { _touchCallback = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { _clickCallback = std::move(callback); }

    // World points of the current or last touch.
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }
    Touch* getCurrentTouch() const { return _touch.get(); }  // the touch being followed, or null

    // Called by a descendant widget for each phase of its touch (sender: that widget). The default
    // passes it on to this widget's own container when propagation is on.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // Ends the current touch as CANCELED (when BEGAN was reported) and ignores the rest of it, apart
    // from passing its phases on to the container. No effect without a touch.
    void abandonTouch();

    // --- state and look ---
    virtual void setEnabled(bool enabled);  // also setBright(enabled)
    bool isEnabled() const { return _enabled; }
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    // This widget and every ancestor widget are enabled.
    bool isAncestorsEnabled() const;

    // The touch phases as the listener calls them; subclasses refine them and call these.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onEnter() override;  // registers the listener again if cleanup() removed it
    void onExit() override;   // a touch in progress ends as CANCELED

protected:
    Widget();

    // The look to show; called whenever bright or highlighted change.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}

    // Reports a phase to the nearest ancestor widget, when there is one and propagation is on.
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    Widget* getWidgetParent() const;
    EventListenerTouchOneByOne* getTouchListener() const { return _listener.get(); }

private:
    void registerListener();
    void updateLook();
    // The touch is over (ended or cancelled): forgets it and passes the phase on to the parents
    // (with propagation on). False when the touch was abandoned, so there is nothing to report.
    bool releaseTouch(Touch* touch, TouchEventType type);
    void report(TouchEventType type);
    void reportClick();
    bool inside(const Vec2& worldPoint) const { return hitTest(worldPoint) && isClippingParentContainsPoint(worldPoint); }

    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;

    RefPtr<EventListenerTouchOneByOne> _listener;
    RefPtr<Touch> _touch;          // the touch this widget follows, if any
    bool _touchAbandoned = false;  // taken over by a container: pass phases on, report nothing
    bool _beganReported = false;
    Vec2 _touchBeganPosition, _touchMovePosition, _touchEndPosition;

    TouchCallback _touchCallback;
    ClickCallback _clickCallback;
};

}  // namespace engine::ui
