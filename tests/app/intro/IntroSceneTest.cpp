// The intro over the built asset tree (its real logo skeleton and sounds), a headless view and
// fixed steps. Most tests play the unpacking's part themselves through the delegate calls (the
// scene's manager is left out); one runs the real manager on the real archive.
#include "app/intro/IntroScene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionScene.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneHarness.h"

using engine::AudioOp;
using engine::Director;
using engine::FileUtils;
using testing_support::SceneHarness;

namespace {

constexpr float kMenuFactor = 774.0f / 360;   // the menus' factor on this screen, in force before the intro
constexpr float kEndEvent = 5.0f;      // seconds of the logo animation to its "end" event

// A next scene and a shelf that note what the intro did with them.
struct TestMenu {
    static inline int made = 0;
    static inline engine::Scene* last = nullptr;
    static engine::Scene* createScene() {
        ++made;
        last = engine::Scene::create();
        return last;
    }
};
struct TestShelf {
    engine::Scene* parent = nullptr;
    static TestShelf* getInstance() {
        static TestShelf shelf;
        return &shelf;
    }
    void setParentScene(engine::Scene* scene) { parent = scene; }
};

// The intro without a manager: the test calls the delegate as the unpacking would.
class ManagerlessIntro : public IntroScene {
public:
    static engine::Scene* createScene(ManagerlessIntro** out) {
        auto* layer = new ManagerlessIntro();
        if (!layer->init()) return layer->release(), nullptr;
        layer->autorelease();
        layer->setNextSceneFactory(TestMenu::createScene);
        *out = layer;
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        return scene;
    }
    int runsStarted = 0;

protected:
    std::unique_ptr<ResourceManager> createResourceManager() override {
        ++runsStarted;
        return nullptr;
    }
};

class IntroSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestMenu::made = 0;
        TestMenu::last = nullptr;
        TestShelf::getInstance()->parent = nullptr;
        FileUtils::destroyInstance();
        engine::UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(tmp / "data");
        FileUtils::getInstance()->addSearchPath("sounds");   // where the intro's sounds live
        auto backend = std::make_unique<engine::RecordingBackend>();
        audio = backend.get();
        engine::AudioEngine::setBackend(std::move(backend));
        ASSERT_TRUE(h.ok());
        Director::getInstance()->setContentScaleFactor(kMenuFactor);
    }
    void TearDown() override {
        engine::AudioEngine::end();
        engine::UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    // The intro as the first scene; `intro` is its layer.
    void runManagerless() {
        h.run(ManagerlessIntro::createScene(&intro));
        introScene = Director::getInstance()->getRunningScene();
    }
    bool introRunning() { return Director::getInstance()->getRunningScene() == introScene; }
    bool menuRunning() { return TestMenu::last && Director::getInstance()->getRunningScene() == TestMenu::last; }
    bool fading() { return dynamic_cast<engine::TransitionScene*>(Director::getInstance()->getRunningScene()); }

    testing_support::TempDir tmp;
    SceneHarness h{640, 360};
    engine::RecordingBackend* audio = nullptr;
    ManagerlessIntro* intro = nullptr;
    engine::Scene* introScene = nullptr;
};

TEST_F(IntroSceneTest, PlaysTheLogoAtTheStageScaleWithItsSoundsAndMusic) {
    runManagerless();
    EXPECT_EQ(IntroScene::getInstance(), intro);
    EXPECT_EQ(audio->getCalls(AudioOp::Preload).size(), size_t(IntroScene::kSoundCount));
    EXPECT_FLOAT_EQ(Director::getInstance()->getContentScaleFactor(), IntroScene::kStageSide / 360);
    ASSERT_NE(intro->getAnimation(), nullptr);
    EXPECT_FALSE(intro->getAnimation()->isVisible());
    h.step();   // the first step of the animation reaches its events at 0 s
    ASSERT_EQ(audio->getCalls(AudioOp::Play).size(), 1u);   // the "sound" event at 0 s: "intro/appear"
    EXPECT_NE(audio->getCalls(AudioOp::Play)[0].file.find("intro/appear.wav"), std::string::npos);

    h.advance(IntroScene::kStartDelay + 0.05f);
    EXPECT_TRUE(intro->getAnimation()->isVisible());
    bool music = false;
    for (const auto& call : audio->getCalls(AudioOp::Play))
        music = music || (call.file.find("intro/bg.mp3") != std::string::npos && !call.loop);
    EXPECT_TRUE(music);
}

TEST_F(IntroSceneTest, UnpackingDoneBeforeTheEndFadesSixTenthsAfterIt) {
    runManagerless();
    h.advance(1.0f);
    intro->onUncompressingRateUpdated(0.5f);   // ignored while the logo plays
    intro->onUncompressingCompleted();
    EXPECT_TRUE(introRunning());

    h.advance(kEndEvent - 1.0f + 0.05f);
    EXPECT_TRUE(intro->isIntroEnded());
    EXPECT_FLOAT_EQ(Director::getInstance()->getContentScaleFactor(), kMenuFactor);   // given back at "end"
    EXPECT_EQ(intro->getProgressNode(), nullptr);
    h.advance(IntroScene::kEndDelay - 0.15f);
    EXPECT_TRUE(introRunning());
    h.advance(0.2f);
    EXPECT_TRUE(fading());
    EXPECT_EQ(TestMenu::made, 1);
    EXPECT_EQ(IntroScene::getInstance(), nullptr);
    h.advance(IntroScene::kFadeSeconds + 0.1f);
    EXPECT_TRUE(menuRunning());
    EXPECT_EQ(TestMenu::made, 1);   // made once
}

