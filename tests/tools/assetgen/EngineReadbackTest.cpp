// The written pictures as the game reads them: the engine's SpriteFrameCache loads each region
// atlas and the preview atlas, and every frame, drawn at the outline's place and scale, lands on
// exactly the pixels of its region (or its preview).
#include "tools/assetgen/SvgRenderer.h"
#include "tools/assetgen/pictures/PictureBuilder.h"
#include "tools/assetgen/pictures/PictureStep.h"

#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/support/SceneHarness.h"
#include "tests/tools/assetgen/AssetgenTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace assetgen;
namespace fs = std::filesystem;

namespace {

// A pack 0 of one hand-made fixture picture and two OpenMoji pictures with many, irregular regions
// (tiger, castle), built into a scratch folder.
struct BuiltPack {
    BuildContext ctx;
    std::vector<fs::path> svgs;  // per level
};

// Lays out the source folder and describes the build, but does not run it; the suite's set-up
// does. The order of `svgs` must match the order of the recipe, because the tests pair svgs[level]
// with the output files numbered level + 1.
BuiltPack buildPack(const std::string& name) {
    BuiltPack pack;
    const fs::path dir = assetgen_test::scratchDir(name);
    const fs::path recipeDir = dir / "src" / "fixture";
    fs::create_directories(recipeDir);
    fs::copy_file(assetgen_test::repoDir() / "assets" / "fixture" / "squares.svg", recipeDir / "squares.svg");
    // The unnamed stream closes at the end of the statement, so the recipe is complete on disk
    // before the build reads it.
    std::ofstream(recipeDir / "pictures.json") << R"({ "packs": [ { "id": 0, "name": "zoo", "pictures": [
        { "file": "squares.svg", "name": "squares" },
        { "code": "1F42F", "name": "tiger" },
        { "code": "1F3F0", "name": "castle" } ] } ] })";
    const fs::path art = assetgen_test::repoDir() / "node_modules" / "openmoji";
    pack.svgs = {recipeDir / "squares.svg", art / "color" / "svg" / "1F42F.svg", art / "color" / "svg" / "1F3F0.svg"};
    pack.ctx.outDir = dir / "out";
    pack.ctx.sourceDir = dir / "src";
    pack.ctx.artDir = art;
    pack.ctx.fixture = true;
    pack.ctx.jobs = 2;
    return pack;
}

// Fills up to three integers into a file or frame name. Patterns with fewer conversions ignore the
// spare arguments, and a result over 95 characters would be cut.
std::string name(const char* pattern, int a, int b = 0, int c = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, a, b, c);
    return buf;
}

// A distinct, exactly representable tint per region.
engine::Color3B tintOf(int region) {
    // Treats the region number as base-4 digits, one per channel, in steps of 70 that stay far
    // above the comparison's tolerance of 1. Region 7 is digits 3, 1, 0 and gives (230, 90, 20).
    // The last digit is not reduced, so values fit a byte without wrapping up to region 63.
    return {static_cast<uint8_t>(20 + (region % 4) * 70), static_cast<uint8_t>(20 + ((region / 4) % 4) * 70),
            static_cast<uint8_t>(20 + (region / 16) * 70)};
}

// Builds the pack once for the whole suite, as the tests only read the result. The outcome is kept
// in built_ and asserted in SetUp, so a failed build fails each test before its body runs.
class EngineReadback : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pack_ = new BuiltPack(buildPack("engine-readback"));
        built_ = generatePictures(pack_->ctx);
    }
    static void TearDownTestSuite() {
        delete pack_;
        pack_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(built_); }

    static BuiltPack* pack_;
    static bool built_;
};

BuiltPack* EngineReadback::pack_ = nullptr;
bool EngineReadback::built_ = false;

}  // namespace

