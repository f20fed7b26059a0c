// The application object launched, sent to the background and brought back, over a view without
// GL, a recording host, the recording audio backend and a temporary asset and data folder. The
// director is stepped with a fixed dt.
#include "app/GameApplication.h"

#include "app/ApplicationEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/AppLifecycle.h"
#include "app/StartScenes.h"
#include "app/locale/Locale.h"
#include "app/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/app/RecordingHostBridge.h"
#include "tests/app/ScratchFolders.h"
#include "tests/engine/audio/SoundFixtures.h"
#include "tests/engine/core/EngineTestSupport.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using Calls = std::vector<std::string>;

namespace {

// Drives the game's application object through launch, background, return, resize and close, and
// checks what the director, the host, the sound code and the stored settings show afterwards. Much
// of that state is global, so the fixture resets it before and after a test. A test sets its
// preconditions first, then usually calls launch(), which creates the application and runs one
// frame. From there it calls the lifecycle methods directly and steps frames so that scheduled
// work comes due. Host calls and the two application hooks land in one list, which lets a test
// compare their order.
constexpr float kDt = 1.0f / 60.0f;

// The game's application with its hooks noted in the host's call list.
class TestApplication : public GameApplication {
public:
    explicit TestApplication(testing_support::RecordingHostBridge* host) : _host(host) {}
    void didEnterBackground() override { _host->calls.push_back("hook didEnterBackground"); }
    void willEnterForeground() override { _host->calls.push_back("hook willEnterForeground"); }

private:
    testing_support::RecordingHostBridge* _host;
};

class GameApplicationTest : public ::testing::Test {
protected:
    // Also called by hand in the middle of some tests, always right after TearDown(), so it must
    // build a full starting state and not rely on the fixture being new.
    void SetUp() override {
        Director::reset();
        testing_support::useScratchFolders(tmp);
        // The music tests play "menu", so the asset folder needs a file of that name.
        tmp.put("assets/menu.mp3", sound_fixtures::mp3(sound_fixtures::kMpeg1Layer3, sound_fixtures::kMpeg1Layer3Length, 400));
        auto backend = std::make_unique<RecordingBackend>();
        rec = backend.get();
        AudioEngine::setBackend(std::move(backend));
        Locale::purgeCaches();
        // Only a default: a test that calls useFrame() again before launch() replaces this
        // factory.
        useFrame(1920, 1080);
        GameApplication::setStartSceneFactory(nullptr);
    }
    // The application goes first, while the director, the audio engine and the settings it was
    // launched over still exist.
    void TearDown() override {
        app.reset();
        GameApplication::setStartSceneFactory(nullptr);
        // The factory captures the fixture, so it must not stay installed after the fixture is
        // gone.
        GLView::setFactory(nullptr);
        // Stopped while the audio engine is still up; SoundManager holds the music's id in a
        // static member that outlives a single test.
        SoundManager::stopBackgroundMusic();
        AudioEngine::end();
        Director::reset();
        Locale::purgeCaches();
        UserDefault::destroyInstance();
        FileUtils::destroyInstance();
    }

    // The host makes views of this frame size (pixels).
    void useFrame(float width, float height) {
        // Width and height are captured by value because the factory runs long after useFrame()
        // has returned. Each view it makes adds a name to viewNames, so an empty list means that
        // launch made no view.
        GLView::setFactory([this, width, height](const std::string& name) -> GLView* {
            viewNames.push_back(name);
            return engine_test::NullGLView::create(width, height);
        });
    }
    // Follows the order a platform would: construct, set the context attributes, finish launching,
    // run a frame. ASSERT_TRUE needs a void function and on failure leaves only launch(), so the
    // frame is skipped but the calling test carries on.
    void launch() {
        app = std::make_unique<TestApplication>(host.get());
        app->initGLContextAttrs();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        step(1);
    }
    static Director* director() { return Director::getInstance(); }
    static void step(int frames) {
        for (int i = 0; i < frames; ++i) director()->mainLoop(kDt);
    }
    // Rounds to the nearest frame, because the float division may land just under a whole number:
    // 1.4 s must give 84 frames, where cutting off the fraction could give 83.
    static void stepFor(float seconds) { step(static_cast<int>(std::lround(seconds / kDt))); }
    // Counts since the last host->clear(), not since the start of a stretch of frames.
    size_t foregroundChecks() const { return std::count(host->calls.begin(), host->calls.end(), "isAppForeground"); }
    AudioState musicState() const { return AudioEngine::getState(SoundManager::backgroundMusicId); }

