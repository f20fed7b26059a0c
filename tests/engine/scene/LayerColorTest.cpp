// LayerColor and ProgressTimer on real pixels.
#include "engine/scene/LayerColor.h"

#include <gtest/gtest.h>

#include "engine/render/TextureCache.h"
#include "engine/scene/ProgressTimer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneHarness.h"

using engine::Color4B;
using engine::Image;
using engine::LayerColor;
using engine::ProgressTimer;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using testing_support::pixelNear;
using testing_support::regionNear;
using testing_support::SceneHarness;

namespace {
constexpr Color4B kBlack{0, 0, 0, 255};

// Runs an empty scene on a small stage. A drawing test adds its nodes to the scene, steps one
// frame so that they are drawn, then reads the pixels back.
class LayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        scene = engine::Scene::create();
        h.run(scene);
    }
    // These 32 × 16 pixels are also the visible size, which a LayerColor created without a size
    // takes.
    SceneHarness h{32, 16};
    engine::Scene* scene = nullptr;
};
}  // namespace

TEST_F(LayerTest, FillsItsSizeWithItsColourAndOpacity) {
    LayerColor* full = LayerColor::create({0, 0, 255, 255});   // the visible size
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->getContentSize(), Size(32, 16));
    LayerColor* part = LayerColor::create({255, 0, 0, 102}, 8, 4);
    part->setPosition(2, 3);   // layers ignore their anchor: the bottom-left corner is there
    scene->addChild(full);
    scene->addChild(part);
    h.step();
    Image screen = h.readScreen();
    // Opacity 102 of 255 is 0.4, so red gives 0.4 × 255 = 102 and the blue beneath keeps 0.6 × 255
    // = 153.
    EXPECT_TRUE(regionNear(screen, 2, 3, 8, 4, {102, 0, 153, 255}));   // 40 % red over blue
    // The first column right of the layer is 2 + 8 = 10.
    EXPECT_TRUE(regionNear(screen, 10, 0, 22, 16, {0, 0, 255, 255}));
    part->changeWidthAndHeight(4, 2);
    part->setOpacity(255);
    part->setColor({0, 255, 0});
    h.step();
    screen = h.readScreen();
    EXPECT_TRUE(regionNear(screen, 2, 3, 4, 2, {0, 255, 0, 255}));
    // Now 4 wide, the layer ends at 2 + 4 = 6, so this pixel, tinted red in the first frame, must
    // be plain blue again.
    EXPECT_TRUE(pixelNear(screen, 6, 3, {0, 0, 255, 255}));
}

TEST_F(LayerTest, DrawsWithItsBlendFunction) {
    // An erase-blended layer punches out whatever is below it.
    auto* below = LayerColor::create({0, 0, 0, 255}, 32, 16);
    auto* masked = LayerColor::create({255, 255, 255, 255}, 32, 16);
    masked->setBlendFunc({GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});   // erase: punches everything out
    scene->addChild(below);
    scene->addChild(masked);
    h.step();
    // The source is weighted by 0 and the destination by 1 − 1 = 0, alpha included, so even the
    // opaque black below ends up at alpha 0.
    EXPECT_TRUE(regionNear(h.readScreen(), 0, 0, 32, 16, {0, 0, 0, 0}));
    EXPECT_EQ(masked->getBlendFunc().src, GLenum(GL_ZERO));
}

// A bar setup and the part of the sprite it should leave visible. The bar grows from the midpoint,
// given in fractions of the sprite; an axis with rate 0 keeps its full extent whatever the
// percentage.
struct BarCase {
    const char* name;
    Vec2 midpoint, rate;
    float percentage;
    Rect shown;   // pixels of the 16 × 8 sprite at (8, 4)..(24, 12) that show
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

// LayerTest already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class ProgressBar : public LayerTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBar, ShowsThePartOfTheSpriteItCovers) {
    const BarCase& c = GetParam();
    Image image(16, 8);
    image.fill({255, 255, 255, 255});
    auto* sprite = engine::Sprite::createWithTexture(engine::TextureCache::getInstance().addImage(image, "bar"));
    ProgressTimer* bar = ProgressTimer::create(sprite);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(16, 8));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percentage);
    // The bar is placed by its centre: (16 − 8, 8 − 4) = (8, 4) is its lower-left pixel.
    bar->setPosition(16, 8);
    scene->addChild(bar);
    h.step();
    const Image screen = h.readScreen();
    const int x = int(c.shown.origin.x), y = int(c.shown.origin.y), w = int(c.shown.size.width),
              hgt = int(c.shown.size.height);
    // The empty case has width 0 and so no region to compare; the count below covers it.
    if (w > 0 && hgt > 0) {
        EXPECT_TRUE(regionNear(screen, x, y, w, hgt, {255, 255, 255, 255})) << c.name;
    }
    // Everything else of the screen stays black.
    int white = 0;
    for (int py = 0; py < 16; ++py)
        for (int px = 0; px < 32; ++px) white += screen.getPixel(px, py) == Color4B{255, 255, 255, 255};
    // An equal count together with the white region above means that no white pixel lies outside
    // it. Half on both axes, for example, gives 8 × 4 = 32.
    EXPECT_EQ(white, w * hgt) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressBar,
    ::testing::Values(BarCase{"empty", {0, 0.5f}, {1, 0}, 0, Rect(8, 4, 0, 8)},
                      BarCase{"quarter_from_the_left", {0, 0.5f}, {1, 0}, 25, Rect(8, 4, 4, 8)},
                      BarCase{"half_from_the_right", {1, 0.5f}, {1, 0}, 50, Rect(16, 4, 8, 8)},
                      BarCase{"half_from_the_bottom", {0.5f, 0}, {0, 1}, 50, Rect(8, 4, 16, 4)},
                      BarCase{"half_from_the_centre_both_ways", {0.5f, 0.5f}, {1, 1}, 50, Rect(12, 6, 8, 4)},
                      BarCase{"full", {0, 0.5f}, {1, 0}, 100, Rect(8, 4, 16, 8)},
                      BarCase{"over_full_is_clamped", {0, 0.5f}, {1, 0}, 250, Rect(8, 4, 16, 8)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerTest, ProgressTimerRefusesWhatItCannotDraw) {
    testing_support::LogCapture log;
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    EXPECT_TRUE(log.contains("ProgressTimer: no sprite"));
    Image image(4, 4);
    ProgressTimer* bar = ProgressTimer::create(
        engine::Sprite::createWithTexture(engine::TextureCache::getInstance().addImage(image, "r")));
    bar->setType(ProgressTimer::Type::RADIAL);
    // A refused type leaves the previous one in place.
    EXPECT_EQ(bar->getType(), ProgressTimer::Type::BAR);
    EXPECT_TRUE(log.contains("ProgressTimer: only the bar type"));
    bar->setPercentage(-5);
    EXPECT_EQ(bar->getPercentage(), 0);
}
