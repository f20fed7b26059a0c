// The shelf controller: the store-front codes, the badge built in the parent layer, the opening
// poll, sliding in and out, and the tap that opens the shelf screen.
#include "shelf/Shelf.h"

#include <gtest/gtest.h>

#include "app/ShelfStart.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/scene/Scene.h"
#include "shelf/ShelfScene.h"
#include "shelf/ShelfStart.h"
#include "tests/engine/audio/SoundFixtures.h"
#include "tests/shelf/ShelfTestSupport.h"
#include "tests/support/SceneHarness.h"

using namespace shelf_test;
using testing_support::SceneHarness;

namespace {

// Drives the Shelf singleton through menu scenes in a full-size harness. Data is loaded only where
// a test asks for it, so that both orders can be tested: the data first, or the menu first.
class ShelfTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        ASSERT_TRUE(service.start());
        engine::AudioEngine::setBackend(std::make_unique<engine::RecordingBackend>());
        ShelfData::setServiceBaseUrl(service.serviceUrl());
        service.publish(drawableApps(service, 3));
    }
    void TearDown() override { engine::AudioEngine::end(); }

    // Loads the shelf data, stepping frames so that completions run.
    bool loadShelf() {
        // load() only starts the work. The loop needs both the frames, in which completions run,
        // and the short sleeps, in which the downloads advance; after 3000 passes it gives up and
        // the result is false.
        Shelf::getInstance()->load();
        for (int i = 0; i < 3000 && !Shelf::getInstance()->getData()->isLoaded(); ++i) {
            h.step();
            std::this_thread::sleep_for(1ms);
        }
        return Shelf::getInstance()->getData()->isLoaded();
    }

    engine::Scene* menuScene() {
        engine::Scene* scene = engine::Scene::create();
        // The MenuLayer is what the badge is built into. A scene with a plain Layer gets no badge,
        // as the last test shows.
        scene->addChild(MenuLayer::create());
        return scene;
    }
    // Runs `scene` and tells the shelf it is the menu now shown, as entering a menu does.
    Shelf* shelfShownOn(engine::Scene* scene) {
        h.run(scene);
        Shelf* shelf = Shelf::getInstance();
        shelf->setParentScene(scene);
        return shelf;
    }

    ShelfService service;
    // Stands between service and env, so env is destroyed first, then the harness, and the service
    // last.
    SceneHarness h{1920, 1080};
    ShelfEnvironment env;
};

}  // namespace

TEST_F(ShelfTest, TheStoreFrontCodesArePersistedAndReadByTheNextShelf) {
    Shelf::getInstance()->setCountryCode("AT");
    Shelf::getInstance()->setCurrencyCode("EUR");
    // Drops the singleton, so the next getInstance() builds a new one that can know the codes only
    // from storage.
    Shelf::finalize();
    EXPECT_EQ(Shelf::getInstance()->getCountryCode(), "AT");
    EXPECT_EQ(Shelf::getInstance()->getCurrencyCode(), "EUR");
}

TEST_F(ShelfTest, TheShelfStartsOnceAfterLaunchWithTheCodesTheStoreReported) {
    // Whether the start has run is remembered for the whole process, so it is cleared before the
    // test and again at its end for the tests that follow.
    resetShelfStartForTests();
    installShelfStart();
    env.host->storeFront = {};   // the store has not answered yet
    scheduleShelfStart();
    scheduleShelfStart();        // once per process
    h.advance(1.2f);
    EXPECT_FALSE(hasShelfStartRun());
    env.host->storeFront = {true, "CH", "CHF"};
    // The first 1.2 seconds passed without an answer and without a start. Now the answer is there
    // and must be noticed within 0.6 seconds, long before the wait for the store would run out.
    h.advance(0.6f);
    EXPECT_TRUE(hasShelfStartRun());
    EXPECT_EQ(Shelf::getInstance()->getCountryCode(), "CH");
    EXPECT_EQ(Shelf::getInstance()->getCurrencyCode(), "CHF");
    for (int i = 0; i < 3000 && !Shelf::getInstance()->getData()->isLoaded(); ++i) {
        h.step();
        std::this_thread::sleep_for(1ms);   // the downloads run on the network worker
    }
    EXPECT_TRUE(Shelf::getInstance()->getData()->isLoaded());
    // Two calls to scheduleShelfStart led to one load, so the metadata was asked for just once.
    EXPECT_EQ(service.requestsOf("/shelf/v3/android/metadata.en.json"), 1);
    resetShelfStartForTests();
}

