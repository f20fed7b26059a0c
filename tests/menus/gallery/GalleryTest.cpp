// The picture chooser: the gap and the strip's bounds, the slots, the pan and the saved icon on
// entering, the fling's bounds, a drag that ends on a slot, the background tint, and a picture's
// trip, during which the chooser holds no previews.
#include "menus/gallery/Gallery.h"

#include <gtest/gtest.h>

#include <cmath>

#include "drawing/catalogue/ImageFileManager.h"
#include "drawing/catalogue/LevelManager.h"
#include "drawing/scene/DrawScene.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

using engine::Vec2;

TEST(GalleryArithmetic, GapHeuristic) {
    struct Case {
        float a, b, width, gap;
    };
    const Case cases[] = {
        {100, 10, 1050, 10},   // 9 slots leave 60: 10 + 60 lies within (30, 80) at once
        {100, 10, 1000, 22},   // 9 slots leave 10: the first step above 30 is e = 12
        {100, 10, 1060, 10},   // 9 slots leave 70: already 80 at e = 0, never inside; b
        {100, 0, 50, 0},       // no slot fits: 50 left over lies inside at e = 0
        {385, 42.35f, 1920, 42.35f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Gallery::calculateHorizontalSpace(c.a, c.b, c.width), c.gap, 1e-3) << c.a << " " << c.b << " " << c.width;
}

TEST(GalleryArithmetic, StripBoundsLeaveTheGapAtBothEnds) {
    struct Case {
        bool wide;
        float extra;   // beyond the gap, at each end
    };
    const float P = 1200, g = 20, W = 800, H = 400;
    const float lastX = W / 2 + 8 * P;
    for (const Case c : {Case{false, 0}, Case{true, 0.05f * H}}) {
        const Gallery::Bounds b = Gallery::stripBounds(P, g, lastX, W, H, c.wide);
        // The first page (centred at W/2 in the container) starts g (+ extra) from the left edge at
        // maximum x; the last page ends g (+ extra) from the right edge at minimum x.
        EXPECT_FLOAT_EQ(b.maximumX + W / 2 - P / 2, g + c.extra) << c.wide;
        EXPECT_FLOAT_EQ(W - (b.minimumX + lastX + P / 2), g + c.extra) << c.wide;
    }
}

TEST(GalleryArithmetic, PaletteFollowsThePackAndFallsBackToTheFirstColour) {
    EXPECT_EQ(Gallery::paletteColour(0), (engine::Color3B{150, 118, 217}));
    EXPECT_EQ(Gallery::paletteColour(4), (engine::Color3B{234, 220, 49}));
    EXPECT_EQ(Gallery::paletteColour(8), (engine::Color3B{131, 211, 50}));
    EXPECT_EQ(Gallery::paletteColour(10), Gallery::paletteColour(0));
    EXPECT_EQ(Gallery::paletteColour(-1), Gallery::paletteColour(0));
}

class GalleryTest : public MenuTest {
protected:
    GalleryTest() : MenuTest(800, 600) {}

    // The chooser over a plain root scene, entered and settled.
    Gallery* openChooser() {
        h.run(engine::Scene::create());
        engine::Scene* scene = Gallery::getInstance();
        if (!scene) return nullptr;
        engine::Director::getInstance()->pushScene(scene);
        h.advance(2.2f);
        return Gallery::getGalleryInstance();
    }
    static float pageLeft(const Gallery* g, const engine::Layer* page) {
        return g->getContainer()->convertToWorldSpace(page->getPosition()).x - g->getPageWidth() / 2;
    }
    const engine::Layer* pageOfPack(const Gallery* g, int pack) {
        for (const auto& page : g->getPages())
            if (page->getTag() == pack) return page.get();
        return nullptr;
    }
};

TEST_F(GalleryTest, BuiltAtLaunchItHoldsNoArtUntilItEnters) {
    h.run(engine::Scene::create());
    Gallery::getInstance();
    Gallery* g = Gallery::getGalleryInstance();
    ASSERT_NE(g, nullptr);
    h.step();
    EXPECT_FALSE(g->hasArt());
    for (int pack : LevelManager::getInstance()->_packsOrder)
        for (int p = 0; p < Gallery::kSlotsPerPage; ++p)
            EXPECT_EQ(g->getSlot(pack, p)->getChildByTag(Gallery::kPreviewTag), nullptr) << pack << " " << p;
    for (const char* atlas : {"gallery_icons1.png", "gallery_icons2.png", "gallery_icons3.png", "gallery_pattern.png"})
        EXPECT_EQ(engine::TextureCache::getInstance().getTextureForKey(atlas), nullptr) << atlas;
    // The slots were measured with the art: each card is its preview's size once it enters.
    engine::Director::getInstance()->pushScene(Gallery::getInstance());
    h.step(2);
    ASSERT_TRUE(g->hasArt());
    const engine::Node* preview = g->getSlot(0, 0)->getChildByTag(Gallery::kPreviewTag);
    ASSERT_NE(preview, nullptr);
    const engine::Node* card = nullptr;
    for (engine::Node* child : g->getSlot(0, 0)->getChildren())
        if (child->getLocalZOrder() == -1000) card = child;
    ASSERT_NE(card, nullptr);
    EXPECT_NEAR(card->getContentSize().width, preview->getContentSize().width, 1e-3);
    EXPECT_NEAR(card->getContentSize().height, preview->getContentSize().height, 1e-3);
}

TEST_F(GalleryTest, EveryPackHasSixteenSlotsOfCardFrameAndPreview) {
    LevelManager::setCurrentPack(0);
    Gallery* g = openChooser();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->getPages().size(), LevelManager::getInstance()->_packsOrder.size());
    for (int pack : LevelManager::getInstance()->_packsOrder) {
        for (int p = 0; p < Gallery::kSlotsPerPage; ++p) {
            engine::Sprite* slot = g->getSlot(pack, p);
            ASSERT_NE(slot, nullptr) << pack << " " << p;
            EXPECT_EQ(slot->getTag(), p);
            EXPECT_EQ(slot->getParent()->getTag(), pack);
            EXPECT_NE(slot->getChildByTag(Gallery::kPreviewTag), nullptr) << pack << " " << p;
            EXPECT_EQ(slot->getChildByTag(Gallery::kSavedIconTag), nullptr) << "never saved";
        }
    }
    // Two rows of eight, the rows centred on 0.48 H.
    const engine::Sprite *first = g->getSlot(0, 0), *below = g->getSlot(0, 8), *last = g->getSlot(0, 7);
    const float fw = first->getContentSize().width;
    EXPECT_NEAR(first->getPositionX(), below->getPositionX(), 1e-3);
    EXPECT_NEAR(first->getPositionY() - below->getPositionY(), 1.11f * fw, 1e-2);
    EXPECT_NEAR((first->getPositionY() + below->getPositionY()) / 2, 0.48f * 600, 1e-2);
    EXPECT_NEAR(last->getPositionX() - first->getPositionX(), 7 * (fw + g->getGap()), 1e-2);
}