    testing_support::TempDir tmp;
    std::shared_ptr<testing_support::RecordingHostBridge> host = std::make_shared<testing_support::RecordingHostBridge>();
    // Members are initialised in the order they are declared, so host must stay above this line.
    ScopedHostBridge scopedHost{host};
    RecordingBackend* rec = nullptr;
    std::vector<std::string> viewNames;
    std::unique_ptr<TestApplication> app;
};

}  // namespace

TEST_F(GameApplicationTest, AsksForAnRgba8888ContextWithDepthAndStencil) {
    // Every value here differs from the one expected below, so an attribute that
    // initGLContextAttrs() forgot to set would show up.
    GLView::setGLContextAttrs(GLContextAttrs{5, 6, 5, 0, 16, 0, 4});
    TestApplication application(host.get());
    application.initGLContextAttrs();
    const GLContextAttrs attrs = GLView::getGLContextAttrs();
    EXPECT_EQ(attrs.red, 8);
    EXPECT_EQ(attrs.green, 8);
    EXPECT_EQ(attrs.blue, 8);
    EXPECT_EQ(attrs.alpha, 8);
    EXPECT_EQ(attrs.depth, 24);
    EXPECT_EQ(attrs.stencil, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
}

TEST_F(GameApplicationTest, LaunchSetsUpViewFrameRateSoundAndSearchPaths) {
    // This and the next two settings start away from what launch should leave: 0.5 s against 1/60
    // s, stats on against off, and 3 sounds against 32. The checks below then prove that launch
    // changed them.
    director()->setAnimationInterval(0.5f);
    director()->setDisplayStats(true);
    AudioEngine::setMaxAudioInstance(3);
    host->applicationVersion = "3.1";
    launch();

    EXPECT_EQ(app.get(), ZanzoApplication::getInstance());
    // Nothing has cleared the list, so entry 0 is the first call the host ever got: acceleration
    // is asked for before anything else.
    EXPECT_EQ(host->calls.at(0), "setHardwareAccelerated 1");
    EXPECT_EQ(viewNames, (std::vector<std::string>{"My Game"}));
    GLView* view = director()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    // The design size equals the frame size that useFrame() set in SetUp().
    EXPECT_EQ(view->getDesignResolutionSize(), (Size{1920, 1080}));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::NO_BORDER);
    EXPECT_FLOAT_EQ(director()->getAnimationInterval(), 1.0f / 60.0f);
    EXPECT_FALSE(director()->isDisplayStats());
    EXPECT_EQ(director()->getProjection(), Director::Projection::_2D);
    EXPECT_EQ(AudioEngine::getMaxAudioInstance(), 32);
    // The value comes from host->applicationVersion above, so launch has asked the host and stored
    // the answer.
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("RateUsDialogue_AppVersion", ""), "3.1");
    // The reminder of an earlier run is cancelled.
    EXPECT_NE(std::find(host->calls.begin(), host->calls.end(), "cancelLocalNotification 1"), host->calls.end());

    // Ends in a slash, so the folders below can simply be appended. The lists are compared element
    // by element, so a changed order fails as well as a missing folder.
    const std::string root = tmp / "assets/";
    const std::vector<std::string> expected = {
        root,
        tmp / "data/compressable/sounds/",
        root + "utils.bundle/sounds/", root + "utils.bundle/", root + "compressable/",
        root + "compressable/sounds/", root + "sd/",
        root + "res/", root + "fonts/", root + "sounds/", root + "strings/", root + "audio/",
    };
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), expected);
}

TEST_F(GameApplicationTest, AViewTheHostAlreadyGaveIsKept) {
    // Set before launch(), so the application finds a view in the director and must not call the
    // factory, whose frame would be 1920x1080.
    director()->setOpenGLView(engine_test::NullGLView::create(1024, 768));
    launch();
    EXPECT_TRUE(viewNames.empty());
    EXPECT_EQ(director()->getOpenGLView()->getDesignResolutionSize(), (Size{1024, 768}));
    // The shorter side is 768, which gives about 1.008; the factor may go above 1.
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 774.0f / 768.0f);
}

