/*
 * Moves a single scroll coordinate through a small state machine: idle, dragging, inertia,
 * bouncing and auto scrolling. A drag runs from beginDrag through dragBy for finger moves and
 * sample for elapsed time to endDrag, which picks the phase that follows. From then on step
 * advances the position by time until the motion ends in idle. Bounces and auto scrolls share one
 * set of tween fields, so starting one replaces the other.
 */
#include "engine/ui/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void ScrollMotion::setSettings(const Settings& settings) {
    _settings = settings;
    // The floor keeps both rates above zero, since step divides by them.
    _settings.deceleration = std::max(_settings.deceleration, 0.01f);
    _settings.overscrollDeceleration = std::max(_settings.overscrollDeceleration, 0.01f);
    _settings.stopSpeed = std::max(_settings.stopSpeed, 0.0f);
    _settings.bounceDuration = std::max(_settings.bounceDuration, 0.0f);
    _settings.dragResistance = std::clamp(_settings.dragResistance, 0.0f, 1.0f);
    _settings.maxOverscroll = std::max(_settings.maxOverscroll, 0.0f);
    _settings.velocityWindow = std::max(_settings.velocityWindow, 0.0f);
    // With bounce off nothing would bring an outside position back, so it snaps to the edge now.
    // During a drag the next dragBy clamps it instead.
    if (!_settings.bounce && _phase != Phase::DRAGGING && isOutOfRange()) jumpTo(_position);
}

void ScrollMotion::setRange(float minimum, float maximum) {
    _min = minimum;
    // An inverted range collapses to its minimum: 0 and −50 become 0 to 0.
    _max = std::max(minimum, maximum);
    if (_phase == Phase::IDLE) {
        _position = clampToRange(_position);
    } else if (_phase == Phase::DRAGGING) {
        if (!_settings.bounce) _position = clampToRange(_position);
        // The virtual finger is derived again from the position, so the next move continues from
        // there without a jump.
        _finger = positionToFinger(_position);
    } else if (_phase == Phase::AUTO_SCROLLING) {
        _tweenTarget = clampToRange(_tweenTarget);
    }
}

// During a drag the position follows the finger inside the range and lags behind it past an edge.
float ScrollMotion::fingerToPosition(float finger) const {
    const float r = _settings.dragResistance, cap = _settings.maxOverscroll;
    // With minimum 0, resistance 0.5 and cap 100, a finger at −60 gives −30, and one at −300 would
    // give −150 but is held at −100.
    if (finger < _min) return std::max(_min - (_min - finger) * r, _min - cap);
    if (finger > _max) return std::min(_max + (finger - _max) * r, _max + cap);
    return finger;
}

// Inverse of fingerToPosition: with resistance 0.5 and minimum 0, −30 maps back to −60. Zero
// resistance has no inverse past an edge, so the edge itself is returned.
float ScrollMotion::positionToFinger(float position) const {
    const float r = _settings.dragResistance;
    if (position < _min) return r > 0 ? _min - (_min - position) / r : _min;
    if (position > _max) return r > 0 ? _max + (position - _max) / r : _max;
    return position;
}

void ScrollMotion::jumpTo(float position) {
    _phase = Phase::IDLE;
    _velocity = 0;
    _position = clampToRange(position);
}

// Unlike jumpTo, this leaves the position where it is, without clamping.
void ScrollMotion::stop() {
    _phase = Phase::IDLE;
    _velocity = 0;
}

void ScrollMotion::beginDrag() {
    _phase = Phase::DRAGGING;
    _velocity = 0;
    // Content caught in mid-bounce is still past the edge; converting its position keeps it still
    // until the finger moves.
    _finger = positionToFinger(_position);
    _pendingTravel = 0;
    _sampleCount = _sampleNext = 0;
}

void ScrollMotion::dragBy(float fingerTravel) {
    if (_phase != Phase::DRAGGING) return;
    _finger += fingerTravel;
    float next;
    if (_settings.bounce && _settings.dragResistance > 0) {
        next = fingerToPosition(_finger);
        _finger = positionToFinger(next);  // past the overscroll cap the finger drags nothing
    } else {
        // Without bounce the content stops at the edge, and a finger turning back moves it at once.
        next = clampToRange(_finger);
        _finger = next;
    }
    // Counts the distance the content moved, not the finger, so resistance and edges also reduce
    // the release speed.
    _pendingTravel += next - _position;
    _position = next;
}

