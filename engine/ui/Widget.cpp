/*
 * Follows one touch at a time from press to release, reports it to the callbacks and offers each
 * phase to the nearest enclosing widget first, so a container can take the touch over. A taken
 * touch stays in _touch with _touchAbandoned set: its phases still travel up, but the widget's own
 * callbacks hear no more of it. _beganReported tells whether a CANCELED is owed to a callback that
 * has seen BEGAN. The enabled, bright and highlighted states meet in updateLook, which picks one
 * of three appearances.
 */
#include "engine/ui/Widget.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

namespace engine::ui {

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's functions capture this, so it must not outlive the widget.
    if (_listener) _eventDispatcher->removeEventListener(_listener);
}

Widget* Widget::create() {
    auto* widget = new Widget();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// --- touch -------------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        registerListener();
    } else {
        // Runs while _touch is still set, since without it no CANCELED would be reported.
        abandonTouch();
        _touch = nullptr;
        _touchAbandoned = false;
        if (_listener) _eventDispatcher->removeEventListener(_listener);
        _listener = nullptr;
    }
}

void Widget::registerListener() {
    // Reached from both setTouchEnabled and onEnter; a listener still registered is kept, so
    // touches are not delivered twice.
    if (_listener && _listener->isRegistered()) return;
    // A listener removed by cleanup() (the widget left a parent with cleanup) is made again.
    _listener = EventListenerTouchOneByOne::create();
    // A new listener knows nothing of an earlier setSwallowTouches, so the stored value is copied
    // in.
    _listener->setSwallowTouches(_swallowTouches);
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Widget::onEnter() {
    if (_touchEnabled) registerListener();
    Node::onEnter();
}

void Widget::onExit() {
    // Leaving the stage ends the touch: the dispatcher no longer calls a node that is not running.
    if (_touch) {
        // Holds the touch for the calls below, during which a callback may clear _touch.
        RefPtr<Touch> touch = _touch;
        abandonTouch();
        // Sent up even for an abandoned touch, because the container that took it over still has
        // to end its tracking.
        if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
        _touch = nullptr;
        _touchAbandoned = false;
    }
    Node::onExit();
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_listener) _listener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const AffineTransform toWorld = getNodeToWorldTransform();
    // A zero determinant, as with a scale of (2, 0), has no inverse: the widget covers no area and
    // cannot be hit.
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0) return false;
    // Testing in local space keeps the rectangle exact for scaled and rotated widgets.
    const Vec2 local = toWorld.inverse().apply(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* p = _parent; p; p = p->getParent()) {
        auto* widget = dynamic_cast<Widget*>(p);
        // Only clipping ancestors can exclude the point; children may stick out of the others and
        // still be touched there.
        if (widget && widget->isClippingEnabled() && !widget->hitTest(worldPoint)) return false;
    }
    return true;
}

// Plain nodes in between are skipped, so a widget nested in a bare Node still finds its container.
Widget* Widget::getWidgetParent() const {
    for (Node* p = _parent; p; p = p->getParent())
        if (auto* widget = dynamic_cast<Widget*>(p)) return widget;
    return nullptr;
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

// By default a container just hands the event on with the original sender, until a widget with
// propagation off or the topmost widget ends the chain.
void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (_propagateTouchEvents) propagateTouchEvent(type, sender, touch);
}

