// The drawing-art step as a whole: it writes every file the colouring page names, the engine
// reads them back (atlases with every frame the overlay asks for, the particle burst, the PNGs),
// a second run touches nothing, and a rebuild gives the same bytes.
#include "tools/assetgen/drawart/DrawingArt.h"

#include "tools/assetgen/drawart/AtlasReader.h"
#include "tools/assetgen/drawart/OverlayArt.h"
#include "tools/assetgen/drawart/ParticleFile.h"
#include "tools/assetgen/sounds/GeneratorSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "engine/fx/ParticleConfig.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneHarness.h"

namespace {

namespace fs = std::filesystem;
using testing_support::LogCapture;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Path → bytes and path → modification time of every file under root.
std::map<std::string, std::string> contents(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = readFile(e.path());
    return out;
}
std::map<std::string, fs::file_time_type> times(const fs::path& root) {
    std::map<std::string, fs::file_time_type> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = e.last_write_time();
    return out;
}

std::vector<std::string> listOf(const char* name) {
    const auto names = assetgen::readListFile(fs::path(ZANZO_REPO_ASSETS_DIR) / name);
    return names ? *names : std::vector<std::string>{};
}

bool madeByTheDrawingStep(const std::string& name) {
    return name.rfind("drawing/", 0) == 0 || name == "permission_popup.png" || name == "white-circle.png";
}

// The images the page tints: white wherever they are not transparent.
bool isTintable(const std::string& name) {
    return name.rfind("drawing/brushes/", 0) == 0 || name == "drawing/particle-star.png" || name == "white-circle.png";
}

unsigned jobs() { return std::max(2u, std::thread::hardware_concurrency()); }

class DrawingArtTree : public ::testing::Test {
protected:
    testing_support::RenderScratchDir scratch;
    fs::path out = fs::path(scratch.path()) / "assets";
    assetgen::BuildContext ctx{out, ZANZO_REPO_ASSETS_DIR, {}, false, jobs()};
};

}  // namespace

