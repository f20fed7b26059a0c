/*
 * Turns touch positions into a container position and a short queue of moves, from which the
 * release works out a speed; press() must come first, as it sets the grab offset and sample time
 * the other calls subtract from.
 */
#include "menus/shared/StripDrag.h"

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

void StripDrag::press(const engine::Touch& touch, const engine::Node& container, int64_t nowMs) {
    pressed = true;
    lastSampleTime = nowMs;
    moveSamples.clear();
    sampleIntervals.clear();
    dragStarted = true;
    grabOffset = touch.getLocation().x - container.getPositionX();
}

void StripDrag::move(const engine::Touch& touch, engine::Node& container, int64_t nowMs) {
    const engine::Vec2 delta = touch.getLocation() - touch.getPreviousLocation();
    moveContainer(touch, container);
    gather(delta, nowMs);
}

void StripDrag::moveContainer(const engine::Touch& touch, engine::Node& container) const {
    container.setPositionX(touch.getLocation().x - grabOffset);
}

void StripDrag::gather(engine::Vec2 delta, int64_t nowMs) {
    while (moveSamples.size() >= kMaxSamples) moveSamples.pop_front();
    while (sampleIntervals.size() >= kMaxSamples) sampleIntervals.pop_front();
    moveSamples.push_back(delta);
    sampleIntervals.push_back(static_cast<float>(nowMs - lastSampleTime) / 1000.0f);
    lastSampleTime = nowMs;
}

engine::Vec2 StripDrag::velocity() const {
    float seconds = 0;
    for (float interval : sampleIntervals) seconds += interval;
    // Samples taken within one millisecond, or no samples at all, sum to 0 and would divide by
    // zero.
    if (seconds == 0 || seconds >= kSampleWindow) return {0, 0};
    engine::Vec2 sum{0, 0};
    for (const engine::Vec2& delta : moveSamples) sum = sum + delta;
    return {sum.x / seconds, sum.y / seconds};
}

float StripDrag::release(int64_t nowMs) {
    // With five samples held this pushes out the oldest. Five moves of 10 points, 20 ms apart, and
    // a lift 20 ms later leave 40 points over 0.1 s, so 400 points per second.
    gather({0, 0}, nowMs);
    dragStarted = false;
    pressed = false;
    return velocity().x;
}

bool StripDrag::isBeyond(engine::Vec2 point, float threshold) const {
    return (point - touchDownPoint).length() > threshold;
}