TEST_F(GalleryTest, EnteringPansToTheCurrentPackAndTheFirstPackToTheMaximum) {
    LevelManager::setCurrentPack(3);   // the fifth page
    Gallery* g = openChooser();
    ASSERT_NE(g, nullptr);
    // The page's left edge ends 3g from the screen's left edge: the previous page peeks in.
    EXPECT_NEAR(pageLeft(g, pageOfPack(g, 3)), 3 * g->getGap(), 0.5);

    engine::Director::getInstance()->popScene();
    h.step(2);
    LevelManager::setCurrentPack(0);
    engine::Director::getInstance()->pushScene(Gallery::getInstance());
    h.step();
    // The pan starts with the page's right edge at the screen's right edge.
    EXPECT_NEAR(pageLeft(g, pageOfPack(g, 0)) + g->getPageWidth(), 800, 0.5);
    h.advance(2.2f);
    EXPECT_NEAR(g->getContainer()->getPositionX(), g->getMaximumX(), 0.5);
    EXPECT_NEAR(pageLeft(g, pageOfPack(g, 0)), g->getGap(), 0.5);
}

TEST_F(GalleryTest, FlingsStopAtTheBoundsAfterOvershooting) {
    LevelManager::setCurrentPack(0);
    Gallery* g = openChooser();
    ASSERT_NE(g, nullptr);
    // A fast fling to the right (towards the first page, already at the maximum) overshoots and
    // comes back to the maximum; a long fling to the left ends at the minimum.
    drag({200, 300}, {700, 300}, 4);
    h.advance(0.3f);
    EXPECT_GT(g->getContainer()->getPositionX(), g->getMaximumX() + 1) << "back-out overshoot";
    h.advance(1.0f);
    EXPECT_NEAR(g->getContainer()->getPositionX(), g->getMaximumX(), 0.5);
    for (int i = 0; i < 12; ++i) {
        drag({750, 300}, {50, 300}, 3);
        h.step();
    }
    h.advance(1.2f);
    EXPECT_NEAR(g->getContainer()->getPositionX(), g->getMinimumX(), 0.5);
}

