// Render targets: drawing between begin and end, clearing, size at a content scale factor,
// bottom-up rows, the colouring page's masked and erase compositions, nesting, readback and saving.
#include "engine/render/RenderTarget.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "tests/support/GLHarness.h"
#include "tests/support/LogCapture.h"

using engine::AffineTransform;
using engine::BlendFunc;
using engine::Color4B;
using engine::Color4F;
using engine::Image;
using engine::Rect;
using engine::RefPtr;
using engine::RenderTarget;
using testing_support::GLHarness;
using testing_support::LogCapture;
using testing_support::pixelNear;
using testing_support::regionNear;
using testing_support::RenderScratchDir;

namespace {

const AffineTransform kIdentity = AffineTransform::identity();
constexpr BlendFunc kMasked{GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
constexpr BlendFunc kErase{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
constexpr Color4B kRed{255, 0, 0, 255}, kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};

class RenderTargetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.ok()); }
    void TearDown() override { RenderTarget::setMainThreadPoster(nullptr); }
    RefPtr<RenderTarget> make(float w, float h, float factor = 1) {
        return RenderTarget::create(gl.renderer(), w, h, factor);
    }
    void solid(const Rect& r, Color4B c, BlendFunc b = BlendFunc::ALPHA_PREMULTIPLIED) {
        gl.renderer().addSolidRect(kIdentity, r, c, b);
    }
    GLHarness gl{32, 32};
};

}  // namespace

TEST_F(RenderTargetTest, DrawingBetweenBeginAndEndLandsInTheTargetOnly) {
    auto target = make(16, 8);
    ASSERT_TRUE(target);
    gl.renderer().clear(Color4F(0, 0, 1, 1));
    solid(Rect(0, 0, 32, 32), {0, 255, 0, 255});   // queued for the screen before the target begins
    target->begin();
    EXPECT_TRUE(target->isBegun());
    EXPECT_EQ(gl.renderer().getTargetDepth(), 2u);
    solid(Rect(0, 0, 4, 4), kRed);
    target->end();
    EXPECT_EQ(gl.renderer().getTargetDepth(), 1u);
    // end has flushed: the pixels are there without any further call.
    const Image image = target->newImage();
    EXPECT_TRUE(regionNear(image, 0, 0, 4, 4, kRed));
    EXPECT_TRUE(regionNear(image, 4, 0, 12, 8, kClear));
    EXPECT_TRUE(regionNear(gl.readScreen(), 0, 0, 32, 32, {0, 255, 0, 255}));
}

TEST_F(RenderTargetTest, BeginWithClearAndClearSetTheWholeTarget) {
    auto target = make(8, 8);
    ASSERT_TRUE(target);
    target->beginWithClear(1, 1, 1, 1);
    solid(Rect(0, 0, 2, 2), kRed);
    target->end();
    Image image = target->newImage();
    EXPECT_TRUE(regionNear(image, 0, 0, 2, 2, kRed));
    EXPECT_TRUE(regionNear(image, 2, 2, 6, 6, kWhite));
    target->clear(0, 0, 0, 0);   // not begun: clears at once
    EXPECT_FALSE(target->isBegun());
    EXPECT_TRUE(regionNear(target->newImage(), 0, 0, 8, 8, kClear));
    // A new target starts transparent.
    EXPECT_TRUE(regionNear(make(5, 3)->newImage(), 0, 0, 5, 3, kClear));
}

struct SizeCase {
    float widthPoints, heightPoints, factor;
    int pixelsWide, pixelsHigh;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.widthPoints << "x" << c.heightPoints << " at " << c.factor;
}

class RenderTargetSize : public RenderTargetTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(RenderTargetSize, PixelsArePointsTimesTheFactorTruncated) {
    const SizeCase& c = GetParam();
    auto target = make(c.widthPoints, c.heightPoints, c.factor);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->getPixelsWide(), c.pixelsWide);
    EXPECT_EQ(target->getPixelsHigh(), c.pixelsHigh);
    EXPECT_FLOAT_EQ(target->getSizeInPoints().width, c.pixelsWide / c.factor);
    EXPECT_EQ(target->getTexture()->getPixelsHigh(), c.pixelsHigh);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderTargetSize,
                         ::testing::Values(SizeCase{10, 5, 1, 10, 5}, SizeCase{10, 5, 2, 20, 10},
                                           SizeCase{10.7f, 5.2f, 1, 10, 5},
                                           // 100 × 0.29f is 28.999998: float noise, not a lost pixel
                                           SizeCase{100, 100, 0.29f, 29, 29},
                                           SizeCase{1920, 1080, 0.716667f, 1376, 774}));

TEST_F(RenderTargetTest, OnePointIsFactorPixels) {
    auto target = make(10, 5, 2);   // 20 × 10 pixels
    ASSERT_TRUE(target);
    target->begin();
    solid(Rect(1, 1, 2, 2), kRed);   // points: pixels 2..6
    target->end();
    const Image image = target->newImage();
    EXPECT_EQ(image.getWidth(), 20);
    EXPECT_TRUE(regionNear(image, 2, 2, 4, 4, kRed));
    EXPECT_TRUE(pixelNear(image, 1, 2, kClear));
    EXPECT_TRUE(pixelNear(image, 6, 6, kClear));
}

