/*
 * Drives the director frame by frame and checks its scene stack, frame order, settings, teardown
 * and transitions. Scenes append their lifecycle callbacks to a shared log; a test clears it
 * before the part it looks at and then compares it whole, so a missing, extra or misplaced
 * callback fails. Running, pushing, popping or replacing a scene is only a request, which the next
 * mainLoop() call carries out, so the checks on its effect follow a step(). RefPtrs keep scenes
 * alive where a test still looks at them after the director has let go.
 */
#include "engine/core/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TransitionScene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "tests/engine/core/EngineTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using engine_test::DirectorTest;

namespace {

// A scene that writes its lifecycle callbacks to a shared log.
class LoggingScene : public Scene {
public:
    // Returns an autoreleased scene, so the caller has to retain it or hand it to the director
    // before the pool next drains. The log is borrowed and must outlive the scene's last callback.
    static LoggingScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* scene = new LoggingScene();
        scene->init();
        scene->_label = name;
        scene->_log = log;
        scene->autorelease();
        return scene;
    }
    // Each override records before it calls the base class, so whatever the base call sets off
    // appears in the log after this scene's own entry.
    void onEnter() override { record("enter"); Scene::onEnter(); }
    void onEnterTransitionDidFinish() override { record("enterDone"); Scene::onEnterTransitionDidFinish(); }
    void onExitTransitionDidStart() override { record("exitStart"); Scene::onExitTransitionDidStart(); }
    void onExit() override { record("exit"); Scene::onExit(); }
    void cleanup() override { record("cleanup"); Scene::cleanup(); }

private:
    void record(const char* what) { _log->push_back(_label + "." + what); }
    std::string _label;
    std::vector<std::string>* _log = nullptr;
};

using Log = std::vector<std::string>;

// The log outlives the director's teardown, which still reports to it.
class SceneStackTest : public DirectorTest {
protected:
    // A fixture member is destroyed only after TearDown() has reset the director; a local in the
    // test body would be gone by then.
    Log log;
};

}  // namespace

TEST_F(SceneStackTest, SceneStackCallbacksThroughPushPopAndReplace) {
    RefPtr<LoggingScene> a = LoggingScene::create("A", &log);
    RefPtr<LoggingScene> b = LoggingScene::create("B", &log);
    // C is first used three frames further on; without this reference the pool drain of the first
    // frame would destroy it.
    RefPtr<LoggingScene> c = LoggingScene::create("C", &log);

    director()->runWithScene(a);
    EXPECT_EQ(director()->getRunningScene(), nullptr);  // takes effect with the next frame
    step();
    EXPECT_EQ(log, (Log{"A.enter", "A.enterDone"}));
    EXPECT_EQ(director()->getRunningScene(), a.get());

    log.clear();
    // Only queues the change, so A remains the running scene until the step.
    director()->pushScene(b);
    EXPECT_EQ(director()->getRunningScene(), a.get());
    step();
    EXPECT_EQ(log, (Log{"A.exitStart", "A.exit", "B.enter", "B.enterDone"}));  // A stays: no cleanup
    EXPECT_EQ(director()->getSceneCount(), 2u);

    log.clear();
    director()->popScene();
    step();
    // B leaves the stack for good and is cleaned up. A was kept without cleanup, so it simply
    // enters again.
    EXPECT_EQ(log, (Log{"B.exitStart", "B.exit", "B.cleanup", "A.enter", "A.enterDone"}));
    EXPECT_EQ(director()->getSceneCount(), 1u);

    log.clear();
    // Replacing takes A off the stack, hence its cleanup and a scene count that stays at 1.
    director()->replaceScene(c);
    step();
    EXPECT_EQ(log, (Log{"A.exitStart", "A.exit", "A.cleanup", "C.enter", "C.enterDone"}));
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_EQ(director()->getRunningScene(), c.get());
}