TEST_F(GalleryTest, ADragThatEndsOnASlotOpensNothing) {
    LevelManager::setCurrentPack(0);
    Gallery* g = openChooser();
    ASSERT_NE(g, nullptr);
    engine::Scene* chooser = running();
    const Vec2 slot = worldCentre(g->getSlot(0, 1));
    // Away and back: the finger ends where it came down, on the slot, but it was a drag.
    h.touchDown(slot);
    h.touchMove({slot.x + 100, slot.y});
    h.touchMove(slot);
    h.touchUp(slot);
    h.step(2);
    EXPECT_EQ(running(), chooser);
    EXPECT_EQ(timesPlayed("click"), 0);
}

TEST_F(GalleryTest, ATapOpensThePictureAtScaleOneAndSavingRefreshesOnlyThatIcon) {
    LevelManager::setCurrentPack(0);
    Gallery* g = openChooser();
    ASSERT_NE(g, nullptr);
    engine::Scene* chooser = running();
    h.tap(worldCentre(g->getSlot(0, 2)));
    h.step(2);
    auto* page = runningLayer<DrawScene>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(LevelManager::getCurrentPack(), 0);
    EXPECT_EQ(LevelManager::getCurrentLevel(), 2);
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 1.0f);
    EXPECT_EQ(timesPlayed("click"), 1);

    // Scrolled a little while away: saving comes back to the strip where it was.
    g->getContainer()->setPositionX(g->getMaximumX() - 40);
    page->saveButtonPressed();
    h.step(2);
    ASSERT_EQ(running(), chooser);
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), menusFactor);
    EXPECT_FALSE(LevelManager::lastSavedImageExist());
    h.advance(0.5f);
    EXPECT_NEAR(g->getContainer()->getPositionX(), g->getMaximumX() - 40, 1e-3) << "no pan after a save";
    const engine::Sprite* icon = dynamic_cast<engine::Sprite*>(g->getSlot(0, 2)->getChildByTag(Gallery::kSavedIconTag));
    ASSERT_NE(icon, nullptr);
    const engine::Node* preview = g->getSlot(0, 2)->getChildByTag(Gallery::kPreviewTag);
    EXPECT_NEAR(icon->getBoundingBox().size.height, preview->getContentSize().height, 0.5);
    EXPECT_EQ(icon->getLocalZOrder(), -10);
    EXPECT_FALSE(preview->isVisible()) << "the coloured preview would hide the child's colouring";
    for (int p = 0; p < Gallery::kSlotsPerPage; ++p) {
        if (p == 2) continue;
        EXPECT_EQ(g->getSlot(0, p)->getChildByTag(Gallery::kSavedIconTag), nullptr) << p;
        EXPECT_TRUE(g->getSlot(0, p)->getChildByTag(Gallery::kPreviewTag)->isVisible()) << p;
    }

    // A second save of the same picture replaces the icon: still one, and the new file's texture.
    h.tap(worldCentre(g->getSlot(0, 2)));
    h.step(2);
    page = runningLayer<DrawScene>();
    ASSERT_NE(page, nullptr);
    page->saveButtonPressed();
    h.step(2);
    int icons = 0;
    for (engine::Node* child : g->getSlot(0, 2)->getChildren()) icons += child->getTag() == Gallery::kSavedIconTag;
    EXPECT_EQ(icons, 1);
    // A new chooser reads the saved icon from the file.
    Gallery::destroyInstance();
    engine::Director::getInstance()->popScene();
    h.step(2);
    ASSERT_NE(Gallery::getInstance(), nullptr);
    Gallery* fresh = Gallery::getGalleryInstance();
    EXPECT_FALSE(fresh->hasArt());   // made on entering
    engine::Director::getInstance()->pushScene(Gallery::getInstance());
    h.step(2);
    ASSERT_TRUE(fresh->hasArt());
    EXPECT_NE(fresh->getSlot(0, 2)->getChildByTag(Gallery::kSavedIconTag), nullptr);
    EXPECT_FALSE(fresh->getSlot(0, 2)->getChildByTag(Gallery::kPreviewTag)->isVisible());
}

