// The headless runner's real-time pacing and a whole shelf run of the desktop program against a
// shelf service on 127.0.0.1: --shelf-url, the shelf start after launch, the downloads while the
// script waits, the shelf screen drawn and its analytics posted.
#include "hosts/desktop/ScriptRunner.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Image.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/hosts/desktop/RunProgram.h"
#include "tests/shelf/ShelfTestSupport.h"
#include "tests/support/SceneHarness.h"

using testing_support::pixelNear;
using testing_support::SceneHarness;

TEST(ScriptRunner, RealtimeStepsKeepPaceWithTheWallClock) {
    SceneHarness h(16, 16);
    ASSERT_TRUE(h.ok());
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create({0, 0, 0, 255}));
    engine::Director::getInstance()->runWithScene(scene);
    std::vector<std::chrono::steady_clock::time_point> frames;
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(
        &frames, 0, false, [&](float) { frames.push_back(std::chrono::steady_clock::now()); });
    zanzo_host::ScriptRunner runner(h.view(), 0.05f, nullptr);
    runner.setRealtime(true);
    ASSERT_TRUE(runner.firstFrame());
    ASSERT_TRUE(runner.wait(0.25f));
    engine::Director::getInstance()->getScheduler()->unscheduleUpdate(&frames);
    ASSERT_EQ(frames.size(), 6u);
    // Frame n starts no earlier than n steps after the first (each step keeps its fixed dt).
    for (size_t n = 1; n < frames.size(); ++n)
        EXPECT_GE(frames[n] - frames[0], std::chrono::milliseconds(50 * n - 2)) << n;
}

TEST(DesktopProgram, TheShelfScreenOpensFromTheServiceGivenOnTheCommandLine) {
    testing_support::RenderScratchDir dir;
    shelf_test::ShelfService service;
    ASSERT_TRUE(service.start());
    service.publish(shelf_test::drawableApps(service, 3));
    std::ofstream(dir.file("shelf.script")) << "wait 4\nshot " << dir.file("shelf.png") << "\n";
    ASSERT_EQ(desktop_testing::runProgram({"--headless", "--realtime", "--size", "960x540", "--data-dir",
                                           dir.file("data"), "--shelf-url", service.serviceUrl(), "--script",
                                           dir.file("shelf.script"), "--start", "shelf"}),
              0);
    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(dir.file("shelf.png")));
    // 960 × 540 is wide enough for the band on the left: its white area, and the grid's colour.
    EXPECT_TRUE(pixelNear(shot, 20, 20, {255, 255, 255, 255}, 2));
    EXPECT_TRUE(pixelNear(shot, 940, 20, {230, 243, 245, 255}, 2));
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/shelf/badge.png")));
    std::lock_guard<std::mutex> lock(service.mutex);
    ASSERT_FALSE(service.analyticsBodies.empty());
    EXPECT_NE(service.analyticsBodies.back().find("\"type\":\"open_shelf\""), std::string::npos);
}
