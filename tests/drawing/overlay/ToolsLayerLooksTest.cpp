// What the overlay draws, at the usual screen shapes with each popup open: the panel stands clear
// of the screen's edges, the popups open to its left, the swatches show their colours. Each frame
// is saved as a PNG in the test output folder for review. The art of the built asset tree is used
// when it is there (or from $ZANZO_OVERLAY_ART), else the plain stand-ins.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "drawing/colors/ColorManager.h"
#include "drawing/overlay/OverlayFrames.h"
#include "drawing/overlay/OverlayLayout.h"
#include "drawing/overlay/ToolsLayer.h"
#include "drawing/views/SpriteSwapper.h"
#include "drawing/views/ToolsView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "tests/drawing/overlay/OverlayFixture.h"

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

enum class Open { Nothing, Tools, Palette, Patterns };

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
        {Open::Nothing, "closed"}, {Open::Tools, "tools"}, {Open::Palette, "palette"}, {Open::Patterns, "patterns"}};
    for (const auto& size : sizes) {
        engine::Image closed;
        for (const auto& state : states) {
            SCOPED_TRACE(testing::Message() << size.w << "x" << size.h << " " << state.name);
            OverlayFixture f(size.w, size.h, art, [&](engine::Layer* page) {
                page->addChild(engine::LayerColor::create(Color4B::WHITE, float(size.w), float(size.h)), -1);
            });
            ASSERT_TRUE(f.ok());
            if (state.open == Open::Patterns) f.tools->selectTool(6, false);
            if (state.open == Open::Tools) f.tap(f.bigButton(ToolsLayer::kToolsButtonName));
            if (state.open == Open::Palette || state.open == Open::Patterns) {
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
        for (const char* atlas : overlay_frames::kOnDemandAtlases)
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

    // The palette popup for the pattern: its swatches need the atlas while it is open, and a tap
    // on one still chooses it; once it has closed the atlases go again. Twice over.
    for (int position : {10, 3}) {
        f.tap(f.bigButton(ToolsLayer::kPaletteButtonName));
        f.harness.advance(0.4f);
        ASSERT_EQ(f.tools->getSwatches().size(), size_t(ColorManager::kPositions));
        EXPECT_TRUE(overlay_frames::isAtlasLoaded("drawing/patterns-ui.plist"));
        f.tap(f.swatch(position));
        EXPECT_EQ(f.tools->getToolPosition(6), position);
        f.harness.advance(0.6f);
        EXPECT_EQ(loaded(), 0) << position;
        EXPECT_TRUE(f.tools->getSwatches().empty());
        EXPECT_EQ(f.tools->getIconToolView(6)->getPalettePosition(), position);
    }
    EXPECT_EQ(f.tools->getCurrentPatternFileName(), ColorManager::getPatternNameForDrawing(3, 6));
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