// A popped scene that nothing else holds is gone before the scene under it enters again, so that
// the two never hold their textures at the same time (a colouring page and the chooser under it);
// so is what was autoreleased since the last frame (a sprite the page made in its last input
// handler to draw its canvas once, which would keep that canvas).
TEST_F(SceneStackTest, APoppedSceneAndWhatWasAutoreleasedAreDestroyedBeforeTheOneUnderItEnters) {
    // Logs its own destruction, which shows when the pool was drained relative to the scene
    // switch.
    struct MortalObject : Ref {
        Log* log = nullptr;
        ~MortalObject() override { log->push_back("sprite.destroyed"); }
    };
    struct MortalScene : Scene {
        Log* log = nullptr;
        std::string name;
        ~MortalScene() override { log->push_back(name + ".destroyed"); }
        void onEnter() override {
            log->push_back(name + ".enter");
            Scene::onEnter();
        }
    };
    auto make = [this](const std::string& name) {
        auto* scene = new MortalScene();
        scene->init();
        scene->log = &log;
        scene->name = name;
        scene->autorelease();
        return scene;
    };
    RefPtr<Scene> under = make("under");
    director()->runWithScene(under);
    step();
    // No RefPtr is kept for the page: after this step's drain the stack alone holds it, and the
    // pop ends its life. The scene underneath is held by the test, so it can't die with it.
    director()->pushScene(make("page"));
    step();
    log.clear();
    auto* sprite = new MortalObject();
    sprite->log = &log;
    sprite->autorelease();
    director()->popScene();
    step();
    // Both destructions have to precede the enter. The pooled object goes first, then the page.
    EXPECT_EQ(log, (Log{"sprite.destroyed", "page.destroyed", "under.enter"}));
}

TEST_F(SceneStackTest, PopToRootCleansUpEverySceneAboveTheRoot) {
    RefPtr<LoggingScene> a = LoggingScene::create("A", &log);
    director()->runWithScene(a);
    step();
    director()->pushScene(LoggingScene::create("B", &log));
    step();
    director()->pushScene(LoggingScene::create("C", &log));
    step();
    log.clear();
    director()->popToRootScene();
    step();
    // B had already exited when C covered it, so it gets only its cleanup, and gets it before C
    // starts to exit. C was running and goes through the whole exit sequence. A is entered once,
    // with no stop at B on the way down.
    EXPECT_EQ(log, (Log{"B.cleanup", "C.exitStart", "C.exit", "C.cleanup", "A.enter", "A.enterDone"}));
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_EQ(director()->getRunningScene(), a.get());
}

TEST_F(SceneStackTest, PoppingTheLastSceneEndsTheRun) {
    director()->runWithScene(LoggingScene::create("A", &log));
    step();
    log.clear();
    director()->popScene();
    // The pop alone doesn't end the run; the scene still has to exit in the next frame.
    EXPECT_FALSE(director()->hasEnded());
    step();
    EXPECT_EQ(log, (Log{"A.exitStart", "A.exit", "A.cleanup"}));
    EXPECT_TRUE(director()->hasEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(director()->isAnimationRunning());
    // Set by NullGLView::end(), so the director has also told the view to close.
    EXPECT_TRUE(view->ended);
}

TEST_F(SceneStackTest, SceneChangeFromAScheduledCallbackTakesEffectInTheSameFrame) {
    RefPtr<LoggingScene> a = LoggingScene::create("A", &log);
    director()->runWithScene(a);
    step();
    RefPtr<LoggingScene> b = LoggingScene::create("B", &log);
    // With a delay of 0 the callback is due in the next update. The director switches scenes after
    // that update in the same mainLoop() call, so a single step both runs the callback and makes B
    // the running scene. The lambda holds its own reference to B.
    a->scheduleOnce([b](float) { Director::getInstance()->replaceScene(b); }, 0.0f, "go");
    step();
    EXPECT_EQ(director()->getRunningScene(), b.get());
}

TEST_F(DirectorTest, FrameOrderQueueThenUpdateThenSceneSwitchThenPoolDrain) {
    Scene* scene = runScene();
    std::vector<std::string> order;
    director()->getScheduler()->performFunctionInMainThread([&] { order.push_back("queue"); });
    scene->schedule([&](float) { order.push_back("update"); }, "u");
    step();
    // Functions queued for the main thread run ahead of the scheduled callbacks of the same frame.
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "update"}));

    // Autoreleased objects made during a frame die at its end.
    struct Probe : Ref {
        explicit Probe(bool* dead) : dead(dead) {}
        ~Probe() override { *dead = true; }
        bool* dead;
    };
    bool dead = false;
    // The probe is made inside the frame and its only reference goes to the pool, so it can be
    // dead after one step only if mainLoop() drains the pool after running the queue.
    director()->getScheduler()->performFunctionInMainThread([&] { (new Probe(&dead))->autorelease(); });
    step();
    EXPECT_TRUE(dead);
}