TEST_F(ShelfTest, AStoreThatNeverAnswersStartsTheShelfWithTheLastKnownCodes) {
    Shelf::getInstance()->setCountryCode("FR");
    resetShelfStartForTests();
    installShelfStart();
    scheduleShelfStart();
    // Stops one second short of the limit, and the 1.5 seconds below end half a second past it, so
    // the start has to fall in between.
    h.advance(kShelfStartWaitSeconds - 1.0f);
    EXPECT_FALSE(hasShelfStartRun());
    h.advance(1.5f);
    EXPECT_TRUE(hasShelfStartRun());
    EXPECT_EQ(Shelf::getInstance()->getCountryCode(), "FR");
    resetShelfStartForTests();
}

TEST_F(ShelfTest, EnteringAMenuWithLoadedDataSlidesTheBadgeInAfterThePollAndTheWait) {
    ASSERT_TRUE(loadShelf());
    engine::Scene* scene = menuScene();
    Shelf* shelf = shelfShownOn(scene);
    engine::ui::Button* badge = shelf->getShelfOpenButton();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getParent(), shelf->getParentLayer());
    EXPECT_LT(badge->getPositionY(), 0) << "built hidden, below the bottom edge";
    EXPECT_FALSE(badge->isEnabled());
    // The anchor is the lower right corner, so a position of (1920, 0) means that the badge sits
    // in the corner of the screen, and a negative y puts it below the edge.
    EXPECT_EQ(badge->getAnchorPoint(), engine::Vec2(1.0f, 0.0f));

    int shown = 0;
    // In seconds from here: the poll runs at about 1 and rebuilds the badge, which then waits
    // until about 3 and slides in. At 3.2 it is still below the edge and at 3.4 it has arrived.
    shelf->showAnimated(true, [&] { ++shown; });
    h.advance(0.9f);
    EXPECT_EQ(shelf->getShelfOpenButton(), badge) << "the poll has not run yet";
    h.advance(0.2f);   // the first poll rebuilds the badge and starts its slide
    // The poll replaced the badge, so the pointer from before it must not be used any more and is
    // fetched again.
    badge = shelf->getShelfOpenButton();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isEnabled());
    EXPECT_FLOAT_EQ(badge->getScale(), 0.5f);
    EXPECT_LT(badge->getPositionY(), 0);
    h.advance(2.1f);
    EXPECT_LT(badge->getPositionY(), 0) << "waiting two seconds before it moves";
    EXPECT_EQ(shown, 0);
    h.advance(0.2f);   // 3.4 s after the menu was entered
    EXPECT_FLOAT_EQ(badge->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(badge->getPositionX(), 1920.0f);
    // The callback comes once, at the end of the slide and not at its start.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduled(Shelf::kOpenScheduleKey, shelf));
    // The badge shows the top app's icon behind its frame.
    int behindFrame = 0;
    // Children with a local z-order of -1 are drawn behind the button. The frame's own image is
    // one of them, so the icon is shown only by a count of at least two.
    for (engine::Node* child : badge->getChildren()) behindFrame += child->getLocalZOrder() == -1 ? 1 : 0;
    EXPECT_GE(behindFrame, 2) << "the icon beside the frame's image";
}

