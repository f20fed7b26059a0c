// The main menu: the carousel's arithmetic (wrapping, item looks, snapping, settle sounds) and the
// screen itself: appearing, wrapping past the last pack, taps at the centre and at a side edge,
// drags and flings with their sounds, the for-parents button, the rate-us prompt, and a trip to
// the chooser and back, during which the menu holds no skeletons.
#include "menus/mainmenu/MainMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "app/rateus/RateUsDialogue.h"
#include "drawing/catalogue/LevelManager.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "parents/ParentalGate.h"
#include "parents/ParentsPage.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

using engine::Vec2;

TEST(MainMenuArithmetic, RoundItemIdWrapsEveryIndex) {
    struct Case {
        int index, n, expected;
    };
    const Case cases[] = {
        {0, 9, 0},  {8, 9, 8},   {9, 9, 0},   {100, 9, 1},   {-1, 9, 8}, {-9, 9, 0},
        {-10, 9, 8}, {-18, 9, 0}, {-100, 9, 8}, {2147483647, 9, 1},      {5, 0, 5}, {-3, 0, -3},
    };
    for (const Case& c : cases) EXPECT_EQ(MainMenu::roundItemID(c.index, c.n), c.expected) << c.index << " of " << c.n;
}

TEST(MainMenuArithmetic, ItemLookAtTheCentreOnePitchAwayAndAtTheEdges) {
    // W = 1000, w = 400: S = 500, R = 700; the title fades between 220..420 and 580..780.
    struct Case {
        float X, scale, angle;
        int opacity;
    };
    const Case cases[] = {
        {500, 1.0f, 0, 255},             // the centre: full size, upright, opaque
        {900, 0.5f + 0.5f * (3.0f / 7), 90, 0},    // one pitch right
        {100, 0.5f + 0.5f * (3.0f / 7), -90, 0},   // one pitch left
        {1200, 0.5f, 90 * 700.0f / 400, 0},        // touching the right edge from outside
        {-200, 0.5f, -90 * (1 - 300.0f / 400), 0}, // touching the left edge from outside
        {1400, 0.5f, 90 * 900.0f / 400, 0},        // farther out: never below half size
        {650, 0.5f + 0.5f * (1 - 150.0f / 700), 90 * 150.0f / 400, 165},   // 255 × 0.65
        {300, 0.5f + 0.5f * (500.0f / 700), -90 * (1 - 200.0f / 400), 102}, // 255 × 0.4
    };
    for (const Case& c : cases) {
        const MainMenu::ItemLook look = MainMenu::itemLook(c.X, 1000, 400);
        EXPECT_NEAR(look.scale, c.scale, 1e-5) << c.X;
        EXPECT_NEAR(look.angle, c.angle, 1e-3) << c.X;
        EXPECT_EQ(look.titleOpacity, c.opacity) << c.X;
    }
}

TEST(MainMenuArithmetic, SnapTargetsOfSlowReleasesFastFlingsAndTies) {
    // Pitch 400. Slow releases (|v| ≤ w) project by one second of motion, fast ones by a third of
    // a second but at least one pitch; the nearer snap position wins, a tie the lower one.
    struct Case {
        float x, v, target;
    };
    const Case cases[] = {
        {-100, 150, 0},      // p = 50
        {-100, 400, 400},    // p = 300: |v| = w is still slow
        {0, 1500, 400},      // fast: p = 500
        {0, 600, 400},       // fast: a third is 200, raised to one pitch
        {0, -600, -400},     // the same to the left
        {-1200, -3000, -2400},   // p = -2200
        {200, 0, 0},         // half-way: the lower one
        {-600, 0, -800},     // half-way below zero: the lower one
        {-200, 0, -400},     // half-way within the first pitch left of zero: the lower one
        {-350, 0, -400},     // just short of a pitch left of zero: there, not back to zero
        {-150, 0, 0},
        {1000, 10, 1200},    // p = 1010
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MainMenu::snapTarget(c.x, c.v, 400), c.target) << c.x << " " << c.v;
}

