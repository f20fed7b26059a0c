/*
 * Evaluates easing curves as stateless functions from progress to eased progress. A public
 * function first lets `pinned` answer for the two ends, and only then evaluates its formula in
 * double and narrows the result to float. The bounce and elastic families share the double
 * helpers, so their in-out forms combine halves without narrowing in between.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace engine::easing {
namespace {

constexpr double kPiD = 3.14159265358979323846;

// The formulas meet 0 and 1 only up to rounding; the ends are pinned so eased actions end exactly.
bool pinned(float t, float& result) {
    // The comparison is exact, so 0.9999 still goes through the formula. `result` is written only
    // when true is returned; callers must not read it otherwise.
    if (t == 0.0f) { result = 0.0f; return true; }
    if (t == 1.0f) { result = 1.0f; return true; }
    return false;
}

double bounceOutD(double t) {
    constexpr double k = 7.5625;
    if (t < 1 / 2.75) return k * t * t;
    if (t < 2 / 2.75) { t -= 1.5 / 2.75; return k * t * t + 0.75; }
    if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return k * t * t + 0.9375; }
    t -= 2.625 / 2.75;
    return k * t * t + 0.984375;
}

// The period divides, so it must not be zero. The quarter-period shift puts the sine at −1 when t
// = 1, which makes the result 1; at t = 0 a small residue remains, about −0.0005 for period 0.3.
double elasticInD(double t, double period) {
    const double s = period / 4;
    const double u = t - 1;
    return -std::pow(2.0, 10 * u) * std::sin((u - s) * 2 * kPiD / period);
}

double elasticOutD(double t, double period) {
    const double s = period / 4;
    return std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * kPiD / period) + 1;
}

}  // namespace

float sineIn(float t) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(1 - std::cos(t * kPiD / 2));
}

float sineOut(float t) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(std::sin(t * kPiD / 2));
}

float sineInOut(float t) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(-0.5 * (std::cos(kPiD * t) - 1));
}

float backIn(float t) {
    float r;
    if (pinned(t, r)) return r;
    const double s = kBackOvershoot, x = t;
    // Negative until x passes s/(s + 1) ≈ 0.63; x = 0.5 gives about −0.088.
    return static_cast<float>(x * x * ((s + 1) * x - s));
}

float backOut(float t) {
    float r;
    if (pinned(t, r)) return r;
    const double s = kBackOvershoot, u = static_cast<double>(t) - 1;
    return static_cast<float>(u * u * ((s + 1) * u + s) + 1);
}

float backInOut(float t) {
    float r;
    if (pinned(t, r)) return r;
    const double s = static_cast<double>(kBackOvershoot) * 1.525;
    double x = static_cast<double>(t) * 2;
    // Both halves meet at 0.5. For t = 0.75, x becomes −0.5 and the result is about 1.1.
    if (x < 1) return static_cast<float>(0.5 * (x * x * ((s + 1) * x - s)));
    x -= 2;
    return static_cast<float>(0.5 * (x * x * ((s + 1) * x + s) + 2));
}

float bounceOut(float t) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(bounceOutD(t));
}

float bounceIn(float t) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(1 - bounceOutD(1 - static_cast<double>(t)));
}

float bounceInOut(float t) {
    float r;
    if (pinned(t, r)) return r;
    const double x = t;
    // The first half plays the bounce backwards: x = 0.25 gives 0.5·(1 − 0.7656) ≈ 0.117.
    if (x < 0.5) return static_cast<float>(0.5 * (1 - bounceOutD(1 - x * 2)));
    return static_cast<float>(0.5 * bounceOutD(x * 2 - 1) + 0.5);
}

float elasticIn(float t, float period) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(elasticInD(t, period));
}

float elasticOut(float t, float period) {
    float r;
    if (pinned(t, r)) return r;
    return static_cast<float>(elasticOutD(t, period));
}

float elasticInOut(float t, float period) {
    float r;
    if (pinned(t, r)) return r;
    const double x = static_cast<double>(t) * 2;
    if (x < 1) return static_cast<float>(0.5 * elasticInD(x, period));
    // Subtracting 1 restarts the out curve at 0, so this half begins at 0.5, where the first one
    // ends.
    return static_cast<float>(0.5 * elasticOutD(x - 1, period) + 0.5);
}

}  // namespace engine::easing