TEST_F(DrawingArtTree, WritesEveryNamedFileWhichTheEngineReadsBack) {
    ASSERT_TRUE(assetgen::generateDrawingArt(ctx));

    // Every file of the required list that this step makes, and the contact sheet beside the tree.
    int named = 0;
    for (const auto& name : listOf("required-files.txt")) {
        if (!madeByTheDrawingStep(name)) continue;
        ++named;
        EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
    }
    EXPECT_GT(named, 300);
    for (const auto& name : assetgen::drawart::outputFiles()) EXPECT_TRUE(fs::is_regular_file(out / name)) << name;
    EXPECT_TRUE(fs::is_regular_file(assetgen::drawart::contactSheetPath(ctx)));
    bool ok = false;
    EXPECT_EQ(assetgen::drawart::missingRequiredFrames(ctx, ok), std::vector<std::string>{});
    EXPECT_TRUE(ok);

    // PNGs in straight alpha as the engine loads them: stamps white, tiles opaque.
    for (const auto& name : assetgen::drawart::outputFiles()) {
        if (name.size() < 4 || name.substr(name.size() - 4) != ".png") continue;
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile((out / name).string())) << name;
        ASSERT_FALSE(image.hasPremultipliedAlpha()) << name;
        const bool tile = name.rfind("drawing/patterns/", 0) == 0 || name.rfind("drawing/shines/", 0) == 0;
        bool white = true, opaque = true, visible = false;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x) {
                const engine::Color4B p = image.getPixel(x, y);
                visible = visible || p.a > 0;
                opaque = opaque && p.a == 255;
                if (p.a > 0) white = white && p.r == 255 && p.g == 255 && p.b == 255;
            }
        EXPECT_TRUE(visible) << name;
        EXPECT_TRUE(white || !isTintable(name)) << name << " is tinted by the page, so it must be white";
        EXPECT_TRUE(opaque || !tile) << name << " is a tile, so it must be opaque";
    }

    // The particle burst reads without complaint and ends by itself (the page lets the system
    // remove itself when it has finished, which never happens to an endless one).
    {
        LogCapture log;
        const std::string text = readFile(out / "drawing/particle-effect.plist");
        const auto config = engine::ParticleConfig::parse(text, (out / "drawing/particle-effect.plist").string());
        ASSERT_TRUE(config.has_value());
        EXPECT_FALSE(log.contains("ParticleSystem:"));
        EXPECT_GT(config->duration, 0);
        EXPECT_GT(config->maxParticles, 0);
        EXPECT_GE(config->emissionRate * config->duration, config->maxParticles) << "the whole burst is emitted";
        EXPECT_GT(config->life, 0);
        EXPECT_GT(config->startSize, 0);
        EXPECT_EQ(config->blendSrc, 1u);       // GL_ONE: textures are premultiplied
        EXPECT_EQ(config->blendDst, 0x0303u);  // GL_ONE_MINUS_SRC_ALPHA
        EXPECT_EQ(fs::path(config->texturePath).filename(), "particle-star.png");
        EXPECT_TRUE(fs::is_regular_file(config->texturePath));
    }

    // The atlases through the engine's sprite-frame cache: every frame the overlay asks for.
    testing_support::SceneHarness h(320, 320);
    ASSERT_TRUE(h.ok());
    auto& cache = engine::SpriteFrameCache::getInstance();
    {
        LogCapture log;
        for (const auto& atlas : assetgen::drawart::overlayAtlases())
            EXPECT_TRUE(cache.addSpriteFramesWithFile((out / atlas.plist).string())) << atlas.plist;
        EXPECT_FALSE(log.contains("SpriteFrameCache:"));
    }
    const auto frames = listOf("required-frames.txt");
    EXPECT_GT(frames.size(), 400u);
    for (const auto& name : frames) EXPECT_NE(cache.getSpriteFrameByName(name), nullptr) << name;

    // Trimmed frames drawn by the engine land on the pixels of the untrimmed image.
    engine::Scene* scene = engine::Scene::create();
    h.run(scene);
    const assetgen::drawart::AtlasReader toolsLayer(out / "drawing/tools-layer.plist");
    const assetgen::drawart::AtlasReader popups(out / "drawing/popup-tools.plist");
    ASSERT_TRUE(toolsLayer.ok()) << toolsLayer.error();
    ASSERT_TRUE(popups.ok()) << popups.error();
    const std::pair<const assetgen::drawart::AtlasReader*, std::string> trimmed[] = {
        {&toolsLayer, "buttons small/btn_screenshot_pressed.png"}, {&toolsLayer, "palette/color_picker.png"},
        {&toolsLayer, "tool parts/popup/spray_outline.png"}, {&popups, "popups/popup_tools_front.png"}};
    for (const auto& [atlas, name] : trimmed) {
        SCOPED_TRACE(name);
        const auto& record = atlas->frames().at(name);
        EXPECT_TRUE(record.w < record.sourceW || record.h < record.sourceH) << "a trimmed frame";
        const assetgen::drawart::Surface expected = atlas->image(name);
        ASSERT_TRUE(expected.valid());
        ASSERT_LE(expected.height(), 320);
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(sprite, nullptr);
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition({0, 0});
        scene->addChild(sprite);
        h.step();
        const engine::Image screen = h.readScreen();
        sprite->removeFromParent();
        int worst = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < std::min(expected.width(), 320); ++x) {
                // Premultiplied ARGB, top row first, drawn over the screen's opaque black: the
                // screen shows the premultiplied colour.
                const uint32_t p = expected.row(y)[x];
                const engine::Color4B s = screen.getPixel(x, 320 - expected.height() + y);
                for (auto [a, b] : {std::pair<int, int>{int((p >> 16) & 0xff), s.r}, {int((p >> 8) & 0xff), s.g},
                                    {int(p & 0xff), s.b}})
                    worst = std::max(worst, std::abs(a - b));
            }
        EXPECT_LE(worst, 3) << testing_support::saveFailureImage(screen);
    }

    // The tools' images of each pattern and shine on an atlas of their own: exactly that colour's
    // popup image and icon, packed by the atlases' rules (a power-of-two width, the height in steps
    // of 64, a transparent pixel around each frame).
    for (bool pattern : {true, false}) {
        const std::string kind = pattern ? "pattern" : "shine";
        for (int n = 1; n <= 49; ++n) {
            const std::string plist = assetgen::drawart::toolsAtlasPlist(pattern, n);
            SCOPED_TRACE(plist);
            const assetgen::drawart::AtlasReader atlas(out / plist);
            ASSERT_TRUE(atlas.ok()) << atlas.error();
            std::vector<std::string> names;
            for (const auto& [name, record] : atlas.frames()) names.push_back(name);
            const std::string number = std::to_string(n);
            EXPECT_EQ(names, (std::vector<std::string>{"tool_" + kind + "/tool_" + kind + number + ".png",
                                                       "tools/" + kind + "/icon_" + kind + number + ".png"}));
            const int w = atlas.texture().width(), ht = atlas.texture().height();
            EXPECT_EQ(w & (w - 1), 0) << w;
            EXPECT_EQ(ht % assetgen::drawart::kAtlasHeightStep, 0) << ht;
            for (const auto& [name, r] : atlas.frames()) {
                ASSERT_TRUE(r.x >= 1 && r.y >= 1 && r.x + r.w < w && r.y + r.h < ht) << name;
                bool clear = true;
                for (int x = r.x - 1; x <= r.x + r.w; ++x)
                    clear = clear && (atlas.texture().row(r.y - 1)[x] >> 24) == 0 && (atlas.texture().row(r.y + r.h)[x] >> 24) == 0;
                for (int y = r.y - 1; y <= r.y + r.h; ++y)
                    clear = clear && (atlas.texture().row(y)[r.x - 1] >> 24) == 0 && (atlas.texture().row(y)[r.x + r.w] >> 24) == 0;
                EXPECT_TRUE(clear) << name << ": a transparent pixel all round";
            }
        }
    }

    // A frame the overlay would ask for that no atlas holds fails the run, even an up-to-date one.
    const fs::path source = fs::path(scratch.path()) / "source";
    fs::create_directories(source);
    std::ofstream(source / "required-frames.txt") << "# frames\nbuttons small/btn_ok.png\nbuttons small/btn_nothing.png\n";
    ctx.sourceDir = source;
    EXPECT_FALSE(assetgen::generateDrawingArt(ctx));
    EXPECT_EQ(assetgen::drawart::missingRequiredFrames(ctx, ok), std::vector<std::string>{"buttons small/btn_nothing.png"});
    EXPECT_TRUE(ok);
    fs::remove(source / "required-frames.txt");
    EXPECT_FALSE(assetgen::generateDrawingArt(ctx)) << "the list itself is missing";
}