TEST(MainMenuArithmetic, SettleSoundsAtTheirThresholds) {
    struct Case {
        float distance;
        const char* sound;
    };
    const Case cases[] = {{801, "mm_scroll_long"}, {800, "mm_scroll_short"}, {81, "mm_scroll_short"},
                          {80, nullptr},           {0, nullptr}};
    for (const Case& c : cases) {
        const char* sound = MainMenu::settleSound(c.distance, 1000);
        if (c.sound) {
            ASSERT_NE(sound, nullptr) << c.distance;
            EXPECT_STREQ(sound, c.sound) << c.distance;
        } else {
            EXPECT_EQ(sound, nullptr) << c.distance;
        }
    }
}

// 800 × 600: pitch w = 480, the centre at x 400; the neighbours' centres at -80 and 880 stand at
// the side edges (0.3 H = 180).
class MainMenuTest : public MenuTest {
protected:
    MainMenuTest() : MenuTest(800, 600) {}

    MainMenu* openMenu() {
        engine::Scene* scene = MainMenu::createScene();
        if (!scene) return nullptr;
        h.run(scene);
        h.advance(MainMenu::kAppearSeconds + 0.1f);
        return MainMenu::getInstance();
    }
    // The page that stands at the screen's centre, or null.
    const engine::Layer* centrePage(const MainMenu* menu) const {
        for (const auto& page : menu->getPages()) {
            const float X = menu->getContainer()->convertToWorldSpace(page->getPosition()).x;
            if (page->isVisible() && std::fabs(X - 400) < 1) return page.get();
        }
        return nullptr;
    }
    // A point on the skeleton of page `index`, inside the screen.
    Vec2 pointOnPack(const MainMenu* menu, int index) const {
        const engine::Layer* item = menu->getPackItems()[index].get();
        const engine::Rect box = item->getChildByTag(MainMenu::kSkeletonTag)->getBoundingBox();
        Vec2 p = item->convertToWorldSpace({box.getMidX(), box.getMidY()});
        p.x = std::min(std::max(p.x, 20.0f), 780.0f);
        return p;
    }
};

TEST_F(MainMenuTest, AppearsWithTheCurrentPackDroppingInAndControlsOffMeanwhile) {
    LevelManager::setCurrentPack(2);   // school: the fourth page
    engine::Scene* scene = MainMenu::createScene();
    ASSERT_NE(scene, nullptr);
    h.run(scene);
    MainMenu* menu = MainMenu::getInstance();
    EXPECT_FALSE(menu->isControlsEnabled());
    const engine::Layer* item = menu->getPackItems()[3].get();
    EXPECT_GT(item->getPositionY(), 600) << "the centred item starts above the screen";
    h.advance(MainMenu::kAppearSeconds + 0.1f);
    EXPECT_TRUE(menu->isControlsEnabled());
    EXPECT_EQ(centrePage(menu), menu->getPages()[3].get());
    EXPECT_NEAR(item->getPositionY(), 300, 1e-3);
    EXPECT_NEAR(item->getScale(), 1.0f, 1e-4);
    // Only the centre page and the pages up to one pitch away are on the screen and animate.
    for (size_t i = 0; i < menu->getPages().size(); ++i) {
        const bool near = i >= 2 && i <= 4;
        EXPECT_EQ(menu->getPages()[i]->isVisible(), near) << i;
        EXPECT_EQ(menu->getPackItems()[i]->getChildByTag(MainMenu::kSkeletonTag)->getName(),
                  near ? MainMenu::kActive : MainMenu::kInactive)
            << i;
    }
}

TEST_F(MainMenuTest, AStoredPackThatIsNotAmongThePacksShowsTheFirst) {
    LevelManager::setCurrentPack(42);
    MainMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentPageIndex(), 0);
    EXPECT_EQ(centrePage(menu), menu->getPages()[0].get());
}