void ScrollMotion::sample(float dt) {
    if (_phase != Phase::DRAGGING || dt <= 0) return;
    // Frames without movement are stored too, so a finger held still before release brings the
    // speed down. When the ring is full, the oldest sample is overwritten.
    _samples[_sampleNext] = {dt, _pendingTravel};
    _sampleNext = (_sampleNext + 1) % kSamples;
    _sampleCount = std::min(_sampleCount + 1, kSamples);
    _pendingTravel = 0;
}

void ScrollMotion::endDrag() {
    if (_phase != Phase::DRAGGING) return;
    // Release speed: the newest samples until they cover the window, plus travel not yet sampled
    // (moves since the last frame, whose time is still running).
    float time = 0, travel = _pendingTravel;
    for (int i = 0; i < _sampleCount && time < _settings.velocityWindow; ++i) {
        // Walks back from the newest sample; adding kSamples keeps the index from going negative
        // when _sampleNext is 0.
        const Sample& s = _samples[(_sampleNext - 1 - i + kSamples) % kSamples];
        time += s.dt;
        travel += s.travel;
    }
    // Travel of 30 over 0.05 seconds gives 600 per second. Without any sample there is no time to
    // divide by, so the speed is 0.
    const float speed = time > 0 ? travel / time : 0.0f;
    _phase = Phase::IDLE;
    _velocity = 0;
    // Checked before inertia: content released past an edge returns to it, however fast the flick
    // was.
    if (isOutOfRange()) {
        startBounceBack();
    } else if (_settings.inertia && std::fabs(speed) > _settings.stopSpeed) {
        _phase = Phase::INERTIA;
        _velocity = speed;
    }
}

void ScrollMotion::scrollTo(float target, float duration, bool attenuated) {
    target = clampToRange(target);
    if (duration <= 0) {
        jumpTo(target);
        return;
    }
    startTween(Phase::AUTO_SCROLLING, target, duration, attenuated);
}

void ScrollMotion::startTween(Phase phase, float target, float duration, bool attenuated) {
    _phase = phase;
    _velocity = 0;
    _tweenStart = _position;
    _tweenTarget = target;
    _tweenElapsed = 0;
    _tweenDuration = duration;
    _tweenEased = attenuated;
    if (duration <= 0) jumpTo(target);
}

void ScrollMotion::startBounceBack() { startTween(Phase::BOUNCING, clampToRange(_position), _settings.bounceDuration, true); }

void ScrollMotion::step(float dt) {
    if (dt <= 0) return;
    switch (_phase) {
        case Phase::IDLE:
        case Phase::DRAGGING:
            return;
        case Phase::INERTIA: {
            const bool outside = isOutOfRange();
            const float k = outside ? _settings.overscrollDeceleration : _settings.deceleration;
            // Exact integration of v' = −k·v over the step, so the path does not depend on dt.
            const float f = std::exp(-k * dt);
            // The distance is the integral of the decaying speed: at speed 1000 and k = 2 the
            // content could coast at most 1000 / 2 = 500.
            _position += _velocity * (1 - f) / k;
            _velocity *= f;
            if (!_settings.bounce) {
                if (isOutOfRange()) {
                    jumpTo(_position);
                    return;
                }
            } else if (isOutOfRange()) {
                const float edge = clampToRange(_position);
                const float over = std::fabs(_position - edge);
                if (over >= _settings.maxOverscroll) {
                    // Held exactly at the cap, so a long step cannot overshoot it and the bounce
                    // starts from there.
                    _position = _position < edge ? edge - _settings.maxOverscroll : edge + _settings.maxOverscroll;
                    startBounceBack();
                    return;
                }
                // Must come before the plain stop below, which would leave the content at rest
                // outside the range.
                if (std::fabs(_velocity) <= _settings.stopSpeed) {
                    startBounceBack();
                    return;
                }
            }
            if (std::fabs(_velocity) <= _settings.stopSpeed) stop();
            return;
        }
        case Phase::BOUNCING:
        case Phase::AUTO_SCROLLING: {
            // Worked out anew on each step, so a bounce follows a range that changes while it
            // runs.
            if (_phase == Phase::BOUNCING) _tweenTarget = clampToRange(_tweenStart);
            _tweenElapsed += dt;
            if (_tweenElapsed >= _tweenDuration) {
                jumpTo(_tweenTarget);
                return;
            }
            const float u = _tweenElapsed / _tweenDuration;
            // Cubic ease-out: halfway through the time, u = 0.5 gives 1 − 0.125 = 0.875 of the
            // way.
            const float progress = _tweenEased ? 1 - (1 - u) * (1 - u) * (1 - u) : u;
            _position = _tweenStart + (_tweenTarget - _tweenStart) * progress;
            return;
        }
    }
}

}  // namespace engine::ui
