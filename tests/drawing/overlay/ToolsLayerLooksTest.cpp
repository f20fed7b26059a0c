// What the overlay draws, at the usual screen shapes with each popup open: the panel stands clear
// of the screen's edges, the popups open to its left, the swatches show their colours. Each frame
// is saved as a PNG in the test output folder for review. The art of the built asset tree is used
// when it is there (or from $ZANZO_OVERLAY_ART), else the plain stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>
#include <string>
#include <map>

#include "drawing/colors/ColorManager.h"
#include "drawing/overlay/OverlayFrames.h"
#include "drawing/overlay/OverlayLayout.h"
#include "drawing/overlay/ToolsLayer.h"
#include "drawing/views/PaletteView.h"
#include "drawing/views/SpriteSwapper.h"
#include "drawing/views/ToolsView.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/LayerColor.h"
#include "tests/drawing/overlay/OverlayFixture.h"
#include "tests/support/DrawnFrame.h"

using engine::Color4B;
using engine::Vec2;
using overlay_testing::OverlayFixture;

namespace {

std::string artDir() {
    if (const char* env = std::getenv("ZANZO_OVERLAY_ART"); env && *env) return env;
    const std::string built = std::string(ZANZO_TEST_ASSET_DIR) + "/";
    return std::filesystem::exists(built + "drawing/tools-layer.plist") ? built : "";
}

void save(const engine::Image& image, const std::string& name) {
    const char* env = std::getenv("ZANZO_TEST_OUTPUT");
    const std::filesystem::path dir = env && *env ? env : std::string(ZANZO_TEST_BINARY_DIR) + "/output";
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> png = image.encodePNG();
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

// The pixel at world point p (bottom-left origin) of a top-row-first screen image.
Color4B at(const engine::Image& screen, Vec2 p) {
    return screen.getPixel(static_cast<int>(p.x), screen.getHeight() - 1 - static_cast<int>(p.y));
}

bool near(Color4B a, Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

enum class Open { Nothing, Tools, Palette, Patterns, Shines };

// The share of the sampled pixels inside `box` (world points) that differ between two screens.
double changedShare(const engine::Image& a, const engine::Image& b, const engine::Rect& box) {
    int changed = 0, all = 0;
    for (float y = box.getMinY() + 2; y < box.getMaxY() - 2; y += 6)
        for (float x = box.getMinX() + 2; x < box.getMaxX() - 2; x += 6) {
            ++all;
            if (!near(at(a, {x, y}), at(b, {x, y}), 2)) ++changed;
        }
    return all ? double(changed) / all : 0;
}

engine::Rect worldBox(const engine::Node* node) {
    const engine::Rect box = node->getBoundingBox();
    const Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
    const Vec2 high = node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace

TEST(ToolsLayerLooks, PanelAndPopupsAtEveryScreenShape) {
    const std::string art = artDir();
    const struct { int w, h; } sizes[] = {{1920, 1080}, {1024, 768}, {768, 1024}};
    const struct { Open open; const char* name; } states[] = {
        {Open::Nothing, "closed"}, {Open::Tools, "tools"},       {Open::Palette, "palette"},
        {Open::Patterns, "patterns"}, {Open::Shines, "shines"}};
    for (const auto& size : sizes) {
        engine::Image closed;
        for (const auto& state : states) {
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " " << state.name);
            OverlayFixture f(size.w, size.h, art, [&](engine::Layer* page) {
                page->addChild(engine::LayerColor::create(Color4B::WHITE, float(size.w), float(size.h)), -1);
            });
            ASSERT_TRUE(f.ok());
            if (state.open == Open::Patterns) f.tools->selectTool(6, false);
            if (state.open == Open::Shines) f.tools->selectTool(5, false);
            if (state.open == Open::Tools) f.tap(f.bigButton(ToolsLayer::kToolsButtonName));
            const bool palette = state.open == Open::Palette || state.open == Open::Patterns || state.open == Open::Shines;
            if (palette) {
                f.tools->selectColor(11);
                f.tap(f.bigButton(ToolsLayer::kPaletteButtonName));
            }
            f.harness.advance(0.4f);
            const engine::Image screen = f.harness.readScreen();
            save(screen, "overlay-" + std::to_string(size.w) + "x" + std::to_string(size.h) + "-" + state.name + ".png");

            const float m = 0.03f * size.h;
            // The margins around the panel show the page; the panel's middle does not.
            EXPECT_TRUE(near(at(screen, {size.w - m / 2, size.h / 2.0f}), Color4B::WHITE, 0));
            EXPECT_TRUE(near(at(screen, {size.w - 100.0f, m / 2}), Color4B::WHITE, 0));
            EXPECT_FALSE(near(at(screen, OverlayFixture::centreOf(f.tools->getPanel())), Color4B::WHITE, 8));
            if (state.open == Open::Nothing) {
                closed = screen;
                continue;
            }
            // The open popup is drawn where its box is; left of the panel nothing else changed.
            engine::Node* popup = state.open == Open::Tools ? f.tools->getToolsPopup() : f.tools->getPalettePopup();
            const engine::Rect box = worldBox(popup);
            EXPECT_GT(changedShare(closed, screen, box), 0.5);
            const engine::Rect panel = worldBox(f.tools->getPanel());
            EXPECT_EQ(changedShare(closed, screen, {0, 0, box.getMinX() - 1, float(size.h)}), 0.0);
            EXPECT_EQ(changedShare(closed, screen, {box.getMinX(), 0, panel.getMinX() - box.getMinX(), box.getMinY() - 1}), 0.0);
            if (state.open == Open::Palette) {
                for (int p : {0, 24, 48}) {
                    const engine::Color3B c = ColorManager::getColor(p);
                    EXPECT_TRUE(near(at(screen, f.swatch(p)), Color4B(c, 255), 6))
                        << "swatch " << p << " " << testing_support::colorToString(at(screen, f.swatch(p)));
                }
            }
        }
    }
}

// The pattern and shine atlases (50 MB in the GL) are read only while one of their images may show
// and dropped again once none does; what stays on screen keeps its looks and every touch works.
TEST(ToolsLayerLooks, PatternAndShineAtlasesAreReadOnlyWhileNeededAndTheToolsStillWork) {
    const std::string art = artDir();
    if (art.empty()) GTEST_SKIP() << "no built overlay art";
    OverlayFixture f(1920, 1080, art);
    ASSERT_TRUE(f.ok());
    auto loaded = [] {   // the pattern and shine atlases (the popups' cards have atlases of their own)
        int n = 0;
        for (const char* atlas : overlay_frames::onDemandAtlases())
            n += atlas != std::string(overlay_frames::kToolsPopupAtlas) &&
                 atlas != std::string(overlay_frames::kPalettePopupAtlas) && overlay_frames::isAtlasLoaded(atlas);
        return n;
    };
    EXPECT_EQ(loaded(), 0) << "the page opens with none";

    // The tools popup: its pattern and shine tools show their images, on small textures of their own.
    f.tap(f.bigButton(ToolsLayer::kToolsButtonName));
    f.harness.advance(0.4f);
    EXPECT_EQ(loaded(), 0);
    for (int tool : {5, 6}) {
        engine::Sprite* image = f.tools->getPopupToolView(tool)->getSwapper()->getSprite();
        ASSERT_NE(image, nullptr) << tool;
        EXPECT_LE(image->getTexture()->getPixelsWide(), overlay_layout::kToolFrameW + 2) << tool;
    }
    f.tap(f.tool(6));
    f.harness.advance(0.6f);
    EXPECT_EQ(f.tools->getCurrentTool(), 6);
    EXPECT_EQ(loaded(), 0) << "the chosen pattern's icon and button image do not keep theirs";
    ASSERT_NE(f.tools->getIconToolView(6)->getSwapper()->getSprite(), nullptr);

    // The palette popup for the pattern: its swatches have small frames of their own, so no
    // atlas of theirs stays while it is open; a tap on one still chooses it, and the tools atlas
    // that gives the new icon goes as soon as the finger is up. Twice over.
    for (int position : {10, 3}) {
        f.tap(f.bigButton(ToolsLayer::kPaletteButtonName));
        f.harness.advance(0.4f);
        ASSERT_EQ(f.tools->getSwatches().size(), size_t(ColorManager::kPositions));
        EXPECT_EQ(loaded(), 0) << "the open palette holds none";
        f.tap(f.swatch(position));
        EXPECT_EQ(f.tools->getToolPosition(6), position);
        EXPECT_EQ(loaded(), 0) << "the finger is up: " << position;
        f.harness.advance(0.6f);
        EXPECT_EQ(loaded(), 0) << position;
        EXPECT_TRUE(f.tools->getSwatches().empty());
        EXPECT_EQ(f.tools->getIconToolView(6)->getPalettePosition(), position);
    }
    EXPECT_EQ(f.tools->getCurrentPatternFileName(), ColorManager::getPatternNameForDrawing(3, 6));
}

namespace {

using testing_support::drawnFrame;

// The sprite draws exactly the pixels of the atlas frame of that name (both unscaled); reads the
// frame's atlas when it is not loaded.
testing::AssertionResult showsFrame(engine::Sprite* sprite, const std::string& name) {
    if (!sprite || !sprite->getSpriteFrame()) return testing::AssertionFailure() << "no frame, for " << name;
    engine::SpriteFrame* atlasFrame = overlay_frames::frame(name);
    if (!atlasFrame) return testing::AssertionFailure() << "no atlas frame " << name;
    const engine::Image a = drawnFrame(sprite->getSpriteFrame()), b = drawnFrame(atlasFrame);
    if (a.isEmpty() || a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() ||
        !std::equal(a.getData(), a.getData() + a.getDataLen(), b.getData()))
        return testing::AssertionFailure() << "the sprite does not draw " << name;
    return testing::AssertionSuccess();
}

size_t linesWith(const testing_support::LogCapture& log, const std::string& fragment) {
    const std::vector<std::string> lines = log.lines();
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

}  // namespace

// The open pattern or shine palette holds only small frames: its 49 swatches and the palette
// button's 49 images; a finger on a swatch reads only that colour's small tools atlas, each colour
// it slides across (and back to) once, and lets them all go when it is lifted. Every image shows
// the chosen position's art.
TEST(ToolsLayerLooks, AnOpenImagePaletteHoldsSmallFramesAndAChoiceReadsOnlyItsColoursToolsAtlasWhileTheFingerIsDown) {
    const std::string art = artDir();
    if (art.empty()) GTEST_SKIP() << "no built overlay art";
    OverlayFixture f(1920, 1080, art);
    ASSERT_TRUE(f.ok());
    const struct { int tool; const char* uiAtlas; int first; } tools[] = {
        {ColorManager::kPatternTool, overlay_frames::kPatternsUiAtlas, 20},
        {ColorManager::kShineTool, overlay_frames::kShinesUiAtlas, 46},
    };
    auto imageAtlasesLoaded = [] {   // the swatches' and the tools' atlases of both kinds
        int n = 0;
        for (const char* atlas : overlay_frames::onDemandAtlases())
            n += atlas != std::string(overlay_frames::kToolsPopupAtlas) &&
                 atlas != std::string(overlay_frames::kPalettePopupAtlas) && overlay_frames::isAtlasLoaded(atlas);
        return n;
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(testing::Message() << "tool " << t.tool);
        f.tap(f.bigButton(ToolsLayer::kToolsButtonName));
        f.harness.advance(0.4f);
        f.tap(f.tool(t.tool));
        f.harness.advance(0.6f);
        ASSERT_EQ(f.tools->getCurrentTool(), t.tool);
        f.tap(f.bigButton(ToolsLayer::kPaletteButtonName));
        f.harness.advance(0.4f);
        ASSERT_EQ(f.tools->getSwatches().size(), size_t(ColorManager::kPositions));
        EXPECT_EQ(imageAtlasesLoaded(), 0) << "open, the palette holds no atlas of its images";
        // The swatches share one small texture: little more than their 49 cells with a border.
        const auto* first = dynamic_cast<const engine::Sprite*>(f.tools->getSwatches()[0].get());
        ASSERT_TRUE(first && first->getTexture());
        const engine::Texture2D* shared = first->getTexture();
        constexpr int kCell = overlay_layout::kSwatchFrame + 2;
        EXPECT_LE(shared->getPixelsWide() * shared->getPixelsHigh(), ColorManager::kPositions * kCell * kCell * 5 / 4);
        for (const auto& swatch : f.tools->getSwatches()) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(swatch.get());
            ASSERT_TRUE(sprite);
            EXPECT_EQ(sprite->getTexture(), shared) << swatch->getTag();
            EXPECT_TRUE(overlay_frames::isOwnFrameKept(ColorManager::getButtonPatternName(swatch->getTag(), t.tool)));
        }

        // Down on one swatch, sliding on across two more and back to the first, up on the last.
        f.log.clear();
        const int last = t.first + 2;
        auto atlasOf = [&](int position) {
            const char* atlas = overlay_frames::onDemandAtlasOf(ColorManager::getToolPatternName(position, t.tool));
            return std::string(atlas ? atlas : "(none)");
        };
        f.tools->touchBegan(f.swatch(t.first));
        EXPECT_TRUE(overlay_frames::isAtlasLoaded(atlasOf(t.first).c_str())) << "held while the finger is down";
        EXPECT_EQ(imageAtlasesLoaded(), 1) << "a choice reads only its colour's atlas";
        f.tools->touchMoved(f.swatch(t.first + 1));
        f.tools->touchMoved(f.swatch(t.first));
        f.tools->touchMoved(f.swatch(last));
        EXPECT_EQ(imageAtlasesLoaded(), 3) << "the colours passed, held while the finger is down";
        EXPECT_EQ(f.tools->getToolPosition(t.tool), last);
        f.tools->touchEnded(f.swatch(last));
        for (int p = t.first; p <= last; ++p)
            EXPECT_EQ(linesWith(f.log, "atlas " + atlasOf(p) + " loaded"), 1u) << "read once for the whole slide: " << p;
        const std::vector<std::string> lines = f.log.lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
                      return l.find("ToolsLayer: atlas ") != std::string::npos && l.find(" loaded") != std::string::npos;
                  }), 3) << "no other atlas is read";
        EXPECT_FALSE(f.log.contains(std::string("atlas ") + t.uiAtlas + " loaded")) << "the button's images were kept";
        EXPECT_EQ(imageAtlasesLoaded(), 0) << "the finger is up";

        // The pixels: the swatches' (still there while the popup closes), the new icon's, the
        // tools popup's image and the palette button's, each against its atlas frame.
        for (int p : {0, 24, 48, last}) {
            auto* swatch = dynamic_cast<engine::Sprite*>(f.tools->getSwatches()[size_t(p)].get());
            EXPECT_TRUE(showsFrame(swatch, ColorManager::getPalettePatternName(p, t.tool))) << p;
        }
        EXPECT_TRUE(showsFrame(f.tools->getIconToolView(t.tool)->getSwapper()->getSprite(),
                               ColorManager::getIconPatternName(last, t.tool)));
        EXPECT_TRUE(showsFrame(f.tools->getPopupToolView(t.tool)->getSwapper()->getSprite(),
                               ColorManager::getToolPatternName(last, t.tool)));
        EXPECT_TRUE(showsFrame(f.tools->getPaletteView()->getSwapper()->getSprite(),
                               ColorManager::getButtonPatternName(last, t.tool)));

        f.harness.advance(0.6f);   // closed: the swatches, the kept images and the atlases the checks read go
        EXPECT_TRUE(f.tools->getSwatches().empty());
        EXPECT_FALSE(overlay_frames::isOwnFrameKept(ColorManager::getButtonPatternName(last, t.tool)));
        EXPECT_EQ(imageAtlasesLoaded(), 0);
    }
}