TEST_F(GameApplicationTest, ContentScaleSpansTheShorterSideWith774AssetPixels) {
    // The first two cases swap width and height and expect the same factor, 774 / 1080 or about
    // 0.717, so orientation plays no part. The last has a shorter side of exactly 774 and gives 1.
    const struct { float width, height, factor; } cases[] = {
        {1920, 1080, 774.0f / 1080}, {1080, 1920, 774.0f / 1080}, {1000, 1000, 774.0f / 1000},
        {2048, 1536, 774.0f / 1536}, {774, 1034, 1.0f},
    };
    for (const auto& c : cases) {
        // Each size needs a fresh director and application. The calls stay paired with the
        // framework's own SetUp() and TearDown(), and useFrame() has to come after SetUp(), which
        // installs the default frame.
        TearDown();
        SetUp();
        useFrame(c.width, c.height);
        launch();
        EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), c.factor) << c.width << "x" << c.height;
    }
}

TEST_F(GameApplicationTest, RunStartsTheSceneOfTheStartHook) {
    // The hook returns a bare pointer, so this reference keeps the scene alive for the checks
    // after launch.
    RefPtr<Scene> chosen = Scene::create();
    GameApplication::setStartSceneFactory([&] { return chosen.get(); });
    launch();
    EXPECT_EQ(director()->getRunningScene(), chosen.get());
    EXPECT_TRUE(chosen->isRunning());
}

TEST_F(GameApplicationTest, WithoutAStartSceneRunsThePlaceholder) {
    testing_support::LogCapture log;
    // A hook that is set but returns null is a different case from no hook: it is logged, and
    // launch must still succeed with some scene running.
    GameApplication::setStartSceneFactory([] { return static_cast<Scene*>(nullptr); });
    launch();
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_TRUE(log.contains("GameApplication: the start hook made no scene"));

    // The second half launches with no hook at all, as SetUp() has cleared it, and a scene must
    // run then too.
    TearDown();
    SetUp();
    launch();
    ASSERT_NE(director()->getRunningScene(), nullptr);
}

TEST_F(GameApplicationTest, WithoutAStartHookRunsTheGamesFirstScene) {
    RefPtr<Scene> first = Scene::create();
    registerStartScene(GameApplication::kFirstSceneName, "", [&](const std::vector<std::string>&) { return first.get(); });
    GameApplication::setStartSceneFactory(nullptr);
    launch();
    EXPECT_EQ(director()->getRunningScene(), first.get());
    // TearDown() does not touch the registry, and the factory refers to a local variable, so the
    // entry has to go before the test ends.
    unregisterStartScene(GameApplication::kFirstSceneName);
}

TEST_F(GameApplicationTest, ANamedStartSceneIsMadeAtLaunchFromItsArguments) {
    RefPtr<Scene> chosen = Scene::create();
    std::vector<std::string> seen;
    // The factory checks its own timing: it gives the scene only if the last search path is
    // already the audio folder that launch adds. Run too early, it returns null and the
    // running-scene check below fails.
    registerStartScene("test-start", "WORDS", [&](const std::vector<std::string>& args) -> Scene* {
        seen = args;
        // Made inside the launch: the game's search paths are there already.
        return FileUtils::getInstance()->getSearchPaths().back() == tmp / "assets/audio/" ? chosen.get() : nullptr;
    });
    GameApplication::setStartScene("test-start", {"one", "two"});
    EXPECT_TRUE(seen.empty());   // nothing is made before the launch
    launch();
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(director()->getRunningScene(), chosen.get());
    EXPECT_FALSE(GameApplication::startSceneFailed());

    // A name nobody registered leaves the placeholder, and the program can tell.
    TearDown();
    SetUp();
    GameApplication::setStartScene("nobody-registered-this", {});
    launch();
    ASSERT_NE(director()->getRunningScene(), nullptr);
    // "test-start" is still registered at this point, so the check also shows that an unknown name
    // does not fall back to another registered scene.
    EXPECT_NE(director()->getRunningScene(), chosen.get());
    EXPECT_TRUE(GameApplication::startSceneFailed());
    unregisterStartScene("test-start");
}

