// The shelf screen: the layout chosen by the screen's shape, the geometry that the layouts give,
// the captions, the labels that shrink to fit, and the buttons (close, and the ones that leave
// the game behind the parental gate).
#include "shelf/ShelfScene.h"

#include <gtest/gtest.h>

#include "app/locale/Locale.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "parents/ParentalGate.h"
#include "tests/shelf/ShelfTestSupport.h"
#include "tests/support/SceneHarness.h"

using namespace shelf_test;
using Kind = ShelfScene::LayoutKind;
using testing_support::SceneHarness;

// The ratio of the longer to the shorter side decides, with its border at 1.51: 1510 by 1000 is
// already a long screen, while 1509 by 1000 still gets BannerTop. A square counts as upright and
// gets DoubleColumn.
TEST(ShelfLayoutTest, TheLayoutFollowsTheOrientationAndTheProportion) {
    const struct { float w, h; Kind kind; } cases[] = {
        {1024, 768, Kind::BannerTop},     {1920, 1080, Kind::BannerLeft}, {2400, 1080, Kind::BannerLeft},
        {768, 1024, Kind::DoubleColumn},  {1080, 1920, Kind::SingleColumn}, {1080, 2340, Kind::SingleColumn},
        {1510, 1000, Kind::BannerLeft},   {1000, 1510, Kind::SingleColumn}, {1509, 1000, Kind::BannerTop},
        {1000, 1000, Kind::DoubleColumn},
    };
    for (const auto& c : cases) EXPECT_EQ(ShelfScene::chooseLayout(c.w, c.h), c.kind) << c.w << "x" << c.h;
}

namespace {

// Runs the real screen in a harness of a chosen size, with the Shelf singleton loading from the
// local service. A test calls open() and checks the result for null before it uses it.
class ShelfSceneTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.start());
        engine::AudioEngine::setBackend(std::make_unique<engine::RecordingBackend>());
        // Shelf owns its data object and the test does not construct it, so the address goes in
        // through the static setter, before open() calls load().
        ShelfData::setServiceBaseUrl(service.serviceUrl());
    }
    void TearDown() override {
        // The language is state of the whole process. One test here changes it, and without this
        // line the tests after it would run in the last language it set.
        Locale::setCode("en", false);
        engine::AudioEngine::end();
    }

    // A harness of that size with the shelf loaded with `apps` drawable apps, the screen pushed
    // over a menu layer and its entrance played.
    ShelfScene* open(int width, int height, int apps) {
        // make_unique builds the new harness before the assignment destroys an old one. A test
        // that opens several screens therefore has to reset harness itself between them.
        harness = std::make_unique<SceneHarness>(width, height);
        if (!harness->ok()) return nullptr;
        service.publish(drawableApps(service, apps));
        Shelf::getInstance()->load();
        // step() lets the completions run and the 1 ms sleep gives the downloads time to move on.
        // The limit of 3000 passes keeps a load that never finishes from hanging the test; open()
        // then returns null.
        for (int i = 0; i < 3000 && !Shelf::getInstance()->getData()->isLoaded(); ++i) {
            harness->step();
            std::this_thread::sleep_for(1ms);
        }
        if (!Shelf::getInstance()->getData()->isLoaded()) return nullptr;
        menu = engine::Scene::create();
        menu->addChild(MenuLayer::create());
        harness->run(menu);
        // A value other than 1 is set on purpose before the screen opens. It makes visible both
        // that the screen works with 1.0 and that closing it brings back the 0.75.
        engine::Director::getInstance()->setContentScaleFactor(0.75f);
        engine::Scene* scene = ShelfScene::createScene();
        if (!scene) return nullptr;
        engine::Director::getInstance()->pushScene(scene);
        harness->advance(2.0f);
        // The screen is expected to be the scene's first child; if something else is there, the
        // cast gives null and the caller's ASSERT_NE reports it.
        return dynamic_cast<ShelfScene*>(scene->getChildren().front());
    }

    // Depending on the layout the band is a child of the screen or scrolls along inside the grid,
    // so both places are searched. With no band the result is -1, which is not a possible width.
    static float bandWidth(ShelfScene* screen) {
        engine::Node* band = screen->getChildByName("band");
        if (!band) band = screen->getAppGrid()->getChildByName("band");
        return band ? band->getContentSize().width : -1;
    }

    ShelfService service;
    ShelfEnvironment env;
    // Declared after service and env, so it is destroyed before them.
    std::unique_ptr<SceneHarness> harness;
    engine::Scene* menu = nullptr;
};

}  // namespace

