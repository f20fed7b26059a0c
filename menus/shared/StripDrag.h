#pragma once
// StripDrag: the drag and fling state that the main menu's carousel and the picture chooser's
// strip share. A touch that travels farther than a threshold from where it came down becomes a
// drag; from then on the strip (a container node) follows the finger in x, and the last five
// move deltas with the time gaps before them give the fling velocity on release.
//
// Time is the caller's clock in milliseconds (the menus count the frame loop's time, so a headless
// run with fixed steps flings the same every time). Positions are the touch's world points; the
// container's x is in its parent's space, which the menus keep at the origin or the screen centre
// without scale, so the two differ only by a constant. The container is not owned.
#include <cstdint>
#include <deque>

#include "engine/base/Math.h"

namespace engine {
class Node;
class Touch;
}

class StripDrag {
public:
    static constexpr size_t kMaxSamples = 5;
    static constexpr float kSampleWindow = 0.5f;   // seconds; older motion gives no velocity

    // handlePressLogic: the drag starts (pressed, drag started, grab offset = touch x − container
    // x, samples cleared, last sample time = now).
    void press(const engine::Touch& touch, const engine::Node& container, int64_t nowMs);
    // handleMoveLogic: the container follows the touch (moveParalaxLayer) and the delta since
    // the previous touch location is sampled.
    void move(const engine::Touch& touch, engine::Node& container, int64_t nowMs);
    // moveParalaxLayer: container x = touch x − grab offset.
    void moveContainer(const engine::Touch& touch, engine::Node& container) const;
    // gatherTouchMove: drops the oldest samples while five are held, appends `delta` and the
    // seconds since the last sample.
    void gather(engine::Vec2 delta, int64_t nowMs);
    // calculateTouchMoveVelocity: summed deltas over summed intervals (points per second); zero
    // when the intervals sum to 0 or to the sample window or more.
    engine::Vec2 velocity() const;
    // The first step of every release: a (0, 0) sample, so a pause before lifting slows the
    // fling; the drag ends. Answers the velocity's x.
    float release(int64_t nowMs);

    // The touch's bookkeeping between begin and end.
    void touchDown(engine::Vec2 point) { touchDownPoint = point; }
    // True when `point` lies farther than `threshold` points from the touch-down point.
    bool isBeyond(engine::Vec2 point, float threshold) const;

    bool pressed = false;
    bool dragStarted = false;
    float grabOffset = 0;
    engine::Vec2 touchDownPoint;
    int64_t lastSampleTime = 0;
    std::deque<engine::Vec2> moveSamples;
    std::deque<float> sampleIntervals;   // seconds
};