TEST_F(GameApplicationTest, BackgroundStopsTheLoopPausesTheMusicAndSchedulesTheReminder) {
    // Both texts are the same, so the expected reminder does not depend on which of them is used.
    tmp.put("assets/localization/English/Localized.strings", "notificationText1 = Come back\nnotificationText2 = Come back\n");
    Locale::setCode("en", false);
    launch();
    SoundManager::playBackgroundMusic("menu", 1.0f, true);
    // Drops the calls made during launch, so the full list can be compared below.
    host->clear();

    app->applicationDidEnterBackground();
    EXPECT_FALSE(director()->isAnimationRunning());
    EXPECT_EQ(musicState(), AudioState::Paused);
    // The old reminder is cancelled before the new one is shown under the same id, 1, and the
    // application's hook runs last.
    EXPECT_EQ(host->calls, (Calls{"cancelLocalNotification 1", "showLocalNotification 1 259200 Come back",
                                  "hook didEnterBackground"}));

    // A second background period replaces the pending reminder rather than adding one.
    app->applicationWillEnterForeground();
    // Coming back cancels the reminder too. Without this clear, front() could be that call and not
    // the one from the second background period.
    host->clear();
    app->applicationDidEnterBackground();
    EXPECT_EQ(host->calls.front(), "cancelLocalNotification 1");
}

TEST_F(GameApplicationTest, ReturnResumesTheMusicOnceTheHostSaysForeground) {
    launch();
    SoundManager::playBackgroundMusic("menu", 1.0f, true);
    app->applicationDidEnterBackground();
    host->clear();
    testing_support::LogCapture log;

    app->applicationWillEnterForeground();
    EXPECT_TRUE(director()->isAnimationRunning());
    EXPECT_EQ(host->calls, (Calls{"cancelLocalNotification 1", "hook willEnterForeground"}));
    // Returning does not start the music at once; it only schedules a check, which asks the host
    // later.
    EXPECT_TRUE(director()->getScheduler()->isScheduled("schedulerFuncResumeBackgroundMusic", app.get()));

    // 84 frames, just short of the first check at 1.5 s, or 90 frames. The next 0.2 s brings the
    // total to 96 frames, so the check falls between the two looks.
    stepFor(1.4f);
    EXPECT_EQ(musicState(), AudioState::Paused);
    EXPECT_EQ(foregroundChecks(), 0u);
    stepFor(0.2f);
    EXPECT_EQ(foregroundChecks(), 1u);
    EXPECT_EQ(musicState(), AudioState::Playing);
    EXPECT_TRUE(log.contains("schedulerFuncResumeBackgroundMusic foreground"));
    // 3.1 s after the return, past the second check at 3 s. It still runs although the music is
    // already playing.
    stepFor(1.5f);
    EXPECT_EQ(foregroundChecks(), 2u);
    // Long enough for two more checks if the schedule had no end; the count stays at two and the
    // entry is gone.
    stepFor(3.0f);
    EXPECT_EQ(foregroundChecks(), 2u);
    EXPECT_FALSE(director()->getScheduler()->isScheduled("schedulerFuncResumeBackgroundMusic", app.get()));
}

TEST_F(GameApplicationTest, MusicStaysPausedWhileTheHostStillSaysBackground) {
    launch();
    SoundManager::playBackgroundMusic("menu", 1.0f, true);
    app->applicationDidEnterBackground();
    host->foreground = false;
    testing_support::LogCapture log;

    app->applicationWillEnterForeground();
    stepFor(3.5f);
    // The call list is not cleared in this test, so a count of two also shows that neither launch
    // nor the return itself asks the host.
    EXPECT_EQ(foregroundChecks(), 2u);   // at 1.5 s and at 3 s
    EXPECT_EQ(musicState(), AudioState::Paused);
    EXPECT_TRUE(log.contains("schedulerFuncResumeBackgroundMusic background"));
    EXPECT_FALSE(log.contains("schedulerFuncResumeBackgroundMusic foreground"));
}

TEST_F(GameApplicationTest, TwoQuickReturnsLeaveOnePendingCheck) {
    launch();
    SoundManager::playBackgroundMusic("menu", 1.0f, true);
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    // Leaves the first return's check 0.5 s short of running when the application goes to the
    // background again.
    stepFor(1.0f);
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    host->clear();

    stepFor(1.4f);   // 2.4 s after the first return: its check would have run at 1.5 s
    EXPECT_EQ(foregroundChecks(), 0u);
    // 1.6 s after the second return. One check, not two, means the wait began anew and the earlier
    // schedule was replaced.
    stepFor(0.2f);
    EXPECT_EQ(foregroundChecks(), 1u);
    stepFor(1.5f);
    EXPECT_EQ(foregroundChecks(), 2u);
    stepFor(3.0f);
    EXPECT_EQ(foregroundChecks(), 2u);
}

