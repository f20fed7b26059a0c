// Texture2D and TextureCache: premultiplied upload, nearest versus linear filtering (recorded per
// queued quad), and the cache's sharing and removal rules.
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GLHarness.h"
#include "tests/support/LogCapture.h"

using engine::AffineTransform;
using engine::BlendFunc;
using engine::Color4B;
using engine::Color4F;
using engine::Image;
using engine::Rect;
using engine::Texture2D;
using engine::TextureCache;
using testing_support::GLHarness;
using testing_support::LogCapture;
using testing_support::pixelNear;
using testing_support::regionNear;
using testing_support::RenderScratchDir;

namespace {
// Leaves rectangles where they are given, so their coordinates can be read as screen pixels in
// these tests.
const AffineTransform kIdentity = AffineTransform::identity();
const Rect kWhole(0, 0, 1, 1);
}  // namespace

// Straight red 255 at alpha 128 is stored as 255 * 128 / 255 = 128, the value the second image
// already holds. Were that one multiplied again, its red would drop to about 64.
TEST(Texture2D, StraightImagesArePremultipliedOnUploadAndPremultipliedOnesAreNot) {
    GLHarness gl(4, 2);
    ASSERT_TRUE(gl.ok());
    Image straight(1, 1), premultiplied(1, 1, true);
    straight.fill({255, 0, 0, 128});
    premultiplied.fill({128, 0, 0, 128});
    auto a = Texture2D::createWithImage(straight), b = Texture2D::createWithImage(premultiplied);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getPixelsWide(), 1);
    EXPECT_TRUE(a->hasPremultipliedAlpha());
    // DISABLE writes the texel as it is stored.
    gl.renderer().addTexturedRect(a.get(), kIdentity, Rect(0, 0, 2, 2), kWhole, Color4B::WHITE, BlendFunc::DISABLE);
    gl.renderer().addTexturedRect(b.get(), kIdentity, Rect(2, 0, 2, 2), kWhole, Color4B::WHITE, BlendFunc::DISABLE);
    const Image s = gl.readScreen();
    // One region spans both quads, since the two textures must end up with the same texel.
    EXPECT_TRUE(regionNear(s, 0, 0, 4, 2, {128, 0, 0, 128}));
}

TEST(Texture2D, ACopyOfARegionShowsWhatTheRegionOfTheSourceShows) {
    GLHarness gl(3, 2);
    ASSERT_TRUE(gl.ok());
    Image source(6, 4, true);   // no two texels alike, premultiplied (c <= a)
    // Red grows by 10 per column and green by 40 per row, so a shifted or swapped copy gives other
    // values. The largest channel is 120, well below alpha 250, which keeps the image validly
    // premultiplied.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) source.setPixel(x, y, {uint8_t(10 * x), uint8_t(40 * y), uint8_t(5 * (x + y)), 250});
    auto atlas = Texture2D::createWithImage(source);
    ASSERT_TRUE(atlas);
    auto copy = Texture2D::createCopyOf(*atlas, 2, 1, 3, 2);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getPixelsWide(), 3);
    EXPECT_EQ(copy->getPixelsHigh(), 2);
    // Nearest filtering returns exact texels. Linear filtering could mix in atlas texels from
    // outside the region, which the copy does not have.
    atlas->setAliasTexParameters();
    copy->setAliasTexParameters();
    // The texture rectangle is the copied region in fractions of the atlas: columns 2 to 4 of 6
    // and rows 1 to 2 of 4.
    gl.renderer().addTexturedRect(atlas.get(), kIdentity, Rect(0, 0, 3, 2), Rect(2 / 6.0f, 1 / 4.0f, 3 / 6.0f, 2 / 4.0f),
                                  Color4B::WHITE, BlendFunc::DISABLE);
    const Image fromAtlas = gl.readScreen();
    gl.renderer().addTexturedRect(copy.get(), kIdentity, Rect(0, 0, 3, 2), kWhole, Color4B::WHITE, BlendFunc::DISABLE);
    const Image fromCopy = gl.readScreen();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(fromCopy.getPixel(x, y), fromAtlas.getPixel(x, y)) << x << "," << y;
    EXPECT_FALSE(fromCopy.getPixel(0, 0) == fromCopy.getPixel(0, 1));   // the rows are not alike

    LogCapture log;
    // Columns 4 to 6 are asked for, but the last one is 5. The request is refused as a whole, not
    // cut down to fit.
    EXPECT_FALSE(Texture2D::createCopyOf(*atlas, 4, 0, 3, 1));   // past the right edge
    EXPECT_TRUE(log.contains("Texture2D: cannot copy 3x1 at 4,0 of a 6x4 texture"));
}