TEST_F(DrawingArtTree, ASecondRunTouchesNothingAndARebuildGivesTheSameBytes) {
    ctx.fixture = true;  // the same tree without the contact sheet
    ASSERT_TRUE(assetgen::generateDrawingArt(ctx));
    const auto firstBytes = contents(scratch.path());
    const auto firstTimes = times(scratch.path());

    ASSERT_TRUE(assetgen::generateDrawingArt(ctx));
    EXPECT_EQ(times(scratch.path()), firstTimes);

    // A lost file and a damaged one bring the step back to work; on fewer threads it makes the
    // same bytes as before.
    fs::remove(out / "drawing/shines/shine7.png");
    std::ofstream(out / "drawing/patterns/1.3/pattern12.png", std::ios::trunc) << "not a png";
    fs::remove(assetgen::drawart::stampPath(ctx));
    ctx.jobs = 1 + jobs() / 2;
    ASSERT_TRUE(assetgen::generateDrawingArt(ctx));
    const auto second = contents(scratch.path());
    for (const auto& [name, bytes] : firstBytes) {
        if (name == fs::relative(assetgen::drawart::stampPath(ctx), scratch.path()).string()) continue;
        const auto it = second.find(name);
        ASSERT_NE(it, second.end()) << name;
        EXPECT_TRUE(it->second == bytes) << name;
    }
    EXPECT_EQ(second.size(), firstBytes.size());
}