TEST_F(MainMenuTest, ScrollingPastTheLastPackShowsTheFirstAgainAndTheReverse) {
    LevelManager::setCurrentPack(0);
    MainMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    const float w = menu->getItemWidth();
    const int n = static_cast<int>(menu->getPages().size());
    menu->getContainer()->setPositionX(-w * n);   // one pitch past the last page
    h.step();
    EXPECT_EQ(centrePage(menu), menu->getPages()[0].get());
    EXPECT_TRUE(menu->getPages()[n - 1]->isVisible()) << "the last page is the left neighbour";
    menu->getContainer()->setPositionX(w);   // one pitch before the first
    h.step();
    EXPECT_EQ(centrePage(menu), menu->getPages()[n - 1].get());
    EXPECT_TRUE(menu->getPages()[0]->isVisible());
    // And by dragging: two slow pitches to the left from the last page.
    menu->getContainer()->setPositionX(-w * (n - 1));
    h.step();
    for (int i = 0; i < 2; ++i) {
        h.touchDown({700, 300});
        for (int k = 1; k <= 20; ++k) h.touchMove({700 - w * k / 20, 300});
        h.advance(0.6f);   // held still: no fling
        h.touchUp({700 - w, 300});
        h.advance(1.1f);
    }
    EXPECT_NEAR(menu->getContainer()->getPositionX(), -w * (n + 1), 0.5);
    EXPECT_EQ(centrePage(menu), menu->getPages()[1].get());
}

TEST_F(MainMenuTest, ATapAtASideEdgeOnlyCentresThePackAndASecondTapOpensIt) {
    LevelManager::setCurrentPack(0);
    MainMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    engine::Scene* scene = running();
    h.tap(pointOnPack(menu, 1));   // the right neighbour (dinosaurs)
    EXPECT_EQ(LevelManager::getCurrentPack(), 8);
    EXPECT_EQ(timesPlayed("mm_scroll_short"), 1);
    EXPECT_EQ(timesPlayed("click"), 0);
    h.advance(2.5f);
    EXPECT_EQ(running(), scene) << "nothing opened";
    EXPECT_FALSE(menu->getWhiteOverlay()->isVisible());
    EXPECT_EQ(centrePage(menu), menu->getPages()[1].get());

    h.tap(pointOnPack(menu, 1));
    EXPECT_EQ(timesPlayed("click"), 1);
    EXPECT_EQ(timesPlayed("mm_transition_in"), 1);
    EXPECT_TRUE(menu->getWhiteOverlay()->isVisible());
    EXPECT_FALSE(menu->isControlsEnabled());
    h.advance(MainMenu::kOpenDelay - 0.2f);
    EXPECT_EQ(running(), scene);
    EXPECT_GT(menu->getPackItems()[1]->getPositionY(), 600) << "flown out";
    h.advance(1.0f);
    EXPECT_EQ(running(), Gallery::getInstance()) << "the chooser, after the fade";

    // Back from the chooser: the menu appears again on the opened pack.
    engine::Director::getInstance()->popScene();
    h.step();
    EXPECT_FALSE(menu->getWhiteOverlay()->isVisible());
    h.advance(MainMenu::kAppearSeconds + 0.1f);
    EXPECT_TRUE(menu->isControlsEnabled());
    EXPECT_EQ(centrePage(menu), menu->getPages()[1].get());
}