TEST_F(DirectorTest, StoppedAnimationOnlyDrainsTheMainThreadQueue) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.0f, Vec2{100, 0}));
    int scheduled = 0, queued = 0;
    node->schedule([&](float) { ++scheduled; }, "tick");
    // The frame and swap counts are compared with these snapshots because runScene() has already
    // run a frame.
    const uint64_t frames = director()->getTotalFrames();
    const int swaps = view->swaps;

    director()->stopAnimation();
    director()->getScheduler()->performFunctionInMainThread([&] { ++queued; });
    // Thirty steps pass, yet just the queued function runs: no timer, no action, no counted frame
    // and no buffer swap.
    step(30);
    EXPECT_EQ(queued, 1);
    EXPECT_EQ(scheduled, 0);
    EXPECT_EQ(node->getPositionX(), 0.0f);
    EXPECT_EQ(director()->getTotalFrames(), frames);
    EXPECT_EQ(view->swaps, swaps);

    director()->startAnimation();
    // The steps taken while stopped leave no time to catch up: the action sees only this 0.5 s of
    // its 1 s, so it covers half of 100, which is 50.
    step(1, 0.5f);
    EXPECT_EQ(scheduled, 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
}

TEST_F(SceneStackTest, ResetTearsDownScenesSchedulesAndListeners) {
    RefPtr<LoggingScene> a = LoggingScene::create("A", &log);
    director()->runWithScene(a);
    step();
    int runs = 0;
    a->schedule([&](float) { ++runs; }, "tick");
    Scheduler* oldScheduler = director()->getScheduler();
    // Keeps the old scheduler alive past the reset so that it can be ticked by hand below.
    oldScheduler->retain();
    log.clear();

    Director::reset();
    EXPECT_EQ(log, (Log{"A.exitStart", "A.exit", "A.cleanup"}));
    EXPECT_FALSE(a->isScheduled("tick"));
    // Nobody drives the old scheduler any more, so only a direct update can show that the callback
    // was really removed and not just left idle.
    oldScheduler->update(0.1f);
    EXPECT_EQ(runs, 0);
    // The old scheduler is still retained, so its address can't have been reused and a different
    // pointer means a new object.
    EXPECT_NE(Director::getInstance()->getScheduler(), oldScheduler);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    oldScheduler->release();
}

TEST_F(DirectorTest, SizesComeFromTheViewOrTheTestSize) {
    EXPECT_EQ(director()->getWinSize(), Size(kWidth, kHeight));
    EXPECT_EQ(director()->getVisibleSize(), Size(kWidth, kHeight));
    EXPECT_EQ(director()->getVisibleOrigin(), Vec2::ZERO);
    // The scale factor affects the size in pixels: 800 × 600 points at factor 2 are 1600 × 1200
    // pixels.
    director()->setContentScaleFactor(2.0f);
    EXPECT_EQ(director()->getWinSizeInPixels(), Size(kWidth * 2, kHeight * 2));

    // The director owned the view, so the fixture's `view` pointer must not be used from here on.
    // Without a view the visible size is the one set by hand, and a new Layer takes that size too.
    director()->setOpenGLView(nullptr);
    director()->setWinSizeWithoutView(Size(320, 480));
    EXPECT_EQ(director()->getVisibleSize(), Size(320, 480));
    EXPECT_EQ(Layer::create()->getContentSize(), Size(320, 480));
}

TEST_F(DirectorTest, InvalidSettingsAreRefusedWithALogLine) {
    testing_support::LogCapture logs;
    // A fraction below 1 is accepted. The zero and the negative factor after it are refused, and a
    // refused value leaves the last good one, 0.7, in place.
    director()->setContentScaleFactor(0.7f);
    director()->setContentScaleFactor(0.0f);
    director()->setContentScaleFactor(-1.0f);
    EXPECT_FLOAT_EQ(director()->getContentScaleFactor(), 0.7f);
    // Refused as well, so the interval stays at 1/60 s.
    director()->setAnimationInterval(0.0f);
    EXPECT_FLOAT_EQ(director()->getAnimationInterval(), 1.0f / 60.0f);
    director()->runWithScene(nullptr);
    director()->pushScene(nullptr);
    EXPECT_EQ(director()->getSceneCount(), 0u);
    EXPECT_TRUE(logs.contains("Director: content scale factor 0"));
    EXPECT_TRUE(logs.contains("Director: runWithScene with a null scene"));
}

TEST_F(DirectorTest, PurgeCachedDataRunsEveryHook) {
    int a = 0, b = 0;
    director()->addPurgeCacheHook([&] { ++a; });
    director()->addPurgeCacheHook([&] { ++b; });
    director()->purgeCachedData();
    // Hooks stay registered after a purge, so the second call runs both again and each count
    // reaches 2.
    director()->purgeCachedData();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
}

