// The headless GL view: the renderer's default target follows the frame size and the resolution
// policy, and touch coordinates convert both ways.
#include "engine/platform/GLViewEGL.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/support/SceneHarness.h"

using engine::Color4B;
using engine::Director;
using engine::Image;
using engine::ResolutionPolicy;
using engine::Vec2;
using testing_support::regionNear;
using testing_support::SceneHarness;

namespace {
constexpr Color4B kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255};

engine::Scene* squareScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(kRed, 8, 8));   // at the design origin
    return scene;
}
}  // namespace

TEST(GLViewEGL, DesignPointsMapOntoTheFrameByThePolicy) {
    SceneHarness h(64, 32);
    ASSERT_TRUE(h.ok());
    // A 32 × 16 design on a 64 × 32 frame: two pixels a point.
    h.view().setDesignResolutionSize(32, 16, ResolutionPolicy::NO_BORDER);
    h.run(squareScene());
    Image screen = h.readScreen();
    EXPECT_TRUE(regionNear(screen, 0, 0, 16, 16, kRed));
    EXPECT_TRUE(regionNear(screen, 16, 0, 48, 32, kBlack));
    // SHOW_ALL of a 16 × 16 design: a 32 × 32 viewport centred, 16 pixels of border each side.
    h.view().setDesignResolutionSize(16, 16, ResolutionPolicy::SHOW_ALL);
    h.step();
    screen = h.readScreen();
    EXPECT_TRUE(regionNear(screen, 16, 0, 16, 16, kRed));
    EXPECT_TRUE(regionNear(screen, 0, 0, 16, 32, kBlack));
    // Touch conversion is the exact inverse of the view's own.
    for (Vec2 p : {Vec2(0, 0), Vec2(3.5f, 12), Vec2(16, 16)}) {
        const Vec2 pixels = engine::pointsToFramePixels(h.view(), p);
        EXPECT_TRUE(h.view().convertFramePixelsToPoints(pixels.x, pixels.y).fuzzyEquals(p, 1e-4f));
    }
}

TEST(GLViewEGL, ANewFrameSizeGetsANewFrameBuffer) {
    SceneHarness h(16, 16);
    ASSERT_TRUE(h.ok());
    h.run(squareScene());
    h.view().setFrameSize(40, 20);
    h.view().setDesignResolutionSize(40, 20, ResolutionPolicy::NO_BORDER);
    h.step();
    const Image screen = h.readScreen();
    EXPECT_EQ(screen.getWidth(), 40);
    EXPECT_EQ(screen.getHeight(), 20);
    EXPECT_TRUE(regionNear(screen, 0, 0, 8, 8, kRed));
    EXPECT_TRUE(regionNear(screen, 8, 0, 32, 20, kBlack));
}

TEST(GLViewEGL, NothingIsDrawnWhileTheFrameLoopIsStopped) {
    SceneHarness h(8, 8);
    ASSERT_TRUE(h.ok());
    h.run(squareScene());
    const uint64_t drawn = h.renderer().getFrameStats().quads;
    EXPECT_GT(drawn, 0u);
    Director::getInstance()->stopAnimation();
    h.renderer().endFrame();   // forget the counters of the last drawn frame
    h.step(3);
    EXPECT_EQ(h.renderer().getFrameStats().quads, 0u);
    EXPECT_EQ(h.renderer().getCurrentStats().drawCalls, 0u);
    Director::getInstance()->startAnimation();
    h.step();
    EXPECT_EQ(h.renderer().getFrameStats().quads, drawn);
}
