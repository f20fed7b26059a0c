/*
 * Turns touches, scroll requests and size changes into the y position of one inner container:
 * _motion computes the position, and applyPosition copies it to the node and sends the movement
 * events. A touch arrives either from the view's own listener or from a widget inside through
 * interceptTouchEvent; both routes feed trackBegan, trackMoved and trackEnded, and _source tells
 * which one may continue. While a finger drags, update only samples time for the release speed;
 * after the release it steps the motion. _restPending records that SCROLLING_ENDED is owed, and
 * finishIfResting sends it once neither finger nor motion is active.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

namespace engine::ui {

ScrollView::ScrollView() = default;

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    // A failed view is deleted directly, because it joins the autorelease pool only after init
    // succeeds.
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _innerContainer = Layout::create();
    if (!_innerContainer) return false;
    Node::addChild(_innerContainer, 0);  // the view's own child, not one of the inner container
    setClippingEnabled(true);
    setTouchEnabled(true);
    const Size visible = Director::getInstance()->getVisibleSize();
    // Scales with the screen but not below 8 points: a shorter side of 640 gives 12.8, one of 320
    // gives 6.4 and so 8.
    _threshold = std::max(8.0f, 0.02f * std::min(visible.width, visible.height));
    scheduleUpdate();
    return true;
}

// --- geometry ----------------------------------------------------------------------------------

const Size& ScrollView::getInnerContainerSize() const { return _innerContainer->getContentSize(); }

Vec2 ScrollView::getInnerContainerPosition() const { return _innerContainer->getPosition(); }

void ScrollView::setInnerContainerSize(const Size& size) {
    // Negative sizes count as zero.
    const Size safe{std::max(size.width, 0.0f), std::max(size.height, 0.0f)};
    // The inner top stays where it was relative to the view top.
    const float topOffset = _innerContainer->getPositionY() + getInnerContainerSize().height - _contentSize.height;
    // Example: view height 300, inner height 500 and y = -150 give topOffset 50, so the content is
    // scrolled down by 50. With a new inner height of 800, y becomes 300 + 50 - 800 = -450, again
    // 50 above the new top position of -500.
    _innerContainer->setContentSize(safe);
    updateRange();
    const float y = _contentSize.height + topOffset - safe.height;
    // jumpTo ends the drag inside _motion, while the finger is still down. The drag is begun again
    // so that later finger travel counts from the new position.
    if (_dragging) {
        _motion.jumpTo(y);
        _motion.beginDrag();
    } else {
        _motion.jumpTo(y);
    }
    applyPosition();
    // The jump also ends a glide or timed scroll, whose SCROLLING_ENDED is then due now.
    finishIfResting();
}

void ScrollView::setContentSize(const Size& size) {
    // Must be read before Layout::setContentSize replaces the old height in _contentSize.
    const float topOffset = _innerContainer
                                ? _innerContainer->getPositionY() + getInnerContainerSize().height - _contentSize.height
                                : 0.0f;
    Layout::setContentSize(size);
    if (!_innerContainer) return;  // during construction
    ScrollMotion::Settings settings = _motion.getSettings();
    // The overscroll limit follows the view: a height of 300 allows 100 points. This replaces any
    // limit given earlier through setMotionSettings.
    settings.maxOverscroll = size.height / 3;
    _motion.setSettings(settings);
    updateRange();
    _motion.jumpTo(size.height + topOffset - getInnerContainerSize().height);
    if (_dragging) _motion.beginDrag();
    applyPosition();
    finishIfResting();
}

// Needed after each change of either height, and before the jump that clamps into the range. View
// 300 and inner 500 give [-200, 0]; view 300 and inner 200 give [100, 100], which pins short
// content to the top.
void ScrollView::updateRange() {
    const float top = _contentSize.height - getInnerContainerSize().height;
    _motion.setRange(top, std::max(top, 0.0f));
}

// x goes straight to the node, unclamped and without an event; only y passes through _motion.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    _innerContainer->setPositionX(position.x);
    _motion.jumpTo(position.y);
    applyPosition();
}

namespace {
// The position arrived at `edge`: it lands on it, or passes it, coming from elsewhere.
bool arrives(float from, float to, float edge) { return from != edge && (to == edge || (from < edge) != (to < edge)); }
}  // namespace

void ScrollView::applyPosition() {
    const float from = _innerContainer->getPositionY(), to = _motion.getPosition();
    // Without movement no event is sent, so content resting on an edge does not report that edge
    // again.
    if (to == from) return;
    // A callback may drop the last outside reference to the view, and members are still used after
    // it.
    RefPtr<ScrollView> keep(this);
    _innerContainer->setPositionY(to);
    emit(EventType::SCROLLING);
    // With a minimum of -200, a step from -150 to -210 passes the edge and reports it, and the
    // later return to exactly -200 reports it again. When minimum and maximum are equal, both edge
    // events go out.
    if (arrives(from, to, _motion.getMinimum())) emit(EventType::SCROLL_TO_TOP);
    if (arrives(from, to, _motion.getMaximum())) emit(EventType::SCROLL_TO_BOTTOM);
}

void ScrollView::emit(EventType type) {
    if (!_eventCallback) return;
    auto callback = _eventCallback;  // the callback may replace itself
    callback(this, type);
}

// --- settings ----------------------------------------------------------------------------------

void ScrollView::setBounceEnabled(bool enabled) {
    // Works on a copy of the current settings, so the other tuning values survive.
    ScrollMotion::Settings settings = _motion.getSettings();
    settings.bounce = enabled;
    _motion.setSettings(settings);
    applyPosition();
}

void ScrollView::setInertiaScrollEnabled(bool enabled) {
    ScrollMotion::Settings settings = _motion.getSettings();
    settings.inertia = enabled;
    _motion.setSettings(settings);
}

// Replaces the whole set, bounce and inertia flags included; to change one value, start from
// getMotionSettings().
void ScrollView::setMotionSettings(const ScrollMotion::Settings& settings) {
    _motion.setSettings(settings);
    applyPosition();
}

// --- timed scrolls and jumps -------------------------------------------------------------------

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    if (_dragging) return;  // the finger has the content
    const float top = _motion.getMinimum(), bottom = _motion.getMaximum();
    // The top is the minimum y. In the range [-200, 0], 25 percent is -200 + 200 * 25 / 100 =
    // -150.
    _motion.scrollTo(top + (bottom - top) * percent / 100.0f, time, attenuated);
    // Set before finishIfResting, so a zero time, which jumps, reports its end in this call. A
    // timed scroll leaves the flag for update to settle.
    _restPending = true;
    applyPosition();
    finishIfResting();
}

void ScrollView::scrollToTop(float time, bool attenuated) { scrollToPercentVertical(0, time, attenuated); }

void ScrollView::scrollToBottom(float time, bool attenuated) { scrollToPercentVertical(100, time, attenuated); }

void ScrollView::jumpToPercentVertical(float percent) {
    if (_dragging) return;
    const float top = _motion.getMinimum(), bottom = _motion.getMaximum();
    // Unlike a timed scroll, a jump does not set _restPending, so from rest it sends SCROLLING
    // without SCROLLING_ENDED.
    _motion.jumpTo(top + (bottom - top) * percent / 100.0f);
    applyPosition();
}

void ScrollView::jumpToTop() { jumpToPercentVertical(0); }

void ScrollView::jumpToBottom() { jumpToPercentVertical(100); }

float ScrollView::getScrolledPercentVertical() const {
    const float top = _motion.getMinimum(), bottom = _motion.getMaximum();
    if (bottom <= top) return 0;
    // Not clamped: during an overscroll to -220 in the range [-200, 0] the result is -10.
    return (_innerContainer->getPositionY() - top) / (bottom - top) * 100.0f;
}

void ScrollView::stopAutoScroll() {
    if (!_motion.isMoving()) return;
    _motion.stop();
    // stop keeps the current position even past an edge. The jump to that same position clamps it
    // into the range, since no bounce will bring it back.
    if (_motion.isOutOfRange()) _motion.jumpTo(_motion.getPosition());
    applyPosition();
    finishIfResting();
}

void ScrollView::finishIfResting() {
    if (!_restPending || _dragging || _motion.isMoving()) return;
    // Cleared before the event, so a callback that starts another scroll can set it again for that
    // scroll.
    _restPending = false;
    emit(EventType::SCROLLING_ENDED);
}

void ScrollView::update(float dt) {
    // A held finger is sampled every frame and a glide moves every frame: the loop keeps ticking.
    if (_dragging || _motion.isMoving()) requestRedraw();
    if (_dragging) {
        // Only time is recorded here; the position moves in trackMoved as the touch events come
        // in.
        _motion.sample(dt);
        return;
    }
    if (!_motion.isMoving()) return;
    RefPtr<ScrollView> keep(this);
    // Comparing the phase before and after the step reports a bounce only on the step where
    // inertia turns into one. A bounce that starts at the release is reported by trackEnded.
    const bool wasBouncing = _motion.getPhase() == ScrollMotion::Phase::BOUNCING;
    _motion.step(dt);
    if (!wasBouncing && _motion.getPhase() == ScrollMotion::Phase::BOUNCING)
        emit(_motion.getPosition() < _motion.getMinimum() ? EventType::BOUNCE_TOP : EventType::BOUNCE_BOTTOM);
    applyPosition();
    finishIfResting();
}

// --- touch -------------------------------------------------------------------------------------

bool ScrollView::trackedTouchIsStale() const {
    if (!_touch) return false;
    // A touch whose end never reached the view would block every later finger. The widget that
    // delivers the touch is asked whether it still holds it: the sender for CHILD, the view and
    // its listener for SELF.
    if (_source == Source::CHILD) return !_sender || _sender->getCurrentTouch() != _touch.get();
    return getCurrentTouch() != _touch.get() || !getTouchListener() || !getTouchListener()->isClaimed(_touch);
}

void ScrollView::trackBegan(Touch* touch, Source source, Widget* sender) {
    RefPtr<ScrollView> keep(this);
    // Must be read before stop, which ends the motion.
    const bool wasMoving = _motion.isMoving();
    _motion.stop();
    if (_motion.isOutOfRange()) {
        // Caught past an edge: the finger holds it there, and releasing bounces it back.
        _motion.beginDrag();
        // Set without waiting for the threshold and without SCROLLING_BEGAN, so that even a
        // motionless release goes through endDrag.
        _dragging = true;
    }
    _touch = touch;
    _source = source;
    _sender = sender;
    _touchStart = _lastTouch = touch->getLocation();
    if (wasMoving) {
        _restPending = true;
        // The touch only stopped the content; it presses nothing.
        if (sender) sender->abandonTouch();
    }
}

void ScrollView::trackMoved(Touch* touch) {
    RefPtr<ScrollView> keep(this);
    const Vec2 p = touch->getLocation();
    if (!_dragging) {
        // Only vertical travel counts, and it must exceed the threshold: with 8, a move of exactly
        // 8 points is still a press.
        if (std::fabs(p.y - _touchStart.y) <= _threshold) return;
        _dragging = true;
        _motion.beginDrag();
        _lastTouch = p;  // the drag starts here, so the content does not jump by the threshold
        emit(EventType::SCROLLING_BEGAN);
        // The view takes the touch over from the widget it started on (or from itself).
        if (_sender) {
            // The sender keeps the touch after this and goes on passing its phases up, which is
            // how the drag continues to be fed.
            _sender->abandonTouch();
        } else {
            abandonTouch();
        }
        return;
    }
    // Finger travel in the view's own space (the view may be scaled or turned).
    const float travel = convertToNodeSpace(p).y - convertToNodeSpace(_lastTouch).y;
    _lastTouch = p;
    _motion.dragBy(travel);
    applyPosition();
}

void ScrollView::trackEnded(Touch* touch) {
    RefPtr<ScrollView> keep(this);
    // Callers may pass _touch itself, so this can release the last reference; touch is not read
    // afterwards.
    _touch = nullptr;
    _source = Source::NONE;
    _sender = nullptr;
    if (!_dragging) {
        // A finger that never dragged may still have stopped a glide, whose end is reported now.
        finishIfResting();
        return;
    }
    // finishIfResting returns early while this is set, so it is cleared first.
    _dragging = false;
    _restPending = true;
    _motion.endDrag();
    if (_motion.getPhase() == ScrollMotion::Phase::BOUNCING)
        emit(_motion.getPosition() < _motion.getMinimum() ? EventType::BOUNCE_TOP : EventType::BOUNCE_BOTTOM);
    applyPosition();
    finishIfResting();
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // Returning the swallow setting decides whether listeners behind the view get this touch too.
    if (touch == _touch) {
        // Reported already by a widget inside, which did not swallow it: followed through that widget.
        return isSwallowTouches();
    }
    // The end of the old touch was missed, so its drag is released here; trackBegan then stops
    // whatever motion that started.
    if (trackedTouchIsStale()) {
        _touch = nullptr;
        _source = Source::NONE;
        _sender = nullptr;
        if (_dragging) {
            _dragging = false;
            _motion.endDrag();
            _restPending = true;
        }
    }
    if (_touch) return false;  // one finger at a time
    // The base class must accept the touch first, because the stale check relies on the view
    // holding it as its current touch.
    if (!Widget::onTouchBegan(touch, event)) return false;
    trackBegan(touch, Source::SELF, nullptr);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    // The source check keeps a touch followed through a child from being applied twice.
    if (touch == _touch && _source == Source::SELF) trackMoved(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    // The base class reports first: a click if no drag took the touch over, otherwise nothing to
    // the view's own callbacks.
    Widget::onTouchEnded(touch, event);
    if (touch == _touch && _source == Source::SELF) trackEnded(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<ScrollView> keep(this);
    Widget::onTouchCancelled(touch, event);
    // A cancelled drag is released like a normal one, with inertia or a bounce back.
    if (touch == _touch && _source == Source::SELF) trackEnded(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    RefPtr<ScrollView> keep(this);
    // Passed up first, so enclosing containers learn of the touch whether or not this view follows
    // it.
    Widget::interceptTouchEvent(type, sender, touch);
    switch (type) {
        case TouchEventType::BEGAN:
            // A child may reach beyond the view's rectangle; touches out there do not scroll it.
            if (!isTouchEnabled() || !isAncestorsEnabled() || !hitTest(touch->getLocation())) return;
            if (trackedTouchIsStale()) trackEnded(_touch);
            if (_touch) return;
            trackBegan(touch, Source::CHILD, sender);
            return;
        case TouchEventType::MOVED:
            if (touch == _touch && _source == Source::CHILD) trackMoved(touch);
            return;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            if (touch == _touch && _source == Source::CHILD) trackEnded(touch);
            return;
    }
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // cleanup() (a removal with cleanup) unschedules the per-frame step; a view put back needs it.
    scheduleUpdate();
}

void ScrollView::onExit() {
    // Goes before the motion check, because ending a drag can start inertia or a bounce.
    if (_touch) trackEnded(_touch);
    if (_motion.isMoving() || _motion.isOutOfRange()) {
        _motion.jumpTo(_motion.getPosition());
        applyPosition();
    }
    // No frame will settle a pending end once the view is off stage, so it is dropped.
    _restPending = false;
    Layout::onExit();
}

// --- children ----------------------------------------------------------------------------------

void ScrollView::addChild(Node* child) { _innerContainer->addChild(child); }

// Since the overloads redirect to the inner container, code that needs a direct child of the view
// must call Node::addChild, as init does.
void ScrollView::addChild(Node* child, int localZOrder) { _innerContainer->addChild(child, localZOrder); }

void ScrollView::addChild(Node* child, int localZOrder, int tag) { _innerContainer->addChild(child, localZOrder, tag); }

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _innerContainer->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) { _innerContainer->removeChild(child, cleanup); }

// The range is not recomputed when children come or go; it changes only with the inner size or the
// view size.
void ScrollView::removeAllChildren() { _innerContainer->removeAllChildren(); }

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _innerContainer->removeAllChildrenWithCleanup(cleanup); }

void ScrollView::removeChildByTag(int tag, bool cleanup) { _innerContainer->removeChildByTag(tag, cleanup); }

void ScrollView::removeChildByName(const std::string& name, bool cleanup) {
    _innerContainer->removeChildByName(name, cleanup);
}

const std::vector<Node*>& ScrollView::getChildren() const { return _innerContainer->getChildren(); }

size_t ScrollView::getChildrenCount() const { return _innerContainer->getChildrenCount(); }

// Searches among the inner container's children, so the container itself is not found this way.
Node* ScrollView::getChildByTag(int tag) const { return _innerContainer->getChildByTag(tag); }

Node* ScrollView::getChildByName(const std::string& name) const { return _innerContainer->getChildByName(name); }

}  // namespace engine::ui
