// The fade through a colour, on real pixels: the outgoing scene darkens to the colour, the
// incoming one comes out of it, and the scene stack ends as after a plain replace or push.
#include "engine/core/TransitionFade.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"
#include "tests/support/SceneHarness.h"

using engine::Color4B;
using engine::Director;
using engine::LayerColor;
using engine::Scene;
using engine::TransitionFade;
using testing_support::regionNear;
using testing_support::SceneHarness;

namespace {

Scene* colouredScene(Color4B c) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(c));
    return scene;
}

// A layer of the fade colour with opacity a over an opaque scene colour s (premultiplied).
Color4B over(Color4B scene, engine::Color3B fade, uint8_t a) {
    auto ch = [&](int s, int f) { return uint8_t(std::lround((f * a + s * (255 - a)) / 255.0)); };
    return {ch(scene.r, fade.r), ch(scene.g, fade.g), ch(scene.b, fade.b), 255};
}

}  // namespace

TEST(TransitionFade, MidFadePixelsAreTheColourOverTheRightScene) {
    SceneHarness h(16, 16);
    ASSERT_TRUE(h.ok());
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    const engine::Color3B white{255, 255, 255};
    // Held: a frame drains the autorelease pool.
    engine::RefPtr<Scene> out = colouredScene(red), in = colouredScene(blue);
    h.run(out);
    EXPECT_TRUE(regionNear(h.readScreen(), 0, 0, 16, 16, red));

    TransitionFade* fade = TransitionFade::create(1.0f, in, white);
    ASSERT_NE(fade, nullptr);
    Director::getInstance()->replaceScene(fade);
    h.step();   // the transition enters and its first half begins
    ASSERT_NE(fade->getFadeLayer(), nullptr);

    // A quarter through: the outgoing scene under a half-opaque white layer.
    h.advance(0.25f);
    uint8_t a = fade->getFadeLayer()->getDisplayedOpacity();
    EXPECT_NEAR(a, 128, 10);
    EXPECT_TRUE(regionNear(h.readScreen(), 0, 0, 16, 16, over(red, white, a), 1)) << int(a);

    // Three quarters through: the incoming scene under the fading layer.
    h.advance(0.5f);
    a = fade->getFadeLayer()->getDisplayedOpacity();
    EXPECT_NEAR(a, 128, 10);
    EXPECT_TRUE(regionNear(h.readScreen(), 0, 0, 16, 16, over(blue, white, a), 1)) << int(a);

    // After the duration the incoming scene runs on its own.
    h.advance(0.3f);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), in.get());
    EXPECT_TRUE(regionNear(h.readScreen(), 0, 0, 16, 16, blue));
}

TEST(TransitionFade, PushedFadeKeepsTheOutgoingSceneForPop) {
    SceneHarness h(8, 8);
    ASSERT_TRUE(h.ok());
    engine::RefPtr<Scene> menu = colouredScene({0, 255, 0, 255});
    h.run(menu);
    Director::getInstance()->pushScene(TransitionFade::create(0.2f, colouredScene({0, 0, 255, 255})));
    h.advance(0.4f);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
    Director::getInstance()->popScene();
    h.step(2);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), menu.get());
    EXPECT_TRUE(regionNear(h.readScreen(), 0, 0, 8, 8, {0, 255, 0, 255}));
    EXPECT_EQ(TransitionFade::create(1, nullptr), nullptr);
}
