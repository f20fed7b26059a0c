// Frames on demand: a still scene draws nothing; each kind of change draws exactly the frames it
// needs; the host's idle wait follows timers, actions and the main-thread queue.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TransitionFade.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "tests/support/SceneHarness.h"

using namespace engine;
using testing_support::pixelNear;
using testing_support::SceneHarness;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// The node pointers are borrowed: the scene graph keeps the nodes alive, so one that is removed
// may be gone at once. The texture has a reference of its own because a test rewrites its pixels
// directly.
struct Page {
    Scene* scene = nullptr;
    LayerColor* square = nullptr;   // red 8 × 8 at (4, 4)
    Sprite* sprite = nullptr;       // a 4 × 4 texture at (40, 40)
    Label* label = nullptr;
    RenderTexture* canvas = nullptr;   // 16 × 16 at (20, 0)
    RefPtr<Texture2D> texture;
};

Page makePage() {
    Page p;
    p.scene = Scene::create();
    p.square = LayerColor::create(kRed, 8, 8);
    p.square->setPosition(4, 4);
    p.scene->addChild(p.square);
    Image white(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) white.setPixel(x, y, Color4B::WHITE);
    p.texture = Texture2D::createWithImage(white);
    p.sprite = Sprite::createWithTexture(p.texture.get());
    // The position is the sprite's centre, so 4 × 4 at (42, 42) covers 40 to 44 on both axes. The
    // canvas is placed the same way: 16 × 16 at (28, 8) starts at (20, 0).
    p.sprite->setPosition(42, 42);
    p.scene->addChild(p.sprite);
    p.label = Label::createWithSystemFont("a", "DejaVu Sans", 8);
    p.label->setPosition(50, 10);
    p.scene->addChild(p.label);
    p.canvas = RenderTexture::create(16, 16);
    p.canvas->setPosition(28, 8);
    p.scene->addChild(p.canvas);
    return p;
}

class FramesOnDemandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp() makes gtest skip the test body, so no test runs without a
        // working harness.
        ASSERT_TRUE(h.ok());
        page = makePage();
        h.run(page.scene);
        h.step(2);   // settled: whatever loading asked for is drawn
    }
    uint64_t drawn() const { return Director::getInstance()->getDrawnFrames(); }
    // Frames drawn over `frames` steps.
    uint64_t drawnOver(int frames) {
        // Counted as a difference because the set-up has already drawn frames.
        const uint64_t before = drawn();
        h.step(frames);
        return drawn() - before;
    }

    // Declared before the page and so destroyed after it: the page's texture reference is dropped
    // while the harness still exists.
    SceneHarness h{64, 64};
    Page page;
};

}  // namespace

TEST_F(FramesOnDemandTest, AStillSceneDrawsNoFrameAndKeepsItsPixels) {
    const uint64_t steps = Director::getInstance()->getTotalFrames();
    EXPECT_EQ(drawnOver(30), 0u);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), steps + 30);   // the steps still ran
    // With no timer, action or queued function pending, nothing but an outside event needs to wake
    // the host.
    EXPECT_EQ(Director::getInstance()->getIdleWait(), Director::kWaitForever);
    EXPECT_TRUE(pixelNear(h.readScreen(), 6, 6, kRed));   // the last frame stays on screen
}

TEST_F(FramesOnDemandTest, EachKindOfChangeDrawsOneFrame) {
    // The cases share one page and their changes add up, so each has to alter something the
    // earlier ones left alone.
    const struct Case {
        const char* what;
        std::function<void(Page&)> change;
    } cases[] = {
        {"position", [](Page& p) { p.square->setPosition(5, 4); }},
        {"scale", [](Page& p) { p.square->setScale(1.5f); }},
        {"rotation", [](Page& p) { p.square->setRotation(10); }},
        {"content size", [](Page& p) { p.square->setContentSize(Size(9, 9)); }},
        {"visibility", [](Page& p) { p.square->setVisible(false); }},
        {"colour", [](Page& p) { p.square->setColor(Color3B::BLUE); }},
        {"opacity", [](Page& p) { p.square->setOpacity(100); }},
        {"z-order", [](Page& p) { p.square->setLocalZOrder(3); }},
        {"a child added", [](Page& p) { p.scene->addChild(Node::create()); }},
        {"sprite flipped", [](Page& p) { p.sprite->setFlippedX(true); }},
        {"sprite blend", [](Page& p) { p.sprite->setBlendFunc(BlendFunc::ADDITIVE); }},
        {"sprite texture rect", [](Page& p) { p.sprite->setTextureRect(Rect(0, 0, 2, 2)); }},
        {"texture pixels", [](Page& p) {
             // The same size as the texture made in makePage(), so only the pixels change.
             Image blue(4, 4);
             for (int y = 0; y < 4; ++y)
                 for (int x = 0; x < 4; ++x) blue.setPixel(x, y, kBlue);
             p.texture->updateWithImage(blue);
         }},
        {"label text", [](Page& p) { p.label->setString("b"); }},
        {"label colour", [](Page& p) { p.label->setTextColor(Color4B(0, 255, 0, 255)); }},
        {"render texture drawn", [](Page& p) {
             // Nothing is drawn between the two calls; even an empty pass counts as a change.
             p.canvas->begin();
             p.canvas->end();
         }},
        {"render texture cleared", [](Page& p) { p.canvas->clear(0, 0, 1, 1); }},
        {"a child removed", [](Page& p) { p.sprite->removeFromParent(); }},   // last: the sprite goes
        {"touch", [](Page&) {}},   // injected below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous change must have settled, or its frame would be counted for this case.
        ASSERT_EQ(drawnOver(2), 0u);
        // Compared as a string, since == on two char pointers would compare addresses.
        if (std::string(c.what) == "touch") {
            const uint64_t before = drawn();
            // The harness steps the frame inside this call, so the count is taken around it and
            // not by drawnOver().
            h.touchDown(Vec2(1, 1));   // steps one frame
            EXPECT_EQ(drawn() - before, 1u);
            h.touchUp(Vec2(1, 1));
        } else {
            c.change(page);
            // Three steps with one drawn frame show both that the change was drawn and that it
            // didn't keep the loop busy.
            EXPECT_EQ(drawnOver(3), 1u);   // one frame, then still again
        }
    }
}