TEST_F(ShelfSceneTest, FiveAppsGiveFourItemsInTwoRowsOrFourRows) {
    const struct { int w, h; Kind kind; int rows; } cases[] = {
        {1024, 768, Kind::BannerTop, 2}, {1920, 1080, Kind::BannerLeft, 2},
        {768, 1024, Kind::DoubleColumn, 2}, {1080, 1920, Kind::SingleColumn, 4},
    };
    for (const auto& c : cases) {
        ShelfScene* screen = open(c.w, c.h, 5);
        ASSERT_NE(screen, nullptr) << c.w;
        EXPECT_EQ(screen->getLayoutKind(), c.kind);
        ASSERT_EQ(screen->getItems().size(), 4u);
        ASSERT_EQ(screen->getSmallButtons().size(), 4u);
        std::set<float> rows;
        // Items of one row share their vertical position, so the number of different positions is
        // the number of rows. Rounding keeps a difference of a fraction from counting as another
        // row.
        for (engine::Node* item : screen->getItems()) rows.insert(std::round(item->getPositionY()));
        EXPECT_EQ(int(rows.size()), c.rows) << c.w << "x" << c.h;
        // In list order, the promoted app left out: app1 .. app4.
        EXPECT_EQ(screen->getItems().front()->getName(), "com.zanzo.app1");
        EXPECT_EQ(screen->getItems().back()->getName(), "com.zanzo.app4");
        EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 1.0f);
        // The next pass opens another size in the same process, so the singletons and the harness
        // of this one are taken down first. A shelf that was kept would already be loaded with the
        // old list.
        Shelf::finalize();
        ShelfAnalytics::getInstance().reset();
        harness.reset();
    }
}

TEST_F(ShelfSceneTest, WithOnlyThePromotedAppTheGridHoldsTheBandAlone) {
    ShelfScene* screen = open(1024, 768, 1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getLayoutKind(), Kind::BannerTop);
    EXPECT_TRUE(screen->getItems().empty());
    // With no items the scrolled height is that of the band and the margin alone: 384 + 38.4 =
    // 422.4.
    EXPECT_FLOAT_EQ(screen->getAppGrid()->getInnerContainerSize().height, 0.5f * 768 + 0.05f * 768);
}

TEST_F(ShelfSceneTest, AWideScreenGetsTheWideLeftBand) {
    ShelfScene* screen = open(2400, 1080, 3);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getLayoutKind(), Kind::BannerLeft);
    // 816 is 0.34 of the width of 2400, and the 194.4 below is 0.18 of the height of 1080. The
    // grid gets what the band leaves, 2400 − 816 = 1584.
    EXPECT_NEAR(bandWidth(screen), 816.0f, 0.01f);
    EXPECT_NEAR(screen->getCloseButton()->getBoundingBox().size.height, 194.4f, 0.01f);
    EXPECT_NEAR(screen->getBigButton()->getPositionX(), 108.0f, 0.01f) << "left margin 0.1 H";
    EXPECT_NEAR(screen->getAppGrid()->getContentSize().width, 2400.0f - 816.0f, 0.01f);
    // The close button has moved in to the corner.
    EXPECT_FLOAT_EQ(screen->getCloseButton()->getPositionX(), 2400.0f);
    EXPECT_FLOAT_EQ(screen->getCloseButton()->getPositionY(), 1080.0f);
}