TEST_F(MainMenuTest, CoveredByTheChooserItHoldsNoSkeletonsAndComesBackWithThemOnTheSamePack) {
    LevelManager::setCurrentPack(0);
    MainMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    const int n = static_cast<int>(menu->getPages().size());
    // A node of someone else's in the menu's layer (the shelf puts its badge there).
    auto* badge = engine::Node::create();
    menu->addChild(badge, 50);
    h.tap(pointOnPack(menu, 1));   // the right neighbour comes to the centre
    h.advance(2.5f);
    ASSERT_EQ(centrePage(menu), menu->getPages()[1].get());
    const float scroll = menu->getContainer()->getPositionX();
    auto titleOf = [&](int i) -> engine::Node* {
        engine::Node* holder = menu->getPackItems()[i]->getChildByTag(MainMenu::kTitleHolderTag);
        engine::Node* titleNode = holder ? holder->getChildByTag(MainMenu::kTitleNodeTag) : nullptr;
        return titleNode ? titleNode->getChildByTag(MainMenu::kTitleSpriteTag) : nullptr;
    };
    std::vector<int> opacities;
    opacities.reserve(n);
    for (int i = 0; i < n; ++i) opacities.push_back(titleOf(i) ? titleOf(i)->getOpacity() : -1);
    ASSERT_EQ(opacities[1], 255);
    ASSERT_EQ(opacities[2], 0) << "a neighbour's title is faded out";
    auto& textures = engine::TextureCache::getInstance();
    ASSERT_NE(textures.getTextureForKey("main_menu/dinosaurs.png"), nullptr);

    h.tap(pointOnPack(menu, 1));
    h.advance(MainMenu::kOpenDelay + 1.0f);
    ASSERT_EQ(running(), Gallery::getInstance());
    EXPECT_FALSE(menu->hasArt());
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(menu->getPackItems()[i]->getChildByTag(MainMenu::kSkeletonTag), nullptr) << i;
        EXPECT_EQ(titleOf(i), nullptr) << i;
    }
    EXPECT_EQ(textures.getTextureForKey("main_menu/dinosaurs.png"), nullptr) << "the atlas page left the cache";
    EXPECT_EQ(textures.getTextureForKey("main_menu/clouds.png"), nullptr);

    // Back: the first frame already has every skeleton and title, the titles as they were.
    engine::Director::getInstance()->popScene();
    h.step();
    ASSERT_EQ(runningLayer<MainMenu>(), menu);
    EXPECT_TRUE(menu->hasArt());
    for (int i = 0; i < n; ++i) {
        auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(
            menu->getPackItems()[i]->getChildByTag(MainMenu::kSkeletonTag));
        ASSERT_NE(skeleton, nullptr) << i;
        EXPECT_EQ(skeleton->getParent(), menu->getPackItems()[i].get());
        ASSERT_NE(titleOf(i), nullptr) << i;
        EXPECT_EQ(titleOf(i)->getOpacity(), opacities[i]) << i;
    }
    EXPECT_EQ(badge->getParent(), menu);
    h.advance(MainMenu::kAppearSeconds + 0.1f);
    EXPECT_TRUE(menu->isControlsEnabled());
    EXPECT_EQ(centrePage(menu), menu->getPages()[1].get());
    EXPECT_NEAR(menu->getContainer()->getPositionX(), scroll, 0.5f);
    for (int i = 0; i < n; ++i) EXPECT_EQ(titleOf(i)->getOpacity(), opacities[i]) << i;
    // The centre's skeleton is posed, plays its idle and takes the tap that opens the pack again.
    auto* centre = dynamic_cast<engine::SkeletonAnimation*>(
        menu->getPackItems()[1]->getChildByTag(MainMenu::kSkeletonTag));
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(centre->getCurrent(0), nullptr);
    EXPECT_EQ(centre->getCurrent(0)->getAnimationName(), "idle");
    EXPECT_GT(centre->getBoundingBox().size.width, 0.3f * menu->getItemWidth());
    EXPECT_EQ(menu->getTouchedClicked(pointOnPack(menu, 1)), menu->getPackItems()[1].get());
    EXPECT_NE(textures.getTextureForKey("main_menu/dinosaurs.png"), nullptr);
    h.tap(pointOnPack(menu, 1));
    h.advance(MainMenu::kOpenDelay + 1.0f);
    EXPECT_EQ(running(), Gallery::getInstance());
}

