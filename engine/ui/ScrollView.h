#pragma once
// ScrollView: a vertical scroll view. A panel (Layout, clipping on) whose children live in an inner
// container that slides up and down inside the view's rectangle.
//
// Geometry (points, view space): the inner container has anchor (0, 0) at x = 0 and its own size
// (setInnerContainerSize, not enlarged to the view). Its y runs from top = viewHeight − innerHeight
// (inner top at the view top) to bottom = max(top, 0) (inner bottom at the view bottom); an inner
// container shorter than the view stays top aligned. A new inner or view size keeps the inner top
// where it was relative to the view top, clamped into the range. addChild, removeChild and the child
// lookups of the view act on the inner container.
//
// Touch: a finger that moves more than the scroll threshold from where it came down drags the inner
// container (bounce on: past an edge with resistance, then back to the edge on release; off: it stops
// at the edge); on release it keeps going with inertia when that is on (see ScrollMotion). Touches on
// widgets inside reach them first; the view follows them through interceptTouchEvent, and once the
// threshold is passed it takes the touch over: the widget gets CANCELED and no click. A touch that
// comes down while the content is moving stops it and does not press what is under it. Without
// swallowing, touches also reach the listeners behind the view. Touch is enabled and swallowing by
// default, as for every widget.
//
// Time: the motion is stepped in update() with the director's dt (scheduleUpdate at creation), so
// fixed steps give fixed positions. No scroll bar is drawn in this build. `create` returns an
// autoreleased view.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Layout.h"
#include "engine/ui/ScrollMotion.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { VERTICAL };  // the one direction this build scrolls
    enum class EventType {
        SCROLL_TO_TOP,     // the inner container arrived at the top edge (first items fully shown)
        SCROLL_TO_BOTTOM,  // ... at the bottom edge
        SCROLLING,         // the inner container moved
        BOUNCE_TOP,        // a bounce back from past the top edge began
        BOUNCE_BOTTOM,     // a bounce back from past the bottom edge began
        SCROLLING_BEGAN,   // a finger started dragging
        SCROLLING_ENDED,   // the finger is up and the content has come to rest
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

    Layout* getInnerContainer() const { return _innerContainer; }
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(const Vec2& position);  // y clamped into the range; stops motion

    void setContentSize(const Size& size) override;

    void setBounceEnabled(bool enabled);  // default true
    bool isBounceEnabled() const { return _motion.getSettings().bounce; }
    void setInertiaScrollEnabled(bool enabled);  // default true
    bool isInertiaScrollEnabled() const { return _motion.getSettings().inertia; }
    // No scroll bar exists in this build: the setter is accepted so callers can ask for none.
    void setScrollBarEnabled(bool enabled) { _scrollBarEnabled = enabled; }
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }
    // Finger travel (points) before a drag begins; default 2% of the shorter visible side, at least 8.
    void setScrollThreshold(float points) { _threshold = points; }
    float getScrollThreshold() const { return _threshold; }
    // The motion's tuning (deceleration, bounce time, ...); bounce and inertia follow their setters.
    void setMotionSettings(const ScrollMotion::Settings& settings);
    const ScrollMotion::Settings& getMotionSettings() const { return _motion.getSettings(); }

    // Timed scrolls (seconds; attenuated: ease-out, else linear) and jumps. Percent 0 is the top,
    // 100 the bottom.
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void jumpToTop();
    void jumpToBottom();
    void jumpToPercentVertical(float percent);
    float getScrolledPercentVertical() const;  // 0 when there is nothing to scroll
    void stopAutoScroll();                     // stops inertia, bounces and timed scrolls where they are
    bool isScrolling() const { return _dragging || _motion.isMoving(); }

    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

    // --- children go to the inner container ---
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const;
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByTag(int tag) const { return dynamic_cast<T>(getChildByTag(tag)); }
    template <typename T>
    T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }

    // --- touch ---
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void update(float dt) override;
    void onEnter() override;  // steps again after a removal with cleanup
    void onExit() override;

protected:
    ScrollView();

private:
    enum class Source { NONE, SELF, CHILD };

    void updateRange();
    void applyPosition();
    void emit(EventType type);
    // The three steps of a tracked touch, for the view's own listener and for touches of children.
    void trackBegan(Touch* touch, Source source, Widget* sender);
    void trackMoved(Touch* touch);
    void trackEnded(Touch* touch);
    void finishIfResting();
    bool trackedTouchIsStale() const;

    Layout* _innerContainer = nullptr;  // a child of the view, owned by it
    Direction _direction = Direction::VERTICAL;
    ScrollMotion _motion;
    bool _scrollBarEnabled = true;
    float _threshold = 8;

    RefPtr<Touch> _touch;    // the finger the view follows
    Source _source = Source::NONE;
    RefPtr<Widget> _sender;  // the child widget that reported _touch
    Vec2 _touchStart;
    Vec2 _lastTouch;
    bool _dragging = false;  // _touch has passed the threshold
    bool _restPending = false;  // SCROLLING_ENDED is due once the motion rests

    EventCallback _eventCallback;
};

}  // namespace engine::ui