TEST_F(ShelfSceneTest, AnInstalledAppSaysOpenAndAnotherGetNowWithTheArrow) {
    env.host->installed = {"com.zanzo.app1"};
    ShelfScene* screen = open(1024, 768, 3);
    ASSERT_NE(screen, nullptr);
    // A caption without an arrow is a label directly in the button; one with the arrow sits in a
    // child node named "caption". The prefix "arrow+" lets one string comparison check both the
    // text and the form.
    const auto captionOf = [](engine::ui::Button* button) {
        for (engine::Node* child : button->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
            if (child->getName() == "caption")
                for (engine::Node* inner : child->getChildren())
                    if (auto* label = dynamic_cast<engine::Label*>(inner)) return "arrow+" + label->getString();
        }
        // Written out as std::string because the return statements of a lambda without a declared
        // return type must all deduce the same type.
        return std::string("(none)");
    };
    EXPECT_EQ(captionOf(screen->getBigButton()), "arrow+GET NOW");
    // Three apps less the promoted one, which has the big button.
    ASSERT_EQ(screen->getSmallButtons().size(), 2u);
    // app1 is installed: it sorts behind app2 (rank 90 against 80 + 100).
    EXPECT_EQ(captionOf(screen->getSmallButtons()[0]), "GET NOW");
    EXPECT_EQ(captionOf(screen->getSmallButtons()[1]), "OPEN");
    EXPECT_TRUE(Shelf::getInstance()->getData()->getApps()[2].installed);
}

TEST_F(ShelfSceneTest, ALongDescriptionShrinksInFivePercentStepsAtMostTenTimes) {
    ShelfScene* screen = open(1024, 768, 1);
    ASSERT_NE(screen, nullptr);
    const std::string text(400, 'w');
    engine::Label* fits = screen->createLabel("short", 20, ShelfScene::kTextColour, 0, false, 300, 1000, 0);
    EXPECT_FLOAT_EQ(fits->getFontSize(), 20);
    std::string words;
    for (int i = 0; i < 12; ++i) words += "play ";
    // Starts at 40, and the test does not fix the size it ends at, only that it shrank and that
    // the result keeps to the height limit of 120.
    engine::Label* shrunk = screen->createLabel(words, 40, ShelfScene::kTextColour, 0, false, 300, 120, 0);
    EXPECT_LT(shrunk->getFontSize(), 40);
    EXPECT_LE(shrunk->getBoundingBox().size.height, 120);
    // Never fits: ten steps of 95 %, then it is used as it is.
    engine::Label* last = screen->createLabel(text, 40, ShelfScene::kTextColour, 0, false, 100, 1, 0);
    // 0.95 to the tenth power is about 0.599, so 40 comes to about 23.95 and is rounded to 24. The
    // height limit of 1 cannot be met, so only the cap on the number of steps ends the shrinking.
    EXPECT_FLOAT_EQ(last->getFontSize(), std::round(40 * std::pow(0.95f, 10)));
}

TEST_F(ShelfSceneTest, ChineseIsDrawnLargerAndLanguagesOutsideTheTwelveUseTheSystemFont) {
    ShelfScene* screen = open(1024, 768, 1);
    ASSERT_NE(screen, nullptr);
    // Only zh-Hans is enlarged: 20 × 1.15 = 23. ja and ru use the system font as well but keep
    // their 20, so the font choice and the enlargement are separate rules.
    const struct { const char* code; bool system; float size; } cases[] = {
        {"en", false, 20}, {"pt-BR", false, 20}, {"de", false, 20},
        {"zh-Hans", true, 23}, {"ja", true, 20}, {"ru", true, 20},
    };
    for (const auto& c : cases) {
        Locale::setCode(c.code, false);
        EXPECT_EQ(ShelfScene::shouldUseSystemFont(), c.system) << c.code;
        // The huge height limit keeps the shrinking out of play, so the size depends on the
        // language alone. The label is made after setCode, because the language in force at its
        // creation counts.
        engine::Label* label = screen->createLabel("Hello", 20, ShelfScene::kTextColour, 0, true, 0, 1000000, 0);
        EXPECT_FLOAT_EQ(label->getFontSize(), c.size) << c.code;
        EXPECT_EQ(label->isSystemFont(), c.system) << c.code;
    }
}