TEST_F(EngineReadback, EveryRegionFrameDrawsExactlyOnItsRegion) {
    const int size = pictures::PictureSettings{}.size;
    // A view of the picture's own size makes one screen pixel stand for one picture pixel.
    testing_support::SceneHarness h{size, size};
    ASSERT_TRUE(h.ok());
    auto& cache = engine::SpriteFrameCache::getInstance();
    for (size_t level = 0; level < pack_->svgs.size(); ++level) {
        SCOPED_TRACE(pack_->svgs[level].filename().string());
        pictures::PictureResult expected;
        std::string error;
        // The picture is built again in memory to learn which region owns each pixel; the files on
        // disk are then judged against that map.
        ASSERT_TRUE(pictures::buildPicture(assetgen_test::readFile(pack_->svgs[level]), pictures::PictureSettings{},
                                           expected, error)) << error;
        const fs::path folder = pack_->ctx.outDir / "pack1";
        const int l = static_cast<int>(level) + 1;
        ASSERT_TRUE(cache.addSpriteFramesWithFile((folder / name("image-1-%d.plist", l)).string()));

        // The outline loads at the picture's size.
        engine::Image outline;
        ASSERT_TRUE(outline.initWithImageFile((folder / name("img-1-%d-outline.png", l)).string()));
        EXPECT_EQ(outline.getWidth(), size);
        EXPECT_EQ(outline.getHeight(), size);

        // Every region, tinted its own colour, as a sprite where the page puts the outline.
        engine::Scene* scene = engine::Scene::create();
        const int count = expected.regions.count;
        for (int r = 0; r < count; ++r) {
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name("img-1-%d-%d.png", l, r + 1));
            ASSERT_NE(sprite, nullptr) << "region " << r + 1;
            // The sprite must report the untrimmed size although its frame is trimmed. That is why
            // one centre position suits all regions: the frame's offset moves the pixels to their
            // place.
            EXPECT_EQ(sprite->getContentSize(), engine::Size(size, size));
            sprite->setPosition(size / 2.0f, size / 2.0f);
            sprite->setColor(tintOf(r));
            scene->addChild(sprite);
        }
        // One name past the last region must be unknown, or the atlas holds more frames than the
        // picture has regions.
        EXPECT_EQ(cache.getSpriteFrameByName(name("img-1-%d-%d.png", l, count + 1)), nullptr);
        h.run(scene);
        const engine::Image screen = h.readScreen();

        // Both loops stop after five bad pixels, which keeps the log readable when a whole region
        // is misplaced.
        int wrong = 0;
        for (int y = 0; y < size && wrong < 5; ++y) {
            for (int x = 0; x < size && wrong < 5; ++x) {
                const engine::Color3B t = tintOf(expected.regions.region.at(x, y));
                const engine::Color4B p = screen.getPixel(x, y);
                // Full alpha is required everywhere, so a gap between regions fails as well as a
                // wrong colour. The slack of 1 allows for rounding when the tint is multiplied in.
                if (p.a != 255 || std::abs(p.r - t.r) > 1 || std::abs(p.g - t.g) > 1 || std::abs(p.b - t.b) > 1) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") of region " << expected.regions.region.at(x, y)
                                  << " shows " << testing_support::colorToString(p);
                    ++wrong;
                }
            }
        }
        if (wrong) testing_support::saveFailureImage(screen);
        // Empties the shared cache so that the next picture is looked up among its own frames
        // only.
        cache.removeSpriteFrames();
    }
}

TEST_F(EngineReadback, EveryPreviewFrameSitsWhereItsImageWas) {
    // Nothing is drawn here; the tiny view is there for the GL context that the frames' texture
    // needs.
    testing_support::SceneHarness h{4, 4};
    ASSERT_TRUE(h.ok());
    auto& cache = engine::SpriteFrameCache::getInstance();
    const fs::path plist = pack_->ctx.outDir / "gallery_icons1.plist";
    ASSERT_TRUE(cache.addSpriteFramesWithFile(plist.string()));
    engine::Image texture;
    // The same texture is also loaded as a plain image, so its pixels can be read directly.
    ASSERT_TRUE(texture.initWithImageFile((pack_->ctx.outDir / "gallery_icons1.png").string()));
    const int side = pictures::PictureSettings{}.previewSize;
    for (size_t level = 0; level < pack_->svgs.size(); ++level) {
        SCOPED_TRACE(pack_->svgs[level].filename().string());
        std::string error;
        // A fresh render of the source drawing is the reference for the packed preview.
        const RgbaImage preview = renderSvg(assetgen_test::readFile(pack_->svgs[level]), side, side, &error);
        ASSERT_FALSE(preview.empty()) << error;
        engine::SpriteFrame* frame = cache.getSpriteFrameByName(name("img-preview-1-%d.png", static_cast<int>(level) + 1));
        ASSERT_NE(frame, nullptr);
        ASSERT_FALSE(frame->isRotated());
        EXPECT_EQ(frame->getOriginalSizeInPixels(), engine::Size(side, side));
        EXPECT_EQ(frame->getTexture()->getPixelsWide(), texture.getWidth());

        // Each pixel of the untrimmed preview, found through the frame's trimmed rectangle (y up).
        const engine::Rect rect = frame->getRectInPixels();
        const engine::Rect placed = frame->getTrimmedRectInOriginal();
        int wrong = 0;
        for (int y = 0; y < side && wrong < 5; ++y) {
            for (int x = 0; x < side && wrong < 5; ++x) {
                const int fx = x - static_cast<int>(placed.origin.x);
                // The placed rectangle has its origin at the bottom left, while x and y here count
                // from the top. With a side of 100, a rectangle at y = 10 and 30 high has its top
                // row at 100 - 10 - 30 = 60.
                const int fy = y - static_cast<int>(side - placed.origin.y - placed.size.height);
                const bool inside = fx >= 0 && fy >= 0 && fx < rect.size.width && fy < rect.size.height;
                // Pixels that trimming cut away count as transparent, so cutting off a visible one
                // shows up as a mismatch.
                const engine::Color4B got = inside ? texture.getPixel(static_cast<int>(rect.origin.x) + fx,
                                                                      static_cast<int>(rect.origin.y) + fy)
                                                   : engine::Color4B{0, 0, 0, 0};
                const uint8_t* want = preview.at(x, y);
                // Colour is compared only where the reference is visible, as it has no meaning at
                // zero alpha.
                const bool same = got.a == want[3] && (want[3] == 0 || (got.r == want[0] && got.g == want[1] && got.b == want[2]));
                if (!same) {
                    ADD_FAILURE() << "preview pixel (" << x << ", " << y << ") is " << testing_support::colorToString(got);
                    ++wrong;
                }
            }
        }
    }
    cache.removeSpriteFrames();
}