TEST_F(MainMenuTest, DragsSettleWithTheirSoundsAndATapBesideThePacksOnlySettles) {
    LevelManager::setCurrentPack(0);
    MainMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    const float w = menu->getItemWidth();
    // A slow drag of 100 points, held still for longer than the sample window: no velocity, back
    // to where it was, a short settle sound (100 > 0.08 W).
    h.touchDown({600, 300});
    for (int i = 1; i <= 10; ++i) h.touchMove({600.0f - 10 * i, 300});
    h.advance(0.6f);
    h.touchUp({500, 300});
    h.advance(1.1f);
    EXPECT_NEAR(menu->getContainer()->getPositionX(), 0, 0.5);
    EXPECT_EQ(timesPlayed("mm_scroll_short"), 1);
    EXPECT_EQ(timesPlayed("mm_scroll_long"), 0);
    // A fast fling: at least one pitch, farther than 0.8 W, the long sound.
    drag({700, 300}, {400, 300}, 3);
    EXPECT_EQ(timesPlayed("mm_scroll_long"), 1);
    h.advance(1.1f);
    const float x = menu->getContainer()->getPositionX();
    EXPECT_LE(x, -w + 0.5f);
    EXPECT_NEAR(std::remainder(x, w), 0, 0.5f) << "on a snap position";
    // A tap on the sky: a settle with no velocity, nothing moves, no sound.
    const size_t effects = effectsPlayed().size();
    h.tap({790, 590});
    h.advance(1.1f);
    EXPECT_NEAR(menu->getContainer()->getPositionX(), x, 0.5);
    EXPECT_EQ(effectsPlayed().size(), effects);
}

TEST_F(MainMenuTest, ATouchAfterACancelledDragStartsAfresh) {
    LevelManager::setCurrentPack(0);
    MainMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    auto touch = engine::makeRef<engine::Touch>();
    touch->setTouchInfo(1, {600, 300});
    ASSERT_TRUE(menu->onTouchBegan(touch.get(), nullptr));
    for (float x : {580.0f, 560.0f, 540.0f}) {
        touch->updateLocation({x, 300});
        menu->onTouchMoved(touch.get(), nullptr);
    }
    menu->onTouchCancelled(touch.get(), nullptr);
    const float left = menu->getContainer()->getPositionX();
    EXPECT_NEAR(left, -40, 1e-3);
    // A new finger far from the old one: its first small move does not drag the strip.
    auto next = engine::makeRef<engine::Touch>();
    next->setTouchInfo(2, {100, 300});
    ASSERT_TRUE(menu->onTouchBegan(next.get(), nullptr));
    next->updateLocation({105, 300});
    menu->onTouchMoved(next.get(), nullptr);
    EXPECT_NEAR(menu->getContainer()->getPositionX(), left, 1e-3);
}

TEST_F(MainMenuTest, TheForParentsButtonShowsTheGate) {
    LevelManager::setCurrentPack(0);
    MainMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    engine::ui::Button* button = menu->getForParentsButton();
    ASSERT_NE(button, nullptr);
    // It hangs from the top-left corner, inside the screen.
    const engine::Rect box = button->getBoundingBox();
    EXPECT_GT(box.getMinX(), 0);
    EXPECT_LT(box.getMaxY(), 600);
    h.tap(worldCentre(button));
    ASSERT_NE(ParentalGate::getActiveInstance(), nullptr);
    EXPECT_EQ(ParentalGate::getActiveInstance()->getParent(), menu);
    EXPECT_FALSE(menu->isControlsEnabled());
    EXPECT_EQ(timesPlayed("click"), 1);

    // An adult's year of birth opens the parents' area over the menu.
    h.advance(ParentalGate::kFlyInSeconds + 0.1f);
    ParentalGate* gate = ParentalGate::getActiveInstance();
    const int year = ParentalGate::currentYear() - 40;
    for (int digit : {year / 1000, year / 100 % 10, year / 10 % 10, year % 10}) {
        h.tap(worldCentre(gate->getNumberButton(digit)));
        h.advance(0.2f);
    }
    h.advance(4.0f);
    EXPECT_EQ(ParentalGate::getActiveInstance(), nullptr);
    EXPECT_NE(runningLayer<ParentsPage>(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
}

TEST_F(MainMenuTest, EachAppearanceOffersTheRateUsPrompt) {
    RateUsDialogue::setScore(2);
    LevelManager::setCurrentPack(0);
    ASSERT_NE(openMenu(), nullptr);
    EXPECT_EQ(RateUsDialogue::getScore(), 0) << "two saved drawings: the prompt was shown";
    EXPECT_TRUE(RateUsDialogue::getRated());
}

}  // namespace
