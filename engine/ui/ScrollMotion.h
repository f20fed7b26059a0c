#pragma once
// ScrollMotion: the motion of scrolled content along one axis, without nodes.
//
// The position is kept in the range [minimum, maximum]. A drag moves it with the finger; past an edge
// (bounce on) it moves by `dragResistance` of the finger's travel, at most `maxOverscroll` beyond the
// edge; without bounce it stops at the edge. Releasing the finger starts, in this order of
// precedence: a bounce back to the nearest edge when the position is past one; inertia when it is
// on and the release speed exceeds `stopSpeed`; otherwise rest. Inertia slows down exponentially
// (speed × e^(−deceleration·t)); past an edge it brakes with `overscrollDeceleration` and bounces back
// once it is slow or `maxOverscroll` out; without bounce it stops at the edge. A bounce back and a
// timed scroll reach their target after their duration with a cubic ease-out (a linear one for an
// unattenuated scroll).
//
// Time: step(dt) advances inertia, bounces and timed scrolls; sample(dt) records, during a drag, how
// much time passed since the previous sample; the release speed is the travel of the samples of the
// last `velocityWindow` seconds over their time. Both take the director's dt, so equal inputs and
// steps give equal positions. Units: points, seconds. A value type; no allocation.
#include <array>

namespace engine::ui {

class ScrollMotion {
public:
    enum class Phase { IDLE, DRAGGING, INERTIA, BOUNCING, AUTO_SCROLLING };

    struct Settings {
        bool bounce = true;
        bool inertia = true;
        float deceleration = 2.5f;             // 1/s inside the range
        float overscrollDeceleration = 20.0f;  // 1/s past an edge
        float stopSpeed = 10.0f;               // points/s: slower inertia comes to rest
        float bounceDuration = 0.3f;           // seconds
        float dragResistance = 0.5f;           // part of the finger's travel past an edge
        float maxOverscroll = 100.0f;          // points past an edge
        float velocityWindow = 0.1f;           // seconds of samples behind the release speed
    };

    void setSettings(const Settings& settings);
    const Settings& getSettings() const { return _settings; }

    // A new range (minimum > maximum is taken as maximum = minimum). At rest, the position is
    // clamped into it; moving, the motion heads for the new edges.
    void setRange(float minimum, float maximum);
    float getMinimum() const { return _min; }
    float getMaximum() const { return _max; }

    float getPosition() const { return _position; }
    float getVelocity() const { return _velocity; }  // points/s of inertia; 0 otherwise
    Phase getPhase() const { return _phase; }
    bool isMoving() const { return _phase == Phase::INERTIA || _phase == Phase::BOUNCING || _phase == Phase::AUTO_SCROLLING; }
    bool isOutOfRange() const { return _position < _min || _position > _max; }

    void jumpTo(float position);  // clamped; stops any motion
    void stop();                  // stops where it is (a finger caught the content)

    void beginDrag();             // stops any motion
    void dragBy(float fingerTravel);
    void sample(float dt);
    void endDrag();

    // Moves to `target` (clamped) in `duration` seconds; duration <= 0 jumps.
    void scrollTo(float target, float duration, bool attenuated);

    void step(float dt);

private:
    float clampToRange(float p) const { return p < _min ? _min : (p > _max ? _max : p); }
    float fingerToPosition(float finger) const;
    float positionToFinger(float position) const;
    void startTween(Phase phase, float target, float duration, bool attenuated);
    void startBounceBack();

    Settings _settings;
    float _min = 0, _max = 0;
    float _position = 0;
    Phase _phase = Phase::IDLE;

    // Drag: the finger's unresisted coordinate, and the move samples (time, travel of the position).
    float _finger = 0;
    float _pendingTravel = 0;
    struct Sample {
        float dt = 0, travel = 0;
    };
    static constexpr int kSamples = 16;
    std::array<Sample, kSamples> _samples{};
    int _sampleCount = 0, _sampleNext = 0;

    float _velocity = 0;  // inertia

    // Tweens (bounce back, timed scroll).
    float _tweenStart = 0, _tweenTarget = 0, _tweenElapsed = 0, _tweenDuration = 0;
    bool _tweenEased = true;
};

}  // namespace engine::ui
