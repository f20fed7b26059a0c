// Preloading textures: what it puts into the cache is what addImage would have loaded, under the
// key addImage looks for (so nothing loads twice), and missing, repeated or broken files are left
// out; a skeleton built after its atlas pages were preloaded uses them.
#include "menus/shared/TexturePreload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/fx/SkeletonAnimation.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/GLHarness.h"
#include "tests/support/SceneHarness.h"

namespace {

// Shared set-up for the preload tests. Each test starts with an empty texture cache, so upload and
// texture counts can be compared with exact numbers.
class TexturePreloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        // The scratch folder comes first, so a bare name such as "p0.png" finds the picture a test
        // has just written. The asset folder behind it serves the skeleton test.
        engine::FileUtils::getInstance()->setSearchPaths({dir.path() + "/", std::string(ZANZO_TEST_ASSET_DIR) + "/"});
        engine::TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override {
        // The cache outlives the fixture, so it is emptied here too. TearDown runs before the
        // fixture's members are destroyed, so the harness still exists when the textures are
        // dropped.
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FileUtils::destroyInstance();
    }

    // A 16 × 16 picture of half-transparent stripes (premultiplying changes every pixel), shade `k`.
    void writePicture(const std::string& name, int k) {
        engine::Image image(16, 16);
        // Even columns are opaque and odd ones have alpha 128. Red wraps at 256: shade 5 at x = 15
        // gives 200 + 120 = 320, stored as 64.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixel(x, y, {uint8_t(40 * k + 8 * x), uint8_t(200 - 9 * y), uint8_t(17 * k),
                                      uint8_t(x % 2 ? 128 : 255)});
        // A fatal assertion leaves only this helper. The test is marked as failed, but its body
        // carries on after the call.
        ASSERT_TRUE(image.saveToFile(dir.file(name)));
    }

    testing_support::SceneHarness h{64, 32};
    testing_support::RenderScratchDir dir;
};

TEST_F(TexturePreloadTest, FillsTheCacheUnderAddImagesKeysAndSkipsMissingRepeatedAndBrokenFiles) {
    for (int k = 0; k < 6; ++k) writePicture("p" + std::to_string(k) + ".png", k);
    std::ofstream(dir.file("broken.png"), std::ios::binary) << "not a picture at all";
    auto& cache = engine::TextureCache::getInstance();
    engine::Texture2D* loadedBefore = cache.addImage("p5.png");   // already in the cache: kept as it is
    ASSERT_NE(loadedBefore, nullptr);

    // Only p0 to p4 count as uploaded. The second p0 and the full path of p1 are repeats, p5 is
    // already cached, and the missing and broken files yield no texture.
    const int uploaded = preloadTextures(
        {"p0.png", "p1.png", "missing.png", "p2.png", "p0.png", "broken.png", "p3.png", "p4.png", dir.file("p1.png"),
         "p5.png", ""}).uploaded;
    EXPECT_EQ(uploaded, 5);
    // Five uploads plus p5, which addImage had loaded before.
    EXPECT_EQ(cache.getTextureCount(), 6u);
    EXPECT_EQ(cache.getTextureForKey("broken.png"), nullptr);
    // The same pointer shows that preloading did not replace a texture other code may already
    // hold.
    EXPECT_EQ(cache.addImage("p5.png"), loadedBefore);
    for (int k = 0; k < 5; ++k) {
        const std::string name = "p" + std::to_string(k) + ".png";
        engine::Texture2D* preloaded = cache.getTextureForKey(name);
        ASSERT_NE(preloaded, nullptr) << name;
        EXPECT_EQ(cache.addImage(name), preloaded) << name << " is not loaded a second time";
        EXPECT_EQ(cache.addImage(dir.file(name)), preloaded) << "its full path names the same texture";
        EXPECT_EQ(preloaded->getPixelsWide(), 16);
    }
    // The addImage calls in the loop, by short name and by full path, must not have added an
    // entry.
    EXPECT_EQ(cache.getTextureCount(), 6u);
    EXPECT_EQ(preloadTextures({"p0.png", "missing.png"}).uploaded, 0) << "nothing new";
}