TEST_F(RenderTargetTest, ReadbackIsTopRowFirstWhileTheTextureRunsBottomUp) {
    auto target = make(4, 4);
    ASSERT_TRUE(target);
    target->beginWithClear(0, 0, 0, 0);
    solid(Rect(0, 0, 4, 1), kRed);   // the bottom row
    target->end();
    const Image image = target->newImage();
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    EXPECT_EQ(image.getPixel(0, 3), kRed);     // last row of the image
    EXPECT_EQ(image.getPixel(0, 0), kClear);
    // Shown on screen with its texture's t = 0 at the bottom (not flipped), the red row is at the
    // bottom; flipped (t = 1 at the bottom, as a sprite of a render texture does), at the top.
    gl.renderer().addTexturedRect(target->getTexture(), kIdentity, Rect(0, 0, 4, 4), Rect(0, 0, 1, 1),
                                  Color4B::WHITE, BlendFunc::DISABLE);
    gl.renderer().addTexturedRect(target->getTexture(), kIdentity, Rect(8, 0, 4, 4), Rect(0, 1, 1, -1),
                                  Color4B::WHITE, BlendFunc::DISABLE);
    const Image screen = gl.readScreen();
    EXPECT_TRUE(regionNear(screen, 0, 0, 4, 1, kRed));
    EXPECT_TRUE(regionNear(screen, 8, 3, 4, 1, kRed));
    EXPECT_TRUE(regionNear(screen, 8, 0, 4, 3, kClear));
}

TEST_F(RenderTargetTest, MaskedBlendLandsOnlyWhereTheCanvasIsOpaque) {
    // A region mask (left half opaque white) and a stroke with the masked blend over everything.
    auto canvas = make(8, 4);
    ASSERT_TRUE(canvas);
    canvas->beginWithClear(0, 0, 0, 0);
    solid(Rect(0, 0, 4, 4), kWhite);
    solid(Rect(0, 0, 8, 4), {0, 0, 255, 255}, kMasked);
    solid(Rect(0, 0, 8, 2), {0, 51, 0, 51}, kMasked);   // a faint second stroke on the lower half
    canvas->end();
    const Image image = canvas->newImage();
    EXPECT_TRUE(regionNear(image, 0, 2, 4, 2, {0, 0, 255, 255}));
    EXPECT_TRUE(regionNear(image, 0, 0, 4, 2, {0, 51, 204, 255}));   // 0.2 green over blue
    EXPECT_TRUE(regionNear(image, 4, 0, 4, 4, kClear));              // outside the region: nothing
}

TEST_F(RenderTargetTest, EraseBlendPunchesHolesAndThePatternShowsThroughOnlyThere) {
    // The pattern stroke: the active canvas holds the region (opaque), erase stamps punch holes,
    // and the final composition draws the pattern, then the holed canvas with the masked blend.
    auto active = make(8, 4), pattern = make(8, 4), result = make(8, 4);
    ASSERT_TRUE(active && pattern && result);
    active->beginWithClear(0, 0, 0, 0);
    solid(Rect(0, 0, 6, 4), {255, 0, 0, 255});        // region 0..6 in red
    solid(Rect(2, 0, 2, 4), kWhite, kErase);          // a full hole at 2..4
    solid(Rect(4, 0, 1, 4), {51, 51, 51, 51}, kErase);  // a faint stamp at 4..5 thins by 20 %
    active->end();
    const Image holed = active->newImage();
    EXPECT_TRUE(regionNear(holed, 2, 0, 2, 4, kClear));
    EXPECT_TRUE(regionNear(holed, 4, 0, 1, 4, {204, 0, 0, 204}));
    EXPECT_TRUE(regionNear(holed, 0, 0, 2, 4, {255, 0, 0, 255}));

    pattern->beginWithClear(0, 0, 0, 0);
    solid(Rect(0, 0, 6, 4), kWhite);                  // the region mask
    solid(Rect(0, 0, 8, 4), {0, 255, 0, 255}, kMasked);   // the pattern, masked into the region
    pattern->end();

    result->beginWithClear(0, 0, 0, 0);
    const Rect flipped(0, 1, 1, -1);   // render textures are drawn flipped
    gl.renderer().addTexturedRect(pattern->getTexture(), kIdentity, Rect(0, 0, 8, 4), flipped, Color4B::WHITE,
                                  BlendFunc::ALPHA_PREMULTIPLIED);
    gl.renderer().addTexturedRect(active->getTexture(), kIdentity, Rect(0, 0, 8, 4), flipped, Color4B::WHITE,
                                  kMasked);
    result->end();
    const Image image = result->newImage();
    EXPECT_TRUE(regionNear(image, 0, 0, 2, 4, {255, 0, 0, 255}));    // untouched stroke colour
    EXPECT_TRUE(regionNear(image, 2, 0, 2, 4, {0, 255, 0, 255}));    // the hole shows the pattern
    EXPECT_TRUE(regionNear(image, 4, 0, 1, 4, {204, 51, 0, 255}));   // 80 % red over the pattern
    EXPECT_TRUE(regionNear(image, 6, 0, 2, 4, kClear));              // nothing outside the region
}

