#include "engine/actions/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

struct EasingCase {
    const char* name;
    float (*curve)(float);
    float t;
    double expected;  // worked out by hand from the Penner equations
};

float elasticInDefault(float t) { return easing::elasticIn(t); }
float elasticOutDefault(float t) { return easing::elasticOut(t); }
float elasticInOutDefault(float t) { return easing::elasticInOut(t); }

class Penner : public ::testing::TestWithParam<EasingCase> {};

}  // namespace

TEST_P(Penner, MatchesTheEquation) {
    const EasingCase& c = GetParam();
    EXPECT_NEAR(c.curve(c.t), c.expected, 2e-6) << c.name << "(" << c.t << ")";
}

// Hand values. Sine: cos/sin of π/4. Back: s = 1.70158 (in-out 1.70158·1.525). Bounce: the second
// and third parabolas hit 0.765625 at t = 0.5 and 0.94 at t = 0.8. Elastic (period 0.3, s = 0.075):
// at t = 0.5 the sine argument is 5π/6 (out) or π/6 − 4π (in), so the sine is 0.5 and 2^−5 scales it;
// in-out runs both on doubled time, halved, its second half ending at 1 (0.5·2^−5·0.5 + 1 at t = 0.75).
INSTANTIATE_TEST_SUITE_P(
    Curves, Penner,
    ::testing::Values(
        EasingCase{"sineIn", easing::sineIn, 0.5f, 1 - std::sqrt(0.5)},
        EasingCase{"sineOut", easing::sineOut, 0.5f, std::sqrt(0.5)},
        EasingCase{"sineInOut", easing::sineInOut, 0.25f, (1 - std::sqrt(0.5)) / 2},
        EasingCase{"sineInOut_mid", easing::sineInOut, 0.5f, 0.5},
        EasingCase{"backIn", easing::backIn, 0.5f, 0.25 * (2.70158 * 0.5 - 1.70158)},
        EasingCase{"backOut", easing::backOut, 0.5f, 0.25 * (2.70158 * -0.5 + 1.70158) + 1},
        EasingCase{"backInOut", easing::backInOut, 0.25f, 0.125 * ((1 + 1.70158 * 1.525) * 0.5 - 1.70158 * 1.525)},
        EasingCase{"backInOut_mid", easing::backInOut, 0.5f, 0.5},
        EasingCase{"bounceOut_first", easing::bounceOut, 0.2f, 7.5625 * 0.04},
        EasingCase{"bounceOut_second", easing::bounceOut, 0.5f, 0.765625},
        EasingCase{"bounceOut_third", easing::bounceOut, 0.8f, 0.94},
        EasingCase{"bounceIn", easing::bounceIn, 0.5f, 0.234375},
        EasingCase{"bounceInOut", easing::bounceInOut, 0.25f, 0.1171875},
        EasingCase{"bounceInOut_late", easing::bounceInOut, 0.75f, 0.5 + 0.5 * 0.765625},
        EasingCase{"elasticOut", elasticOutDefault, 0.5f, 1.015625},
        EasingCase{"elasticIn", elasticInDefault, 0.5f, -0.015625},
        EasingCase{"elasticInOut", elasticInOutDefault, 0.25f, -0.0078125},
        EasingCase{"elasticInOut_late", elasticInOutDefault, 0.75f, 1.0078125}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    float (*curves[])(float) = {easing::sineIn,   easing::sineOut,   easing::sineInOut, easing::backIn,
                                easing::backOut,  easing::backInOut, easing::bounceIn,  easing::bounceOut,
                                easing::bounceInOut, elasticInDefault, elasticOutDefault, elasticInOutDefault};
    for (auto curve : curves) {
        EXPECT_EQ(curve(0.0f), 0.0f);
        EXPECT_EQ(curve(1.0f), 1.0f);
    }
}

TEST(Easing, ElasticPeriodChangesTheOscillation) {
    // Period 0.4, s = 0.1: at t = 0.6 the argument of elastic out is 0.5·2π/0.4 = 5π/2, sine 1.
    EXPECT_NEAR(easing::elasticOut(0.6f, 0.4f), std::pow(2.0, -6) + 1, 1e-6);
    EXPECT_NE(easing::elasticOut(0.6f, 0.4f), easing::elasticOut(0.6f));
}