TEST_F(IntroSceneTest, UnpackingStillRunningAtTheEndShowsTheBarFromEmpty) {
    runManagerless();
    intro->onUncompressingRateUpdated(0.1f);   // during the logo: no bar
    h.advance(kEndEvent + 0.05f);
    ASSERT_TRUE(intro->isIntroEnded());
    EXPECT_EQ(intro->getProgressNode(), nullptr);
    h.advance(IntroScene::kEndDelay + 0.5f);
    EXPECT_TRUE(introRunning());   // waits for the unpacking

    intro->onUncompressingRateUpdated(0.6f);
    ASSERT_NE(intro->getProgressNode(), nullptr);
    ASSERT_NE(intro->getProgressBar(), nullptr);
    EXPECT_FLOAT_EQ(intro->getProgressBar()->getPercentage(), 0.0f);   // the base rate
    EXPECT_EQ(intro->getProgressNode()->getOpacity(), 0);
    h.advance(IntroScene::kBarFadeSeconds + 0.05f);
    EXPECT_EQ(intro->getProgressNode()->getOpacity(), 255);
    intro->onUncompressingRateUpdated(0.8f);
    EXPECT_NEAR(intro->getProgressBar()->getPercentage(), 50.0f, 1e-3);
    EXPECT_NEAR(intro->getProgressNode()->getPosition().x, 320.0f, 1e-3);
    h.step();
    (void)h.readScreen().saveToFile(testing_support::testOutputDir() + "/IntroScene-progress-bar.png");

    intro->onUncompressingCompleted();
    h.step();
    EXPECT_TRUE(fading());   // at once, no 0.6 s wait
    h.advance(IntroScene::kFadeSeconds + 0.1f);
    EXPECT_TRUE(menuRunning());
}

TEST_F(IntroSceneTest, FailedUnpackingReplaysWithAFreshRunThenGoesOnAfterThree) {
    runManagerless();
    EXPECT_EQ(intro->runsStarted, 1);
    const engine::RefPtr<engine::SkeletonAnimation> first = intro->getAnimation();
    h.advance(1.0f);
    testing_support::LogCapture log;
    intro->onUncompressingFailed();
    EXPECT_EQ(intro->runsStarted, 2);
    EXPECT_NE(intro->getAnimation(), first.get());
    EXPECT_EQ(first->getParent(), nullptr);   // the old logo does not play on under the new one
    EXPECT_FALSE(intro->isUnpackingDone());

    // The replayed logo ends 5 s after the replay and gives back the menus' factor, not its own.
    h.advance(kEndEvent + 0.05f);
    EXPECT_TRUE(intro->isIntroEnded());
    EXPECT_FLOAT_EQ(Director::getInstance()->getContentScaleFactor(), kMenuFactor);

    intro->onUncompressingFailed();
    EXPECT_EQ(intro->runsStarted, 3);
    h.advance(2.0f);
    intro->onUncompressingFailed();   // the third failure in a row
    EXPECT_EQ(intro->runsStarted, 3);
    EXPECT_TRUE(log.contains("unpacking failed 3 times in a row"));
    h.advance(kEndEvent);   // the third run's logo still has to end
    h.advance(IntroScene::kEndDelay + IntroScene::kFadeSeconds + 0.2f);
    EXPECT_TRUE(menuRunning());
}

TEST_F(IntroSceneTest, AnimationThatCannotBeBuiltCountsAsEnded) {
    tmp.put("broken/intro/intro.json", "{ this is not a skeleton");
    FileUtils::getInstance()->addSearchPath(tmp / "broken", true);
    testing_support::LogCapture log;
    runManagerless();
    EXPECT_EQ(intro->getAnimation(), nullptr);
    EXPECT_TRUE(intro->isIntroEnded());
    EXPECT_TRUE(log.contains("IntroScene: the logo animation cannot be played"));
    EXPECT_FLOAT_EQ(Director::getInstance()->getContentScaleFactor(), kMenuFactor);

    h.advance(1.0f);
    EXPECT_TRUE(introRunning());   // still unpacking
    intro->onUncompressingCompleted();
    h.advance(IntroScene::kFadeSeconds + 0.1f);
    EXPECT_TRUE(menuRunning());
}

TEST_F(IntroSceneTest, RealUnpackingWithTheMenuAndShelfStillWaitsForTheLogo) {
    h.run(IntroScene::createScene<TestMenu, TestShelf>());
    IntroScene* scene = IntroScene::getInstance();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getResourceManager(), nullptr);
    scene->getResourceManager()->waitForWorker();
    h.step();
    EXPECT_TRUE(scene->isUnpackingDone());
    EXPECT_TRUE(std::filesystem::exists(tmp / "data/compressable/sounds/click.wav"));

    h.advance(kEndEvent + IntroScene::kEndDelay - 0.2f);
    EXPECT_EQ(TestMenu::made, 0);
    h.advance(0.3f);
    EXPECT_EQ(TestMenu::made, 1);
    EXPECT_EQ(TestShelf::getInstance()->parent, TestMenu::last);
    h.advance(IntroScene::kFadeSeconds + 0.1f);
    EXPECT_TRUE(menuRunning());
}

}  // namespace