// Two regions of a source side by side on one texture (as several frames of an atlas share one
// small texture): each lands where it is put, the other's pixels untouched; a rectangle past
// either texture's edge is refused (logged) and changes nothing.
TEST(Texture2D, CopiesOfRegionsLandWhereTheyArePut) {
    GLHarness gl(4, 2);
    ASSERT_TRUE(gl.ok());
    Image source(6, 4, true);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) source.setPixel(x, y, {uint8_t(10 * x), uint8_t(40 * y), uint8_t(5 * (x + y)), 250});
    auto atlas = Texture2D::createWithImage(source);
    auto shared = Texture2D::createEmpty(4, 2);
    ASSERT_TRUE(atlas && shared);
    // The arguments are the source's corner, the size, then the corner in the destination. This
    // reads columns 4 and 5 of rows 2 and 3.
    EXPECT_TRUE(shared->copyFrom(*atlas, 4, 2, 2, 2, 0, 0));   // the source's bottom-right corner on the left
    EXPECT_TRUE(shared->copyFrom(*atlas, 0, 0, 2, 2, 2, 0));   // its top-left corner on the right
    LogCapture log;
    // In order: past the source's right edge (5 + 2 > 6), past the destination's right edge (3 + 2
    // > 4), below the destination's last row (row 2 of 2), and an empty width.
    const struct { int x, y, w, h, toX, toY; } refused[] = {{5, 0, 2, 1, 0, 0}, {0, 0, 2, 1, 3, 0}, {0, 0, 1, 1, 0, 2}, {0, 0, 0, 1, 0, 0}};
    for (const auto& r : refused) EXPECT_FALSE(shared->copyFrom(*atlas, r.x, r.y, r.w, r.h, r.toX, r.toY)) << r.x << "," << r.toX;
    EXPECT_TRUE(log.contains("Texture2D: cannot copy 2x1 at 5,0 of a 6x4 texture to 0,0 of a 4x2 one"));
    shared->setAliasTexParameters();
    // Drawn only after the refused copies, so a refused call that had still written something
    // would show up here.
    gl.renderer().addTexturedRect(shared.get(), kIdentity, Rect(0, 0, 4, 2), kWhole, Color4B::WHITE, BlendFunc::DISABLE);
    const Image s = gl.readScreen();   // top row first: the texture's row 1 (kWhole puts row 0 at the bottom)
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            const int row = 1 - y;
            const Color4B expected = x < 2 ? source.getPixel(4 + x, 2 + row) : source.getPixel(x - 2, row);
            EXPECT_EQ(s.getPixel(x, y), expected) << x << "," << y;
        }
}

// Queues the same texture twice with the filter changed in between. If the filter were looked up
// only at drawing time, both rows would come out linear.
TEST(Texture2D, NearestAndLinearFilteringAreRecordedWithEachQueuedQuad) {
    GLHarness gl(8, 2);
    ASSERT_TRUE(gl.ok());
    Image image(2, 1);
    image.setPixel(0, 0, Color4B::BLACK);
    image.setPixel(1, 0, Color4B::WHITE);
    auto texture = Texture2D::createWithImage(image);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getFilter(), engine::TextureFilter::Linear);   // the default
    // Two texels stretched over eight pixels: row 0 nearest, row 1 linear, both queued before a flush.
    texture->setAliasTexParameters();
    gl.renderer().addTexturedRect(texture.get(), kIdentity, Rect(0, 0, 8, 1), kWhole, Color4B::WHITE, BlendFunc::DISABLE);
    texture->setAntiAliasTexParameters();
    gl.renderer().addTexturedRect(texture.get(), kIdentity, Rect(0, 1, 8, 1), kWhole, Color4B::WHITE, BlendFunc::DISABLE);
    const Image s = gl.readScreen();
    // Each texel covers four pixels, so nearest filtering gives a hard edge between x = 3 and x =
    // 4.
    EXPECT_TRUE(regionNear(s, 0, 0, 4, 1, Color4B::BLACK));
    EXPECT_TRUE(regionNear(s, 4, 0, 4, 1, Color4B::WHITE));
    // Linear: pixel i samples texel coordinate (i + 0.5) / 4 - 0.5, clamped at the edges.
    const double weights[8] = {0, 0, 0.125, 0.375, 0.625, 0.875, 1, 1};
    for (int x = 0; x < 8; ++x) {
        // At x = 2 the coordinate is 2.5 / 4 - 0.5 = 0.125, giving 31.875, rounded to 32. At x = 7
        // it is 1.375, clamped to 1. The tolerance of 2 leaves room for the precision of the GPU's
        // filtering.
        const auto v = static_cast<uint8_t>(std::lround(255 * weights[x]));
        EXPECT_TRUE(pixelNear(s, x, 1, {v, v, v, 255}, 2)) << "x=" << x;
    }
}

TEST(Texture2D, EmptyAndOversizedTexturesAreRefused) {
    GLHarness gl(2, 2);
    ASSERT_TRUE(gl.ok());
    LogCapture log;
    EXPECT_FALSE(Texture2D::createWithImage(Image()));
    EXPECT_FALSE(Texture2D::createEmpty(0, 10));
    // 1 << 20 is 1,048,576 pixels, a width beyond the accepted texture size even at a height of
    // one.
    EXPECT_FALSE(Texture2D::createEmpty(1 << 20, 1));
    EXPECT_TRUE(log.contains("Texture2D: "));
    auto t = Texture2D::createEmpty(3, 5);
    ASSERT_TRUE(t);
    // 5x3 and 3x5 hold the same number of pixels, so a check of the total alone would let this
    // through. Width and height must each match.
    EXPECT_FALSE(t->updateWithImage(Image(5, 3)));
    EXPECT_TRUE(t->updateWithImage(Image(3, 5)));
}