TEST_F(GalleryTest, UnderAPictureItHoldsNoPreviewsAndComesBackWhereItWasWithEverySavedIcon) {
    LevelManager::setCurrentPack(3);
    Gallery* g = openChooser();
    ASSERT_NE(g, nullptr);
    engine::Scene* chooser = running();
    auto& textures = engine::TextureCache::getInstance();
    // An earlier drawing of the pack, saved on an earlier visit.
    h.tap(worldCentre(g->getSlot(3, 1)));
    h.step(2);
    ASSERT_NE(runningLayer<DrawScene>(), nullptr);
    runningLayer<DrawScene>()->saveButtonPressed();
    h.advance(0.5f);
    ASSERT_EQ(running(), chooser);
    ASSERT_NE(g->getSlot(3, 1)->getChildByTag(Gallery::kSavedIconTag), nullptr);
    const float scroll = g->getContainer()->getPositionX();
    const int background = g->getBackground()->getTag();
    const size_t tiles = g->getPatternLayer()->getChildren().size();
    ASSERT_GT(tiles, 0u);

    h.tap(worldCentre(g->getSlot(3, 5)));
    h.step(2);
    auto* page = runningLayer<DrawScene>();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(g->hasArt());
    for (int pack : LevelManager::getInstance()->_packsOrder) {
        for (int p = 0; p < Gallery::kSlotsPerPage; ++p) {
            EXPECT_EQ(g->getSlot(pack, p)->getChildByTag(Gallery::kPreviewTag), nullptr) << pack << " " << p;
            EXPECT_EQ(g->getSlot(pack, p)->getChildByTag(Gallery::kSavedIconTag), nullptr) << pack << " " << p;
        }
    }
    EXPECT_TRUE(g->getPatternLayer()->getChildren().empty());
    for (const char* atlas : {"gallery_icons1.png", "gallery_icons2.png", "gallery_icons3.png", "gallery_pattern.png"})
        EXPECT_EQ(textures.getTextureForKey(atlas), nullptr) << atlas << " left the cache";

    page->saveButtonPressed();
    h.step();
    ASSERT_EQ(running(), chooser);
    EXPECT_TRUE(g->hasArt());
    EXPECT_NEAR(g->getContainer()->getPositionX(), scroll, 1e-3) << "no pan after a save";
    EXPECT_EQ(g->getBackground()->getTag(), background);
    EXPECT_EQ(g->getPatternLayer()->getChildren().size(), tiles);
    for (int pack : LevelManager::getInstance()->_packsOrder) {
        for (int p = 0; p < Gallery::kSlotsPerPage; ++p) {
            const bool saved = pack == 3 && (p == 1 || p == 5);
            const engine::Sprite* slot = g->getSlot(pack, p);
            const auto* preview = dynamic_cast<const engine::Sprite*>(slot->getChildByTag(Gallery::kPreviewTag));
            ASSERT_NE(preview, nullptr) << pack << " " << p;
            EXPECT_NE(preview->getTexture(), nullptr);
            EXPECT_EQ(preview->isVisible(), !saved) << pack << " " << p;
            EXPECT_EQ(slot->getChildByTag(Gallery::kSavedIconTag) != nullptr, saved) << pack << " " << p;
        }
    }
    EXPECT_NE(textures.getTextureForKey("gallery_icons1.png"), nullptr);
    // And it takes taps again: the strip is where it was, so the same slot opens the same picture.
    h.advance(0.5f);
    h.tap(worldCentre(g->getSlot(3, 5)));
    h.step(2);
    EXPECT_NE(runningLayer<DrawScene>(), nullptr);
    EXPECT_EQ(LevelManager::getCurrentLevel(), 5);
}