// --- transitions -------------------------------------------------------------------------------

TEST_F(SceneStackTest, ReplaceThroughATransition) {
    RefPtr<LoggingScene> a = LoggingScene::create("A", &log);
    RefPtr<LoggingScene> b = LoggingScene::create("B", &log);
    director()->runWithScene(a);
    step();
    log.clear();

    // The outgoing scene isn't passed in: create() takes the running one, so A must have entered
    // before this call.
    RefPtr<TransitionScene> transition = TransitionScene::create(1.0f, b);
    ASSERT_NE(transition, nullptr);
    EXPECT_EQ(transition->getOutScene(), a.get());
    director()->replaceScene(transition);
    // This frame starts the transition and its own 0.25 s doesn't count. The 1 s is reached after
    // four more frames, the three and the one stepped below.
    step(1, 0.25f);
    // A has begun to leave but hasn't exited, and B has entered but isn't told yet that the
    // transition is over. Input stays off for as long as both are on show.
    EXPECT_EQ(log, (Log{"A.exitStart", "B.enter"}));
    EXPECT_EQ(director()->getRunningScene(), transition);
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());
    EXPECT_TRUE(a->isRunning());  // both scenes live during the transition
    EXPECT_TRUE(b->isRunning());

    log.clear();
    step(3, 0.25f);
    EXPECT_TRUE(log.empty());
    step(1, 0.25f);  // 1.0 s after the transition began
    // The end comes as one block: A exits and is cleaned up, then B is told it has arrived. B also
    // takes the transition's place on the stack, so the count stays at 1.
    EXPECT_EQ(log, (Log{"A.exit", "A.cleanup", "B.enterDone"}));
    EXPECT_EQ(director()->getRunningScene(), b.get());
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_FALSE(transition->isRunning());
}

TEST_F(SceneStackTest, PushThroughATransitionKeepsTheOutgoingSceneForPop) {
    RefPtr<LoggingScene> a = LoggingScene::create("A", &log);
    RefPtr<LoggingScene> b = LoggingScene::create("B", &log);
    director()->runWithScene(a);
    step();
    director()->pushScene(TransitionScene::create(0.5f, b));
    // One frame to start and two of 0.25 s to cover the 0.5 s.
    step(3, 0.25f);
    EXPECT_EQ(director()->getRunningScene(), b.get());
    EXPECT_EQ(director()->getSceneCount(), 2u);
    // The log hasn't been cleared since the run began, so this covers A's whole life so far.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A.cleanup"), 0);

    log.clear();
    director()->popScene();
    step();
    // The same sequence as after a plain push, so the transition has left A fit to enter again.
    EXPECT_EQ(log, (Log{"B.exitStart", "B.exit", "B.cleanup", "A.enter", "A.enterDone"}));
}

TEST_F(SceneStackTest, TransitionTornDownMidwayExitsBothScenes) {
    RefPtr<LoggingScene> a = LoggingScene::create("A", &log);
    RefPtr<LoggingScene> b = LoggingScene::create("B", &log);
    director()->runWithScene(a);
    step();
    director()->replaceScene(TransitionScene::create(1.0f, b));
    step();
    log.clear();
    Director::reset();
    // A had already logged exitStart and B its enter, so the teardown adds only what each still
    // lacks. A finishes leaving first, then B goes through a full exit without ever having got
    // enterDone.
    EXPECT_EQ(log, (Log{"A.exit", "A.cleanup", "B.exitStart", "B.exit", "B.cleanup"}));
    // The transition had switched input off; that must not carry over to the new director.
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
}

namespace {
// What a fade subclass looks like: its own timeline, hideOutShowIn half-way, finish at the end.
// `switches`: like a fade through a colour, which shows neither scene at its midpoint and
// switches there.
class HalfwayTransition : public TransitionScene {
public:
    static HalfwayTransition* create(float duration, Scene* scene, bool switches = false) {
        auto* t = new HalfwayTransition();
        // Set before initWithDuration() so that switchesAtMidpoint() gives the same answer from
        // initialisation on.
        t->_switches = switches;
        t->initWithDuration(duration, scene);
        t->autorelease();
        return t;
    }

protected:
    bool switchesAtMidpoint() const override { return _switches; }
    void startTransition() override {
        // Hidden at first, because B may already have entered while A is still the scene to be
        // seen.
        _inScene->setVisible(false);
        // The sequence runs on the transition node itself, which is why the callbacks can use
        // `this`. For a duration of 1 s, hideOutShowIn() comes at 0.5 s and finish() at 1 s.
        runAction(Sequence::create(DelayTime::create(_duration / 2), CallFunc::create([this] { hideOutShowIn(); }),
                                   DelayTime::create(_duration / 2), CallFunc::create([this] { finish(); })));
    }

private:
    bool _switches = false;
};
}  // namespace

