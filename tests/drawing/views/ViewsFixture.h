#pragma once
// A running headless scene with a plain parent node for the views, stepped with a fixed dt. The
// overlay's frames are the plain stand-ins (the art is not built for tests); they have the art's
// sizes. The log is captured, which keeps the stand-in lines off the test output.
#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneHarness.h"

namespace views_testing {

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.ok());
        engine::Scene* scene = engine::Scene::create();
        parent = engine::Node::create();
        parent->setPosition(200, 100);
        scene->addChild(parent);
        harness.run(scene);
    }
    void advance(float seconds) { harness.advance(seconds); }

    // The sprite shows the frame of that name from the cache.
    static bool shows(engine::Sprite* sprite, const std::string& frameName) {
        return sprite && sprite->getSpriteFrame() == engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    }

    testing_support::LogCapture log;
    testing_support::SceneHarness harness{640, 480};
    engine::Node* parent = nullptr;
};

}  // namespace views_testing