TEST_F(ShelfTest, DataThatLoadsWhileTheMenuIsShownWaitsForTheNextEntry) {
    engine::Scene* scene = menuScene();
    Shelf* shelf = shelfShownOn(scene);
    shelf->showAnimated(true, Shelf::onShelfShown);
    EXPECT_EQ(shelf->getShelfOpenButton(), nullptr);
    ASSERT_TRUE(loadShelf());
    engine::ui::Button* badge = shelf->getShelfOpenButton();
    ASSERT_NE(badge, nullptr) << "built at once, hidden";
    // Longer than the 3.4 seconds that a full entry takes, so a slide that was still pending would
    // have ended by now.
    h.advance(4.0f);
    EXPECT_LT(badge->getPositionY(), 0) << "the poll stopped: no slide until the menu is entered again";
    shelf->showAnimated(true, Shelf::onShelfShown);
    h.advance(3.5f);
    ASSERT_NE(shelf->getShelfOpenButton(), nullptr);
    EXPECT_FLOAT_EQ(shelf->getShelfOpenButton()->getPositionY(), 0.0f);
}

TEST_F(ShelfTest, HidingSlidesTheBadgeOutWithTheSoundAndDisablesIt) {
    ASSERT_TRUE(loadShelf());
    engine::Scene* scene = menuScene();
    Shelf* shelf = shelfShownOn(scene);
    // Brings the badge to its resting place without the poll and the wait that showAnimated goes
    // through.
    shelf->showAnimatedNow(false);
    engine::ui::Button* badge = shelf->getShelfOpenButton();
    ASSERT_NE(badge, nullptr);
    EXPECT_FLOAT_EQ(badge->getPositionY(), 0.0f);
    EXPECT_TRUE(badge->isEnabled());
    auto* audio = dynamic_cast<engine::RecordingBackend*>(engine::AudioEngine::getBackend());
    // The sounds live in the resource archive; a stand-in of the effect is found here.
    fs::create_directories(env.root + "/sounds");
    std::ofstream(env.root + "/sounds/shelf-badge-appear.wav", std::ios::binary) << sound_fixtures::wav({});
    engine::FileUtils::getInstance()->addSearchPath(env.root + "/sounds/", true);
    // Forgets what was played before, so that a Play call found below belongs to the hiding.
    if (audio) audio->clearCalls();
    shelf->hideAnimated(true);
    // Checked before any frame has passed: the badge stops taking taps as the slide begins, not
    // when it has ended.
    EXPECT_FALSE(badge->isEnabled());
    h.advance(0.4f);
    EXPECT_FLOAT_EQ(badge->getPositionY(), -badge->getBoundingBox().size.height);
    ASSERT_NE(audio, nullptr);
    bool played = false;
    // The recorded file may carry a path, so the sound's name is searched for within it.
    for (const engine::AudioCall& call : audio->getCalls(engine::AudioOp::Play))
        played |= call.file.find(Shelf::kBadgeSound) != std::string::npos;
    EXPECT_TRUE(played);
}

TEST_F(ShelfTest, TappingTheBadgeOpensTheShelfScreenAndClearsTheHold) {
    ASSERT_TRUE(loadShelf());
    engine::Scene* scene = menuScene();
    Shelf* shelf = shelfShownOn(scene);
    shelf->showAnimatedNow(false);
    // Set by hand, so that the check below shows that opening the screen clears it. With the hold
    // gone, closing the screen rotates the apps again.
    shelf->getData()->setRotationHold(true);
    engine::ui::Button* badge = shelf->getShelfOpenButton();
    ASSERT_NE(badge, nullptr);
    // The badge's anchor is on the corner of the screen, so the middle of its box is tapped
    // instead.
    const engine::Rect box = badge->getBoundingBox();
    h.tap({box.getMidX(), box.getMidY()});
    h.step();
    EXPECT_FALSE(badge->isEnabled());
    EXPECT_FALSE(shelf->getData()->getRotationHold());
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(running, scene);
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<ShelfScene*>(running->getChildren().front()), nullptr);
}

TEST_F(ShelfTest, ASceneWithoutAGameLayerGetsNoBadge) {
    ASSERT_TRUE(loadShelf());
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::Layer::create());
    h.run(scene);
    Shelf::getInstance()->setParentScene(scene);
    // Must get by without a layer to build into: no badge is made and the parent layer stays null.
    Shelf::getInstance()->showAnimatedNow(true);
    EXPECT_EQ(Shelf::getInstance()->getShelfOpenButton(), nullptr);
    EXPECT_EQ(Shelf::getInstance()->getParentLayer(), nullptr);
}