// Gives each test a GL context and two image files with the same content under different names.
// Members are built in order and destroyed in reverse, so the GL harness is there first and goes
// last. Tests that count textures rely on the cache being empty when they start.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // context or its files.
        ASSERT_TRUE(gl.ok());
        Image image(2, 2);
        image.fill({0, 255, 0, 255});
        ASSERT_TRUE(image.saveToFile(dir.file("green.png")));
        ASSERT_TRUE(image.saveToFile(dir.file("other.png")));
    }
    GLHarness gl{4, 4};
    RenderScratchDir dir;
    TextureCache& cache = TextureCache::getInstance();
};

TEST_F(TextureCacheTest, SharesOneTexturePerPath) {
    Texture2D* a = cache.addImage(dir.file("green.png"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.addImage(dir.file("green.png")), a);
    EXPECT_EQ(cache.getTextureForKey(dir.file("green.png")), a);
    // Both files hold the same pixels, so this shows that sharing goes by path and not by content.
    EXPECT_NE(cache.addImage(dir.file("other.png")), a);
    EXPECT_EQ(cache.getTextureCount(), 2u);
    EXPECT_EQ(a->getPixelsWide(), 2);
}

// Follows reference counts through removal: the cache owns one reference to each texture and
// `held` owns another to the green one.
TEST_F(TextureCacheTest, RemovalRules) {
    engine::RefPtr<Texture2D> held = cache.addImage(dir.file("green.png"));
    ASSERT_TRUE(cache.addImage(dir.file("other.png")));
    cache.removeUnusedTextures();   // "other" is only in the cache; "green" is held here too
    EXPECT_EQ(cache.getTextureForKey(dir.file("other.png")), nullptr);
    EXPECT_EQ(cache.getTextureForKey(dir.file("green.png")), held.get());
    // Removal by key ignores other holders. It drops only the cache's own reference, which leaves
    // the count of 1 checked below.
    cache.removeTextureForKey(dir.file("green.png"));
    EXPECT_EQ(cache.getTextureForKey(dir.file("green.png")), nullptr);
    EXPECT_EQ(held->getReferenceCount(), 1u);   // still usable by whoever holds it
    // A new load after removal reads the file again (a saved drawing that changed on disk).
    Image red(2, 2);
    red.fill({255, 0, 0, 255});
    ASSERT_TRUE(red.saveToFile(dir.file("green.png")));
    Texture2D* reloaded = cache.addImage(dir.file("green.png"));
    ASSERT_NE(reloaded, nullptr);
    // A stale entry would draw green here, so red shows that the file was read again.
    gl.renderer().addTexturedRect(reloaded, kIdentity, Rect(0, 0, 4, 4), kWhole, Color4B::WHITE, BlendFunc::DISABLE);
    EXPECT_TRUE(pixelNear(gl.readScreen(), 1, 1, {255, 0, 0, 255}));
    // The cache held the only reference the test knows of, so `reloaded` must not be used after
    // this. Emptying the cache next also has to work when that texture has already gone.
    cache.removeTexture(reloaded);
    cache.removeAllTextures();
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, MissingOrCorruptFilesGiveNullAndALogLine) {
    LogCapture log;
    EXPECT_EQ(cache.addImage(dir.file("missing.png")), nullptr);
    EXPECT_TRUE(log.contains("TextureCache: cannot load"));
    EXPECT_EQ(cache.addImage(""), nullptr);
    // Failed loads leave no entry behind, so the keys do not stay occupied by null textures.
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, ImagesCanBeCachedUnderAKey) {
    Image image(1, 1);
    image.fill({0, 0, 255, 255});
    Texture2D* t = cache.addImage(image, "generated");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(cache.getTextureForKey("generated"), t);
    // Adding under a key already in use keeps a single entry, and the key leads to what the latest
    // call returned. `t` is not compared, as nothing here keeps the first texture alive.
    Texture2D* replaced = cache.addImage(image, "generated");
    EXPECT_EQ(cache.getTextureForKey("generated"), replaced);
    EXPECT_EQ(cache.getTextureCount(), 1u);
}

// A short name and the full path must resolve to one key for adding, looking up and removing
// alike. Otherwise the same file could be loaded twice, or survive a removal made under its other
// name.
TEST_F(TextureCacheTest, NamesGoThroughTheSearchPathsToTheSameTexture) {
    engine::FileUtils::getInstance()->addSearchPath(dir.path());
    Texture2D* byName = cache.addImage("green.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(cache.addImage(dir.file("green.png")), byName);
    EXPECT_EQ(cache.getTextureForKey("green.png"), byName);
    cache.removeTextureForKey("green.png");
    EXPECT_EQ(cache.getTextureForKey(dir.file("green.png")), nullptr);
    // FileUtils is shared by the whole process, so a path left in it would change how later tests
    // find files.
    engine::FileUtils::destroyInstance();   // forget the search path
}
