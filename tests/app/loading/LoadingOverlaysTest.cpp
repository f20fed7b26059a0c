// The loading overlay and the activity indicator on a headless view with the built asset tree.
#include <gtest/gtest.h>

#include "app/layout/NodeBuilders.h"
#include "app/loading/ActivityIndicator.h"
#include "app/loading/LoaderLayer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "tests/support/SceneHarness.h"

using engine::Vec2;
using testing_support::SceneHarness;

namespace {

// Each test gets its own harness, since gtest builds a new fixture object every time. The harness
// is checked before the scene is made, and a failure there stops the test.
class LoadingOverlaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        scene = engine::Scene::create();
        h.run(scene);
    }
    SceneHarness h{200, 150};
    engine::Scene* scene = nullptr;
};

TEST_F(LoadingOverlaysTest, LoaderSwallowsEveryTouchBelowIt) {
    int taps = 0;
    // The button fills the whole 200 × 150 screen, so a tap anywhere would reach it if nothing lay
    // above.
    engine::ui::Button* below = createEmptyButton(scene, 200, 150, Vec2{100, 75}, Vec2::ANCHOR_MIDDLE, 0);
    ASSERT_NE(below, nullptr);
    below->addClickEventListener([&](engine::Ref*) { ++taps; });
    h.tap(Vec2{100, 75});
    ASSERT_EQ(taps, 1);   // the button works on its own

    LoaderLayer* loader = LoaderLayer::create();
    ASSERT_NE(loader, nullptr);
    scene->addChild(loader, 5);
    // One frame passes before the taps, so that the loader is in place when they arrive.
    h.step();
    for (const Vec2 at : {Vec2{100, 75}, Vec2{2, 2}, Vec2{198, 148}}) h.tap(at);   // middle and corners
    EXPECT_EQ(taps, 1);

    loader->removeFromParent();
    h.step();
    // The count goes up again, so the blocking ends with the layer and leaves nothing behind.
    h.tap(Vec2{100, 75});
    EXPECT_EQ(taps, 2);
}

TEST_F(LoadingOverlaysTest, LoaderVeilsTheScreenAndLightsOneDotAfterAnother) {
    // A white ground makes the veil's darkness measurable; it is added first, so the loader is
    // drawn over it.
    scene->addChild(engine::LayerColor::create(engine::Color4B::WHITE));
    LoaderLayer* loader = LoaderLayer::create();
    ASSERT_NE(loader, nullptr);
    scene->addChild(loader);
    const auto& dots = loader->getDots();
    ASSERT_EQ(dots.size(), size_t(LoaderLayer::kDotCount));
    h.step(2);
    EXPECT_EQ(dots[0]->getOpacity(), 255);
    EXPECT_EQ(dots[1]->getOpacity(), 0);
    // The dots follow each other every 0.1 s, so nine take 0.9 s. By now the second is lit and the
    // first is already fading.
    h.advance(0.1f);
    EXPECT_GT(dots[1]->getOpacity(), 200);
    EXPECT_LT(dots[0]->getOpacity(), dots[1]->getOpacity());   // the older dot fades
    h.advance(0.3f);
    const engine::Image frame = h.readScreen();
    // The veil: black at opacity 150 over white leaves 255 × (1 − 150 / 255) = 105 in a corner.
    EXPECT_TRUE(testing_support::pixelNear(frame, 1, 1, engine::Color4B{105, 105, 105, 255}, 3));
    // After one round of nine the first dot is lit again, before its 1.45 s had run out.
    h.advance(0.9f - 0.4f);
    EXPECT_GT(dots[0]->getOpacity(), 200);
    EXPECT_NEAR(dots[0]->getScaleX(), 0.8f, 0.1f);
}

TEST_F(LoadingOverlaysTest, IndicatorGreysItsHostOfAnyKindAndGivesTheColourBack) {
    const engine::Color3B hostColour{200, 40, 90};
    // The row of dots is the only one of these kinds with child nodes, three of them; the others
    // must still grey the host and give its colour back.
    for (const int kind : {ActivityIndicator::kDotRow, 1, 7}) {
        SCOPED_TRACE(kind);
        engine::LayerColor* host = engine::LayerColor::create(engine::Color4B{200, 40, 90, 255}, 80, 40);
        scene->addChild(host);
        ActivityIndicator* indicator = ActivityIndicator::create(host, ActivityIndicator::Style{kind}, true);
        ASSERT_NE(indicator, nullptr);
        EXPECT_EQ(indicator->getParent(), host);
        // The middle of the 80 × 40 host, in the host's own space.
        EXPECT_EQ(indicator->getPosition(), (Vec2{40, 20}));
        EXPECT_EQ(host->getColor(), ActivityIndicator::kHostGrey);
        EXPECT_EQ(indicator->getChildrenCount(), kind == ActivityIndicator::kDotRow ? 3u : 0u);
        h.advance(1.0f);
        // destroy has to do both: restore the colour seen before create, and take the indicator
        // off its host.
        indicator->destroy();
        EXPECT_EQ(host->getColor(), hostColour);
        EXPECT_EQ(host->getChildrenCount(), 0u);
        host->removeFromParent();
    }
    // Without a host there is nothing to cover, and the result is null.
    EXPECT_EQ(ActivityIndicator::create(nullptr, ActivityIndicator::Style{}, true), nullptr);
}

TEST_F(LoadingOverlaysTest, IndicatorDotsSitInARowAndPulseInTurn) {
    engine::Node* host = createNode(scene, 0, Vec2{100, 75}, -1, "");
    ActivityIndicator* indicator = ActivityIndicator::create(host, ActivityIndicator::Style{}, true);
    ASSERT_NE(indicator, nullptr);
    // Tags 1 to 3 run from left to right. Neighbours are 1.5 widths apart from centre to centre,
    // with the middle dot at zero.
    engine::Node* dots[] = {indicator->getChildByTag(1), indicator->getChildByTag(2), indicator->getChildByTag(3)};
    for (engine::Node* dot : dots) ASSERT_NE(dot, nullptr);
    const float d = dots[1]->getContentSize().width;
    ASSERT_GT(d, 0);
    EXPECT_FLOAT_EQ(dots[0]->getPosition().x, -1.5f * d);
    EXPECT_FLOAT_EQ(dots[1]->getPosition().x, 0);
    EXPECT_FLOAT_EQ(dots[2]->getPosition().x, 1.5f * d);
    // All dots start at scale 0, so nothing shows before the first pulse.
    for (engine::Node* dot : dots) EXPECT_EQ(dot->getScaleX(), 0);

    // The first dot is full at 0.7 s, starts to shrink at 0.8 and is gone at 0.9. The extra 0.05 s
    // puts the readings at about 0.75, 0.95 and 1.65 s, each just past the end of a stage.
    h.advance(0.3f + 0.4f + 0.05f);   // the first dot has grown, the third has not started
    EXPECT_NEAR(dots[0]->getScaleX(), 1.0f, 0.05f);
    EXPECT_EQ(dots[2]->getScaleX(), 0);
    h.advance(0.1f + 0.1f);           // waited 0.1 s and shrunk in 0.1 s
    EXPECT_NEAR(dots[0]->getScaleX(), 0.0f, 0.05f);
    h.advance(0.3f + 0.4f);           // and grows again: it repeats
    EXPECT_NEAR(dots[0]->getScaleX(), 1.0f, 0.1f);
}

}  // namespace