TEST_F(SceneStackTest, TransitionSubclassDrivesItsOwnTimeline) {
    RefPtr<LoggingScene> a = LoggingScene::create("A", &log);
    RefPtr<LoggingScene> b = LoggingScene::create("B", &log);
    director()->runWithScene(a);
    step();
    director()->replaceScene(HalfwayTransition::create(1.0f, b));
    step(1, 0.25f);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    // Without the starting frame, two frames of 0.25 s reach the 0.5 s midpoint, and two more
    // below reach the end.
    step(2, 0.25f);
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    step(2, 0.25f);
    EXPECT_EQ(director()->getRunningScene(), b.get());
    EXPECT_TRUE(a->isVisible());  // visibility restored for whoever shows A again
}

TEST_F(SceneStackTest, ATransitionThatSwitchesAtItsMidpointExitsTheOutgoingSceneBeforeTheIncomingEnters) {
    struct Case {
        const char* name;
        bool push;
        bool finishedEarly;   // finish() before the midpoint
        // Expected callbacks for each stretch, with the log cleared in between. The early-finish
        // case skips the midpoint check, so its middle list is left empty.
        Log firstHalf, atMidpoint, atEnd;
    } cases[] = {
        {"replaced", false, false, {"A.exitStart"}, {"A.exit", "A.cleanup", "B.enter"}, {"B.enterDone"}},
        {"pushed", true, false, {"A.exitStart"}, {"A.exit", "B.enter"}, {"B.enterDone"}},
        {"finished early", false, true, {"A.exitStart"}, {}, {"A.exit", "A.cleanup", "B.enter", "B.enterDone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset inside makes the previous case's scenes log their teardown, which the clear()
        // further down discards before anything is compared.
        SetUp();   // a fresh director for each case
        RefPtr<LoggingScene> a = LoggingScene::create("A", &log);
        RefPtr<LoggingScene> b = LoggingScene::create("B", &log);
        director()->runWithScene(a);
        step();
        log.clear();
        RefPtr<TransitionScene> transition = HalfwayTransition::create(1.0f, b, true);
        if (c.push)
            director()->pushScene(transition);
        else
            director()->replaceScene(transition);
        step(1, 0.25f);
        EXPECT_EQ(log, c.firstHalf);
        EXPECT_FALSE(b->isRunning()) << "the incoming scene waits for the midpoint";
        log.clear();
        if (c.finishedEarly) {
            // With the midpoint not reached, finish() itself has to make the switch: A's exit and
            // B's enter are logged within this call, before any further frame and still in that
            // order.
            transition->finish();
        } else {
            step(2, 0.25f);
            EXPECT_EQ(log, c.atMidpoint);
            EXPECT_FALSE(a->isRunning());
            EXPECT_TRUE(b->isRunning());
            log.clear();
            step(2, 0.25f);
        }
        EXPECT_EQ(log, c.atEnd);
        // One case called finish() outside a frame, so the stack is looked at only after another
        // one has run.
        step();
        EXPECT_EQ(director()->getRunningScene(), b.get());
        EXPECT_EQ(director()->getSceneCount(), c.push ? 2u : 1u);
        EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
        // A pushed transition must have left A on the stack without cleanup; popping B proves it
        // by entering A again.
        if (c.push) {
            log.clear();
            director()->popScene();
            step();
            EXPECT_EQ(log, (Log{"B.exitStart", "B.exit", "B.cleanup", "A.enter", "A.enterDone"}));
        }
    }
}

TEST_F(DirectorTest, TransitionRefusesAMissingOrSameScene) {
    testing_support::LogCapture logs;
    EXPECT_EQ(TransitionScene::create(1.0f, nullptr), nullptr);
    Scene* running = runScene();
    // The running scene becomes the outgoing one, so passing it in as well would make it leave and
    // enter at once. The result is null, which callers have to check.
    EXPECT_EQ(TransitionScene::create(1.0f, running), nullptr);
    EXPECT_TRUE(logs.contains("TransitionScene: incoming and outgoing scene are the same"));
}