TEST_F(RenderTargetTest, TargetsNestAndEndRefusesToPopAnotherTarget) {
    auto outer = make(8, 8), inner = make(4, 4);
    ASSERT_TRUE(outer && inner);
    outer->beginWithClear(0, 0, 0, 0);
    solid(Rect(0, 0, 2, 2), kRed);
    inner->beginWithClear(0, 0, 1, 1);
    solid(Rect(0, 0, 1, 1), kWhite);
    {
        LogCapture log;
        outer->end();   // the inner target is current: refused
        EXPECT_TRUE(log.contains("RenderTarget: end while another target is current"));
        EXPECT_TRUE(outer->isBegun());
    }
    inner->end();
    solid(Rect(6, 6, 2, 2), kRed);   // back in the outer target
    outer->end();
    EXPECT_EQ(gl.renderer().getTargetDepth(), 1u);
    const Image o = outer->newImage(), i = inner->newImage();
    EXPECT_TRUE(regionNear(o, 0, 0, 2, 2, kRed));
    EXPECT_TRUE(regionNear(o, 6, 6, 2, 2, kRed));
    EXPECT_TRUE(regionNear(o, 2, 0, 4, 8, kClear));
    EXPECT_TRUE(pixelNear(i, 0, 0, kWhite));
    EXPECT_TRUE(pixelNear(i, 3, 3, {0, 0, 255, 255}));
}

TEST_F(RenderTargetTest, MisuseIsLoggedAndHarmless) {
    LogCapture log;
    EXPECT_FALSE(make(0, 10));
    EXPECT_FALSE(make(10, 10, 0));
    EXPECT_FALSE(make(-1, 10));
    EXPECT_TRUE(log.contains("RenderTarget: bad size"));
    auto target = make(4, 4);
    ASSERT_TRUE(target);
    target->end();
    EXPECT_TRUE(log.contains("RenderTarget: end without begin"));
    target->begin();
    target->begin();
    EXPECT_EQ(gl.renderer().getTargetDepth(), 2u);
    target = nullptr;   // destroyed while begun: it ends itself, the renderer never points at a dead FBO
    EXPECT_EQ(gl.renderer().getTargetDepth(), 1u);
}

TEST_F(RenderTargetTest, SavingWritesStraightAlphaAndLoadingPremultipliesBack) {
    RenderScratchDir dir;
    auto target = make(6, 3);
    ASSERT_TRUE(target);
    target->beginWithClear(0, 0, 0, 0);
    solid(Rect(0, 0, 2, 3), {128, 0, 0, 128});
    solid(Rect(2, 0, 2, 3), {10, 20, 30, 40});
    solid(Rect(4, 2, 2, 1), kWhite);
    target->end();
    const Image readback = target->newImage();
    ASSERT_TRUE(target->saveToFile(dir.file("canvas.png")));
    Image file;
    ASSERT_TRUE(file.initWithImageFile(dir.file("canvas.png")));
    EXPECT_EQ(file.getPixel(0, 0), (Color4B{255, 0, 0, 128}));   // straight in the file
    file.premultiplyAlpha();
    EXPECT_EQ(file.getWidth(), readback.getWidth());
    EXPECT_EQ(std::memcmp(file.getData(), readback.getData(), readback.getDataLen()), 0);
}

TEST_F(RenderTargetTest, SaveCallbacksRunLaterThroughTheMainThreadQueue) {
    RenderScratchDir dir;
    std::vector<std::function<void()>> queue;
    RenderTarget::setMainThreadPoster([&](std::function<void()> f) { queue.push_back(std::move(f)); });
    auto target = make(4, 4);
    ASSERT_TRUE(target);
    std::vector<std::pair<bool, std::string>> calls;
    auto record = [&](bool ok, const std::string& path) { calls.emplace_back(ok, path); };
    EXPECT_TRUE(target->saveToFile(dir.file("ok.png"), record));
    {
        LogCapture log;
        EXPECT_FALSE(target->saveToFile(dir.file("missing-folder/no.png"), record));
        EXPECT_TRUE(log.contains("RenderTarget: cannot save"));
    }
    // The file is on disk when saveToFile returns; the callbacks have not run yet.
    EXPECT_TRUE(std::filesystem::exists(dir.file("ok.png")));
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(queue.size(), 2u);
    for (auto& f : queue) f();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_pair(true, dir.file("ok.png")));
    EXPECT_EQ(calls[1], std::make_pair(false, dir.file("missing-folder/no.png")));
}
