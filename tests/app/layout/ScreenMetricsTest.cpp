// Screen measures and device classes for screens of chosen sizes (a view without GL).
#include "app/layout/ScreenMetrics.h"

#include <gtest/gtest.h>

#include "app/layout/ScreenManager.h"
#include "engine/core/Director.h"
#include "tests/engine/core/EngineTestSupport.h"

using engine::Director;

namespace {

// The director is reset before and after each test, so a view of a made-up size does not reach the
// next one.
class ScreenMetricsTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }
    // A later call replaces the view of the same director, so the measures must follow the current
    // view and cannot be remembered from the first.
    static void useScreen(float width, float height) {
        Director::getInstance()->setOpenGLView(engine_test::NullGLView::create(width, height));
    }
};

}  // namespace

TEST_F(ScreenMetricsTest, DeviceClassesAtTheirThresholds) {
    // Both size classes use the longer side over the shorter: below 1.55 is a tablet, above 1.9 is
    // the long class. Turning the screen therefore changes only the landscape flag.
    const struct { float w, h; bool landscape, tablet, longerThan2to1; } cases[] = {
        {2048, 1536, true, true, false},    // 1.333
        {1536, 2048, false, true, false},
        {1920, 1080, true, false, false},   // 1.778
        {1080, 1920, false, false, false},
        {2400, 1080, true, false, true},    // 2.222
        {2280, 1200, true, false, false},   // exactly 1.9: not above it
        {1900, 1000, true, false, false},
        {1901, 1000, true, false, true},
        {1550, 1000, true, true, false},    // 1.55 in single precision lies just below 1.55
        {1551, 1000, true, false, false},
        {1000, 1000, false, true, false},   // square: not landscape
    };
    for (const auto& c : cases) {
        useScreen(c.w, c.h);
        EXPECT_EQ(isLandscape(), c.landscape) << c.w << "x" << c.h;
        EXPECT_EQ(isTablet(), c.tablet) << c.w << "x" << c.h;
        EXPECT_EQ(isDeviceProportionBiggerThan2to1(), c.longerThan2to1) << c.w << "x" << c.h;
    }
}

TEST_F(ScreenMetricsTest, SizesAndPositionsAreFractionsOfTheScreen) {
    // Both values depend on the shorter side alone: 1080 × 0.08 = 86.4 and 1080 × 0.5 = 540,
    // whether the longer side is 1920 or 2400.
    const struct { float w, h, eyebrow, halfShorter; } cases[] = {
        {1920, 1080, 86.4f, 540}, {1080, 1920, 86.4f, 540}, {1000, 1000, 80, 500}, {2400, 1080, 86.4f, 540},
    };
    for (const auto& c : cases) {
        useScreen(c.w, c.h);
        EXPECT_FLOAT_EQ(getEyebrowSize(), c.eyebrow) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(getConstantValue(0.5f), c.halfShorter) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(getScreenWidth(0.25f), c.w * 0.25f);
        EXPECT_FLOAT_EQ(getScreenHeight(0.75f), c.h * 0.75f);
        EXPECT_EQ(getScreenSize(), (engine::Size{c.w, c.h}));
        EXPECT_EQ(getScreenPercentPosition(0.25f, 0.75f), (engine::Vec2{c.w * 0.25f, c.h * 0.75f}));
        EXPECT_EQ(getScreenMiddlePosition(), (engine::Vec2{c.w / 2, c.h / 2}));
    }
}

TEST_F(ScreenMetricsTest, ScreenManagerKeepsTheDefaultContentScaleFactor) {
    useScreen(1920, 1080);
    EXPECT_FLOAT_EQ(ScreenManager::getDefaultContentScaleFactor(), 1.0f);

    ScreenManager::setContentScaleFactor(0.7f);
    // This stores 0.7 as the default. The next call changes only the director's current factor, so
    // the later restore has something to bring back.
    ScreenManager::setDefaultScaleFactorValue(Director::getInstance()->getContentScaleFactor());
    ScreenManager::setContentScaleFactor(1.0f);
    EXPECT_FLOAT_EQ(Director::getInstance()->getContentScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(getInverseContentScaleFactor(), 1.0f);

    ScreenManager::setDefaultContentScaleFactor();
    EXPECT_FLOAT_EQ(Director::getInstance()->getContentScaleFactor(), 0.7f);
    EXPECT_FLOAT_EQ(getInverseContentScaleFactor(), 1.0f / 0.7f);
    // The default is kept behind static calls, and the first check of this test expects 1, so it
    // is put back for whatever runs next in the process.
    ScreenManager::setDefaultScaleFactorValue(1.0f);
}