// Every frame the overlay asks for is in the atlas its name sends it to (the overlay's own atlas
// for the names of no on-demand one): read alone, that atlas has it.
TEST(ToolsLayerLooks, EveryOverlayFrameIsInTheAtlasItsNameMapsTo) {
    const std::string art = artDir();
    if (art.empty()) GTEST_SKIP() << "no built overlay art";
    OverlayFixture f(320, 320, art);
    ASSERT_TRUE(f.ok());
    overlay_frames::releaseOnDemandAtlases();
    std::ifstream list(std::string(ZANZO_TEST_SOURCE_DIR) + "/../assets/required-frames.txt");
    ASSERT_TRUE(list) << "assets/required-frames.txt";
    std::map<std::string, std::vector<std::string>> byAtlas;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        const char* atlas = overlay_frames::onDemandAtlasOf(line);
        byAtlas[atlas ? atlas : overlay_frames::kOverlayAtlas].push_back(line);
    }
    EXPECT_EQ(byAtlas.size(), overlay_frames::onDemandAtlases().size() + 1) << "each atlas holds some of the frames";
    auto& cache = engine::SpriteFrameCache::getInstance();
    for (const auto& [atlas, names] : byAtlas) {
        if (atlas != overlay_frames::kOverlayAtlas) {
            ASSERT_FALSE(cache.isSpriteFramesWithFileLoaded(atlas)) << atlas;
            ASSERT_TRUE(cache.addSpriteFramesWithFile(atlas)) << atlas;
        }
        for (const std::string& name : names) {
            const engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
            EXPECT_TRUE(frame && frame->getTexture() == engine::TextureCache::getInstance().getTextureForKey(
                                                             atlas.substr(0, atlas.size() - 6) + ".png"))
                << name << " in " << atlas;
        }
        if (atlas != overlay_frames::kOverlayAtlas) overlay_frames::releaseOnDemandAtlases();
    }
}