TEST_F(TexturePreloadTest, DecodesNoMoreAtOnceThanItsBoundAllowsAndStillLoadsEverything) {
    // Twelve 16 x 16 pictures (1 KB decoded each) and a 64 x 64 one (16 KB, beyond the bound).
    std::vector<std::string> names;
    for (int k = 0; k < 12; ++k) {
        names.push_back("q" + std::to_string(k) + ".png");
        // The shade repeats after six pictures, so q0 and q6 have equal pixels. Their names
        // differ, so they still count as two textures.
        writePicture(names.back(), k % 6);
    }
    engine::Image large(64, 64);
    large.fill({9, 99, 199, 255});
    ASSERT_TRUE(large.saveToFile(dir.file("large.png")));
    // Index 5 puts the large picture between q4 and q5, so small ones are waiting both before and
    // after it.
    names.insert(names.begin() + 5, "large.png");
    struct Case {
        size_t bytesAtOnce;
        size_t most;   // the most that may be decoded at once
    } cases[] = {
        {2 * 1024, 16 * 1024},   // two small ones side by side; the large one alone
        {0, 16 * 1024},          // one at a time
    };
    auto& cache = engine::TextureCache::getInstance();
    for (const Case& c : cases) {
        // Without this the second case would find every name cached and upload nothing.
        cache.removeAllTextures();
        const PreloadResult result = preloadTextures(names, c.bytesAtOnce);
        EXPECT_EQ(result.uploaded, 13) << c.bytesAtOnce;
        EXPECT_LE(result.mostDecodedBytes, c.most) << c.bytesAtOnce;
        // Together with the limit above, this pins the peak at exactly 16 KB (64 * 64 * 4 bytes).
        // One small picture decoded beside the large one would make it 17 KB and fail.
        EXPECT_GE(result.mostDecodedBytes, 16u * 1024) << "the large one is counted by its header's size";
        ASSERT_NE(cache.getTextureForKey(dir.file("large.png")), nullptr);
        EXPECT_EQ(cache.getTextureForKey(dir.file("large.png"))->getPixelsWide(), 64);
    }
}

TEST_F(TexturePreloadTest, APreloadedPictureDrawsAsOneLoadedByTheCache) {
    writePicture("left.png", 3);
    // Both files get the same shade and so the same pixels. Only the left one is preloaded; the
    // right one is first loaded when its sprite is created.
    writePicture("right.png", 3);
    ASSERT_EQ(preloadTextures({"left.png"}).uploaded, 1);
    auto* scene = engine::Scene::create();
    for (const char* name : {"left.png", "right.png"}) {
        engine::Sprite* sprite = engine::Sprite::create(name);
        ASSERT_NE(sprite, nullptr);
        sprite->setAnchorPoint({0, 0});
        // At scale 2 each 16-pixel picture covers 32 x 32 pixels, so the two fill the 64 x 32
        // screen side by side.
        sprite->setPosition({name[0] == 'l' ? 0.0f : 32.0f, 0.0f});
        sprite->setScale(2);
        scene->addChild(sprite);
    }
    h.run(scene);
    const engine::Image screen = h.readScreen();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Four bytes per pixel and 64 pixels per row. Only the left half is walked, and each
            // pixel is compared with its twin in the right half.
            const uint8_t* a = screen.getData() + 4 * static_cast<size_t>(y * 64 + x);
            const uint8_t* b = a + 128;   // 32 pixels to the right
            ASSERT_TRUE(std::equal(a, a + 4, b)) << x << "," << y;
        }
    }
}

TEST_F(TexturePreloadTest, ASkeletonFindsItsPreloadedAtlasPages) {
    if (!std::filesystem::exists(std::string(ZANZO_TEST_ASSET_DIR) + "/main_menu/zoo.atlas"))
        GTEST_SKIP() << "needs the built asset tree";
    // An atlas that cannot be found gives an empty list, which can be handed on to
    // preloadTextures.
    EXPECT_TRUE(skeletonAtlasPages("main_menu/missing.atlas").empty());
    const std::vector<std::string> pages = skeletonAtlasPages("main_menu/zoo.atlas");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(preloadTextures(pages).uploaded, 1);
    auto& cache = engine::TextureCache::getInstance();
    // Counted after the preload and before the skeleton is built, so a page loaded a second time
    // under another key would show up as a higher count.
    const size_t count = cache.getTextureCount();
    engine::RefPtr<engine::SkeletonAnimation> zoo =
        engine::SkeletonAnimation::createWithJsonFile("main_menu/zoo.json", "main_menu/zoo.atlas");
    ASSERT_NE(zoo, nullptr);
    EXPECT_EQ(cache.getTextureCount(), count) << "the skeleton took the preloaded page";
}

}  // namespace