TEST_F(ShelfSceneTest, ClosingMovesTheFirstAppDownAndGoesBackToTheMenu) {
    ShelfScene* screen = open(1024, 768, 3);
    ASSERT_NE(screen, nullptr);
    engine::ui::Button* close = screen->getCloseButton();
    const engine::Vec2 corner = close->convertToWorldSpaceAR({0, 0});
    // The tap goes to the middle of the bounding box, which lies inside the button wherever its
    // anchor point is.
    const engine::Rect box = close->getBoundingBox();
    harness->tap({box.getMidX(), box.getMidY()});
    (void)corner;
    harness->step(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), menu);
    // The 0.75 that open() had set before the screen was created is back, so the menu is drawn at
    // its own scale again.
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 0.75f);
    // Three apps, none installed: the first loses 2 × 1, the others gain 1.
    std::map<std::string, int> scores;
    for (const ShelfApp& app : Shelf::getInstance()->getData()->getApps()) scores[app.bundleId] = app.currentScore;
    // The base scores of the drawable apps are 100, 90 and 80, which gives 100 − 2, 90 + 1 and 80
    // + 1.
    EXPECT_EQ(scores, (std::map<std::string, int>{{"com.zanzo.app0", 98}, {"com.zanzo.app1", 91}, {"com.zanzo.app2", 81}}));
}

TEST_F(ShelfSceneTest, GetNowAsksTheParentalGateBeforeLeavingTheGame) {
    ShelfScene* screen = open(1024, 768, 3);
    ASSERT_NE(screen, nullptr);
    engine::ui::Button* big = screen->getBigButton();
    const engine::Vec2 centre = big->convertToWorldSpaceAR({0, 0});
    harness->tap(centre);
    ParentalGate* gate = ParentalGate::getActiveInstance();
    ASSERT_NE(gate, nullptr) << "the gate comes first";
    EXPECT_TRUE(env.host->opened.empty());
    harness->advance(1.0f);   // the gate flies in
    // Reckoned from the gate's own current year, so the age entered stays at 30 or just below it
    // whenever the test is run.
    const int year = ParentalGate::currentYear() - 30;
    for (char digit : std::to_string(year)) {
        // Subtracting '0' turns the character into the number 0 to 9 that picks the key.
        engine::ui::Button* key = gate->getNumberButton(digit - '0');
        ASSERT_NE(key, nullptr);
        harness->tap(key->convertToWorldSpaceAR({0, 0}));
        harness->advance(0.2f);
    }
    EXPECT_EQ(gate->getDigits().size(), 4u);
    harness->advance(3.0f);
    ASSERT_EQ(env.host->opened.size(), 1u);
    EXPECT_EQ(env.host->opened[0], "com.zanzo.app0 https://store.example/com.zanzo.app0");
    // The tap has already moved the app down. With the hold set, closing the screen afterwards
    // does not rotate the apps a second time.
    EXPECT_TRUE(Shelf::getInstance()->getData()->getRotationHold());
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getChildren().front(), screen) << "the screen stays";
    // Tapped with step 3: (3 − 1) × 3 down, the others 3 up.
    std::map<std::string, int> scores;
    for (const ShelfApp& app : Shelf::getInstance()->getData()->getApps()) scores[app.bundleId] = app.currentScore;
    // From 100, 90 and 80 to 94, 93 and 83: the tapped app stays first by one point, so it takes
    // further rotations to bring another one forward.
    EXPECT_EQ(scores, (std::map<std::string, int>{{"com.zanzo.app0", 94}, {"com.zanzo.app1", 93}, {"com.zanzo.app2", 83}}));
}
