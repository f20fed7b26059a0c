#pragma once
// A running headless scene with a plain parent node for the views, stepped with a fixed dt. The
// overlay's frames are the plain stand-ins (the art is not built for tests); they have the art's
// sizes. The log is captured, which keeps the stand-in lines off the test output.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/support/DrawnFrame.h"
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

    // The sprite shows the frame of that name from the cache, or a frame of its own (a copy out of
    // the frame's atlas) that draws exactly the same pixels.
    static bool shows(engine::Sprite* sprite, const std::string& frameName) {
        engine::SpriteFrame* cached = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
        if (!sprite || !cached || !sprite->getSpriteFrame()) return false;
        if (sprite->getSpriteFrame() == cached) return true;
        const engine::Image a = drawn(sprite->getSpriteFrame()), b = drawn(cached);
        return !a.isEmpty() && a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() &&
               std::equal(a.getData(), a.getData() + a.getDataLen(), b.getData());
    }
    // A frame drawn untransformed into a canvas of its untrimmed size.
    static engine::Image drawn(engine::SpriteFrame* frame) { return testing_support::drawnFrame(frame); }

    testing_support::LogCapture log;
    testing_support::SceneHarness harness{640, 480};
    engine::Node* parent = nullptr;
};

}  // namespace views_testing
