/*
 * Turns the director's visible size into lengths, positions and device classes. Nothing is cached:
 * the size is asked for on each call, so results follow a changed size.
 */
#include "app/layout/ScreenMetrics.h"

#include <algorithm>

#include "engine/core/Director.h"

using engine::Director;
using engine::Size;
using engine::Vec2;

namespace {

// The proportion of the screen as the device-class tests see it: the quotient in single
// precision, compared against double-precision limits.
double screenProportion() {
    const Size s = getScreenSize();
    const float longer = std::max(s.width, s.height);
    const float shorter = std::min(s.width, s.height);
    // Longer over shorter gives the same result in both orientations: 2340 × 1080 and 1080 × 2340
    // both give about 2.17. A 1550 × 1000 screen still counts as a tablet, because the float
    // nearest 1.55 lies just below the double 1.55.
    const float quotient = longer / shorter;
    return static_cast<double>(quotient);
}

}  // namespace

Size getScreenSize() { return Director::getInstance()->getVisibleSize(); }
float getScreenWidth(float f) { return getScreenSize().width * f; }
float getScreenHeight(float f) { return getScreenSize().height * f; }
Vec2 getScreenPercentPosition(float px, float py) { return {getScreenWidth(px), getScreenHeight(py)}; }
Vec2 getScreenMiddlePosition() { return getScreenPercentPosition(0.5f, 0.5f); }

float getConstantValue(float f) {
    const Size s = getScreenSize();
    return f * (s.width < s.height ? s.width : s.height);
}

float getInverseContentScaleFactor() { return 1.0f / Director::getInstance()->getContentScaleFactor(); }

bool isLandscape() {
    const Size s = getScreenSize();
    return s.width > s.height;
}

bool isTablet() { return screenProportion() < 1.55; }
bool isDeviceProportionBiggerThan2to1() { return screenProportion() > 1.9; }

float getEyebrowSize() { return isLandscape() ? getScreenHeight(0.08f) : getScreenWidth(0.08f); }
