#pragma once
// Robert Penner's easing curves over progress t ∈ [0, 1]. Every curve maps 0 to 0 and 1 to 1 exactly;
// back and elastic curves leave [0, 1] in between. Values of t outside [0, 1] are evaluated by the
// same formulas (no clamping). Computed in double precision.
namespace engine::easing {

inline constexpr float kBackOvershoot = 1.70158f;  // the classic "10% overshoot" constant
inline constexpr float kElasticPeriod = 0.3f;      // default period of the elastic curves

float sineIn(float t);     // 1 − cos(t·π/2)
float sineOut(float t);    // sin(t·π/2)
float sineInOut(float t);  // (1 − cos(t·π)) / 2

float backIn(float t);     // t²·((s+1)·t − s), s = 1.70158
float backOut(float t);    // u²·((s+1)·u + s) + 1 with u = t − 1
float backInOut(float t);  // halves of backIn/backOut with s·1.525

float bounceOut(float t);  // four parabolic bounces, coefficient 7.5625, breaks at 1, 2, 2.5 / 2.75
float bounceIn(float t);   // 1 − bounceOut(1 − t)
float bounceInOut(float t);

// s = period / 4 (amplitude 1)
float elasticIn(float t, float period = kElasticPeriod);     // −2^(10(t−1))·sin((t−1−s)·2π/period)
float elasticOut(float t, float period = kElasticPeriod);    // 2^(−10t)·sin((t−s)·2π/period) + 1
float elasticInOut(float t, float period = kElasticPeriod);  // both halves on doubled time

}  // namespace engine::easing