TEST_F(FramesOnDemandTest, TheFrameShowsTheChange) {
    page.square->setColor(Color3B::BLUE);
    h.step();
    // The square covers 4 to 12 on both axes, so (6, 6) lies well inside it.
    EXPECT_TRUE(pixelNear(h.readScreen(), 6, 6, kBlue));
}

TEST_F(FramesOnDemandTest, ARunningActionDrawsEveryFrameUntilItEnds) {
    page.square->runAction(DelayTime::create(0.1f));   // even an action that moves nothing
    // Zero tells the host not to sleep at all while an action runs.
    EXPECT_EQ(Director::getInstance()->getIdleWait(), 0.0f);
    EXPECT_EQ(drawnOver(6), 6u);   // 0.1 s = 6 steps
    h.step(2);                     // the last step and one quiet frame
    EXPECT_EQ(drawnOver(5), 0u);
}

TEST_F(FramesOnDemandTest, AParticleSystemDrawsWhileItLives) {
    // Emission lasts 0.25 s and the last particle lives 0.25 s more, so the system is busy for
    // about 0.5 s, or 30 steps. At 20 a second about 5 particles are made, below the limit of 10.
    ParticleConfig config;
    config.maxParticles = 10;
    config.emissionRate = 20;
    config.duration = 0.25f;
    config.life = 0.25f;
    page.scene->addChild(ParticleSystemQuad::createWithConfig(config));
    EXPECT_EQ(drawnOver(20), 20u);   // 0.33 s: emitting, then the particles fade out
    h.step(20);                      // 0.5 s all told: every particle has died
    EXPECT_EQ(drawnOver(10), 0u);
}

TEST_F(FramesOnDemandTest, ATransitionDrawsUntilTheNewSceneHasArrived) {
    Director::getInstance()->replaceScene(TransitionFade::create(0.2f, Scene::create()));
    // The fade's 0.2 s are 12 steps of 1/60 s, each of them drawn. The next five steps let the
    // arrival of the new scene settle before stillness is checked.
    EXPECT_EQ(drawnOver(12), 12u);
    h.step(5);
    EXPECT_EQ(drawnOver(5), 0u);
}

TEST_F(FramesOnDemandTest, TheIdleWaitEndsWhenTheNextTimerIsDueAndItStillRunsOnTime) {
    int runs = 0;
    page.scene->scheduleOnce([&runs](float) { ++runs; }, 0.5f, "later");
    // The wait is the time left until the nearest timer; the tolerance allows for float error.
    EXPECT_NEAR(Director::getInstance()->getIdleWait(), 0.5f, 1e-4);
    h.step(6);   // 0.1 s
    // Steps use up the wait: 0.5 s less 0.1 s leaves 0.4 s.
    EXPECT_NEAR(Director::getInstance()->getIdleWait(), 0.4f, 1e-4);
    h.step(1, 0.4f);   // the host slept 0.4 s and hands that over
    EXPECT_EQ(runs, 1);
    // A one-shot timer is gone once it has run, so nothing limits the wait any more.
    EXPECT_EQ(Director::getInstance()->getIdleWait(), Director::kWaitForever);
}

TEST_F(FramesOnDemandTest, AWorkersResultWakesTheLoopAndIsHandledInTheNextFrame) {
    int woken = 0;
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    scheduler->setWakeHandler([&woken] { ++woken; });
    bool ran = false;
    scheduler->performFunctionInMainThread([&ran] { ran = true; });
    // The handler is called while the function is being queued, before any frame. That lets a
    // sleeping host wake up and run it.
    EXPECT_EQ(woken, 1);
    // A waiting function brings the idle wait to zero until a frame has run it.
    EXPECT_EQ(Director::getInstance()->getIdleWait(), 0.0f);
    h.step();
    EXPECT_TRUE(ran);
    // The handler refers to the local `woken`, so it has to be removed before this test returns.
    scheduler->setWakeHandler(nullptr);
}