// The popups' cards (the overlay's largest frames, an atlas for each popup) are read when their
// popup opens and let go once it has closed; open again, each popup shows the same pixels.
TEST(ToolsLayerLooks, APopupsAtlasIsLoadedOnlyWhileThePopupIsOpen) {
    const std::string art = artDir();
    if (art.empty()) GTEST_SKIP() << "no built overlay art";
    OverlayFixture f(1920, 1080, art, [](engine::Layer* page) {
        page->addChild(engine::LayerColor::create(Color4B::WHITE, 1920, 1080), -1);
    });
    ASSERT_TRUE(f.ok());
    using overlay_frames::isAtlasLoaded;
    f.harness.advance(0.1f);
    EXPECT_FALSE(isAtlasLoaded(overlay_frames::kToolsPopupAtlas)) << "the page opens without them";
    EXPECT_FALSE(isAtlasLoaded(overlay_frames::kPalettePopupAtlas));
    const engine::Image closed = f.harness.readScreen();

    auto card = [](engine::Node* node) { return dynamic_cast<engine::Sprite*>(node); };
    engine::Sprite* front = card(f.tools->getToolsPopup()->getChildByTag(ToolsLayer::kToolsPopupDecorationTag));
    ASSERT_NE(front, nullptr);
    const struct {
        const char* button;
        engine::Node* popup;
        const char* atlas;
        const char* otherAtlas;
        std::vector<std::pair<engine::Sprite*, const char*>> cards;
    } popupsOf[] = {
        {ToolsLayer::kToolsButtonName, f.tools->getToolsPopup(), overlay_frames::kToolsPopupAtlas,
         overlay_frames::kPalettePopupAtlas,
         {{card(f.tools->getToolsPopup()), overlay_frames::kToolsPopup}, {front, overlay_frames::kToolsPopupFront}}},
        {ToolsLayer::kPaletteButtonName, f.tools->getPalettePopup(), overlay_frames::kPalettePopupAtlas,
         overlay_frames::kToolsPopupAtlas, {{card(f.tools->getPalettePopup()), overlay_frames::kPalettePopup}}},
    };
    std::vector<engine::Image> firstLooks;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < std::size(popupsOf); ++i) {
            const auto& p = popupsOf[i];
            SCOPED_TRACE(testing::Message() << p.button << ", round " << round);
            const engine::Size size = p.popup->getContentSize();
            f.tap(f.bigButton(p.button));
            f.harness.advance(0.4f);
            EXPECT_TRUE(isAtlasLoaded(p.atlas));
            EXPECT_FALSE(isAtlasLoaded(p.otherAtlas)) << "only the open popup's";
            for (const auto& [sprite, frameName] : p.cards) {
                ASSERT_NE(sprite->getTexture(), nullptr);
                EXPECT_EQ(sprite->getSpriteFrame(), overlay_frames::frame(frameName));
            }
            EXPECT_EQ(p.popup->getContentSize(), size) << "the card's size does not change with its frame";
            const engine::Image open = f.harness.readScreen();
            EXPECT_GT(changedShare(closed, open, worldBox(p.popup)), 0.5);
            if (round == 0) {
                firstLooks.push_back(open);
            } else {
                EXPECT_TRUE(open.getData() && firstLooks[i].getData() &&
                            std::equal(open.getData(), open.getData() + open.getDataLen(), firstLooks[i].getData()))
                    << "opened again, the popup looks the same";
            }
            f.tap(f.bigButton(p.button));   // closes it
            f.harness.advance(0.1f);
            EXPECT_TRUE(isAtlasLoaded(p.atlas)) << "kept while it closes";
            f.harness.advance(0.5f);
            EXPECT_FALSE(isAtlasLoaded(p.atlas)) << "let go once it has closed";
            for (const auto& card : p.cards) EXPECT_EQ(card.first->getTexture(), nullptr);
            EXPECT_EQ(p.popup->getContentSize(), size);
            const engine::Image after = f.harness.readScreen();
            EXPECT_EQ(changedShare(closed, after, {0, 0, 1920, 1080}), 0.0) << "closed, nothing of it shows";
        }
    }
}