TEST_F(GalleryTest, APictureThatCannotBeOpenedLeavesTheChooserAsItWas) {
    LevelManager::setCurrentPack(0);
    Gallery* g = openChooser();
    ASSERT_NE(g, nullptr);
    engine::Scene* chooser = running();
    engine::Sprite* slot = g->getSlot(0, 3);
    slot->setTag(99);   // a picture the pack does not have
    EXPECT_FALSE(g->openSlot(slot));
    h.step(2);
    EXPECT_EQ(running(), chooser);
    EXPECT_TRUE(g->hasArt());
    EXPECT_NE(g->getSlot(0, 4)->getChildByTag(Gallery::kPreviewTag), nullptr);
    EXPECT_FALSE(g->getPatternLayer()->getChildren().empty());
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), menusFactor);
    EXPECT_TRUE(g->isControlsEnabled());
    slot->setTag(3);
}

TEST_F(GalleryTest, TheTintChangesOnlyWhenAnotherPageBecomesTheNearest) {
    LevelManager::setCurrentPack(0);
    Gallery* g = openChooser();
    ASSERT_NE(g, nullptr);
    engine::LayerColor* bg = g->getBackground();
    EXPECT_EQ(bg->getTag(), 0);
    EXPECT_EQ(bg->getColor(), Gallery::paletteColour(0));
    const float P = g->getPageWidth();
    // Still nearest to the first page: no tint starts.
    g->getContainer()->setPositionX(-0.4f * P);
    h.step();
    EXPECT_EQ(bg->getActionByTag(Gallery::kTintActionTag), nullptr);
    EXPECT_EQ(bg->getTag(), 0);
    // The second page (dinosaurs, pack 8) is nearer now: a half-second tint to its colour.
    g->getContainer()->setPositionX(-0.6f * P);
    h.step();
    EXPECT_EQ(bg->getTag(), 8);
    EXPECT_NE(bg->getActionByTag(Gallery::kTintActionTag), nullptr);
    h.advance(0.6f);
    EXPECT_EQ(bg->getColor(), Gallery::paletteColour(8));
    EXPECT_EQ(bg->getActionByTag(Gallery::kTintActionTag), nullptr);
}

TEST_F(GalleryTest, TheBackButtonPopsToTheMenuUnder) {
    LevelManager::setCurrentPack(0);
    Gallery* g = openChooser();
    ASSERT_NE(g, nullptr);
    engine::Scene* chooser = running();
    h.tap(worldCentre(g->getBackButton()));
    h.step(2);
    EXPECT_NE(running(), chooser);
    EXPECT_FALSE(g->isControlsEnabled());
    EXPECT_EQ(timesPlayed("click"), 1);
}

class GalleryOnAWideScreen : public MenuTest {
protected:
    GalleryOnAWideScreen() : MenuTest(800, 400) {}
};

TEST_F(GalleryOnAWideScreen, StripBoundsAndBackButtonMakeRoomForTheScreenCorners) {
    LevelManager::setCurrentPack(0);
    h.run(engine::Scene::create());
    engine::Director::getInstance()->pushScene(Gallery::getInstance());
    h.advance(2.2f);
    Gallery* g = Gallery::getGalleryInstance();
    ASSERT_NE(g, nullptr);
    const float P = g->getPageWidth(), W = 800, H = 400;
    EXPECT_NEAR(g->getMaximumX(), (P - W) / 2 + g->getGap() + 0.05f * H, 1e-3);
    const float lastX = g->getVisiblePages().back()->getPositionX();
    EXPECT_NEAR(g->getMinimumX(), W / 2 - lastX - (P - W) / 2 - g->getGap() - 0.05f * H, 1e-3);
    EXPECT_NEAR(g->getBackButton()->getPositionX(), 2 * 0.01f * H + 0.09f * H, 1e-3);
    EXPECT_NEAR(g->getBackButton()->getPositionY(), H - 2 * 0.01f * H, 1e-3);
}

}  // namespace