void Widget::abandonTouch() {
    if (!_touch || _touchAbandoned) return;
    RefPtr<Widget> keep(this);
    // _touch stays set, so the later phases are still accepted and passed up. The flag also makes
    // a second call do nothing.
    _touchAbandoned = true;
    setHighlighted(false);
    // A callback that never saw BEGAN gets no CANCELED. Clearing the flag before the report keeps
    // it from being sent twice.
    if (_beganReported) {
        _beganReported = false;
        report(TouchEventType::CANCELED);
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (_touch && !(_listener && _listener->isClaimed(_touch))) {
        // The last touch ended while the dispatcher could not call us (paused): forget it.
        _touch = nullptr;
        _touchAbandoned = false;
        setHighlighted(false);
    }
    // While one finger is held, a second one is refused and left to other listeners.
    if (_touch || !_enabled || !_touchEnabled || !isAncestorsEnabled()) return false;
    const Vec2 p = touch->getLocation();
    if (!inside(p)) return false;

    RefPtr<Widget> keep(this);
    _touch = touch;
    _touchAbandoned = false;
    _beganReported = false;
    _touchBeganPosition = _touchMovePosition = p;
    setHighlighted(true);
    // Containers hear of the touch before the widget's own callback, so one that takes it over at
    // once prevents the BEGAN report.
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    // Both can change during the propagation: a container may abandon the touch, or disabling
    // touch may clear it.
    if (_touch == touch && !_touchAbandoned) {
        _beganReported = true;
        report(TouchEventType::BEGAN);
    }
    return true;  // claimed even when a container took it over at once, so the phases keep coming
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (touch != _touch) return;
    RefPtr<Widget> keep(this);
    _touchMovePosition = touch->getLocation();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    // A container may have started a drag during the propagation; the widget then stays unlit and
    // silent.
    if (_touch != touch || _touchAbandoned) return;
    // Sliding off the widget removes the highlight and sliding back restores it, with the touch
    // held throughout.
    setHighlighted(inside(_touchMovePosition));
    report(TouchEventType::MOVED);
}

bool Widget::releaseTouch(Touch* touch, TouchEventType type) {
    _touchEndPosition = touch->getLocation();
    // Saved before the reset. True is returned only when the widget still has to report the end
    // itself.
    const bool abandoned = _touchAbandoned;
    // Cleared before the propagation, so a container that calls abandonTouch from there has no
    // effect and no extra CANCELED results.
    _touch = nullptr;
    _touchAbandoned = false;
    if (_propagateTouchEvents) propagateTouchEvent(type, this, touch);
    if (abandoned) return false;
    _beganReported = false;
    return true;
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (touch != _touch) return;
    RefPtr<Widget> keep(this);
    // releaseTouch drops the widget's own reference to the touch.
    RefPtr<Touch> keepTouch(touch);
    if (!releaseTouch(touch, TouchEventType::ENDED)) return;
    // Released inside, and still able to act: the widget may have been disabled or hidden meanwhile.
    bool visible = true;
    // One hidden ancestor is enough to turn the release into a CANCELED.
    for (const Node* n = this; n; n = n->getParent()) visible = visible && n->isVisible();
    const bool click = visible && _enabled && isAncestorsEnabled() && inside(_touchEndPosition);
    setHighlighted(false);
    if (click) {
        // A click is preceded by ENDED; a release outside the widget gives CANCELED and no click.
        report(TouchEventType::ENDED);
        reportClick();
    } else {
        report(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (touch != _touch) return;
    RefPtr<Widget> keep(this);
    RefPtr<Touch> keepTouch(touch);
    if (!releaseTouch(touch, TouchEventType::CANCELED)) return;
    setHighlighted(false);
    report(TouchEventType::CANCELED);
}

void Widget::report(TouchEventType type) {
    if (!_touchCallback) return;
    auto callback = _touchCallback;  // the callback may replace itself
    callback(this, type);
}

void Widget::reportClick() {
    if (!_clickCallback) return;
    auto callback = _clickCallback;
    callback(this);
}

// --- state and look ----------------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    _enabled = enabled;
    // Runs after _enabled has changed, so a CANCELED callback already sees the widget as disabled.
    if (!enabled) abandonTouch();
    // Overwrites a look chosen earlier through setBright.
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    if (_bright == bright) return;
    _bright = bright;
    updateLook();
}

void Widget::setHighlighted(bool highlighted) {
    // The look hooks run only on a real change, so repeated moves inside the widget do not trigger
    // them again.
    if (_highlighted == highlighted) return;
    _highlighted = highlighted;
    updateLook();
}

void Widget::updateLook() {
    // The disabled look wins over the pressed one: a widget that is both highlighted and not
    // bright shows as disabled.
    if (!_bright) {
        onPressStateChangedToDisabled();
    } else if (_highlighted) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

bool Widget::isAncestorsEnabled() const {
    // The widget's own state counts as well, so callers get false for a disabled widget under
    // enabled ancestors.
    if (!_enabled) return false;
    for (Node* p = _parent; p; p = p->getParent()) {
        auto* widget = dynamic_cast<Widget*>(p);
        if (widget && !widget->isEnabled()) return false;
    }
    return true;
}

}  // namespace engine::ui