TEST_F(GameApplicationTest, SettingsHaveFreshInstallDefaultsAndPersist) {
    TestApplication application(host.get());
    EXPECT_EQ(application.getApplicationLocale(), "en");
    EXPECT_TRUE(application.getBackgroundMusicEnabled());
    application.setApplicationLocale("de");
    application.setBackgroundMusicEnabled(false);
    // Drops the settings held in memory, so the reads below must come from what was saved.
    UserDefault::destroyInstance();
    EXPECT_EQ(application.getApplicationLocale(), "de");
    EXPECT_FALSE(application.getBackgroundMusicEnabled());
    // The fallbacks passed here and in the next check, an empty string and true, are the opposite
    // of what is expected, so a missing key cannot pass.
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("application_locale", ""), "de");
    EXPECT_FALSE(UserDefault::getInstance()->getBoolForKey("background_music_enabled", true));
}

TEST_F(GameApplicationTest, ConstantsAndTheSharedInstance) {
    EXPECT_EQ(ZanzoApplication::getInstance(), nullptr);
    {
        // The constructor publishes the shared instance and the destructor takes it back at the
        // end of this block.
        TestApplication application(host.get());
        EXPECT_EQ(ZanzoApplication::getInstance(), &application);
        EXPECT_FLOAT_EQ(application.getShelfScale(), 0.5f);
        EXPECT_EQ(application.getDeviceType(), 4);
        application.addSearchPath("first");
        application.addSearchPath("second");
        const auto paths = FileUtils::getInstance()->getSearchPaths();
        // The size is unsigned, so size() - 2 would wrap round to a huge index on a shorter list.
        ASSERT_GE(paths.size(), 2u);
        EXPECT_EQ(paths[paths.size() - 2], tmp / "assets/first/");
        EXPECT_EQ(paths.back(), tmp / "assets/second/");
    }
    EXPECT_EQ(ZanzoApplication::getInstance(), nullptr);
}

TEST_F(GameApplicationTest, TheEntryKeepsOneApplicationObject) {
    GameApplication* first = createApplication();
    EXPECT_EQ(ZanzoApplication::getInstance(), first);
    GameApplication* second = createApplication();
    EXPECT_EQ(ZanzoApplication::getInstance(), second);
    // The engine's accessor and the game's must name the same object after the replacement.
    EXPECT_EQ(engine::Application::getInstance(), second);
    // The fixture's app is empty in this test, so TearDown() would not destroy this object.
    destroyApplication();
    EXPECT_EQ(ZanzoApplication::getInstance(), nullptr);
}

TEST_F(GameApplicationTest, OpenScreensHearOfTheBackgroundTheCloseAndANewSizeOnlyWhenTheyLayOutAgain) {
    launch();
    Calls heard;
    AppLifecycleHandlers keeping;
    // Notes whether the frame loop is still running at the moment of the call. A notice sent
    // before the loop stopped would read "background, running" and fail the comparison.
    keeping.enteredBackground = [&] { heard.push_back(director()->isAnimationRunning() ? "background, running" : "background"); };
    keeping.willClose = [&] { heard.push_back("close"); };
    const int keeper = subscribeToAppLifecycle(keeping);
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    app->applicationWillClose();
    EXPECT_EQ(heard, (Calls{"background", "close"})) << "after the frame loop stopped";

    // Nobody lays itself out again: the screens keep their design size, scaled to the new frame.
    GLView* view = director()->getOpenGLView();
    view->setFrameSize(1024, 768);
    app->applicationScreenSizeChanged();
    EXPECT_EQ(view->getDesignResolutionSize(), (Size{1920, 1080}));

    Size told;
    AppLifecycleHandlers resizing;
    // Having a screenResized handler is what makes the difference: the earlier subscriber left it
    // unset, and the design size stayed 1920x1080 after the resize.
    resizing.screenResized = [&](const Size& screen) { told = screen; };
    const int resizer = subscribeToAppLifecycle(resizing);
    view->setFrameSize(768, 1024);
    app->applicationScreenSizeChanged();
    EXPECT_EQ(view->getDesignResolutionSize(), (Size{768, 1024}));
    EXPECT_EQ(told, (Size{768, 1024}));
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 774.0f / 768.0f) << "the menus' factor for the new size";

    // The handlers refer to local variables, so both must be unsubscribed before the test returns.
    unsubscribeFromAppLifecycle(keeper);
    unsubscribeFromAppLifecycle(resizer);
    heard.clear();
    app->applicationWillClose();
    EXPECT_TRUE(heard.empty());
}
