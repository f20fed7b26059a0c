// The RenderTexture node: size at the content scale factor, saving under the writable directory
// with the callback on the main thread, and a detached sprite that outlives its canvas.
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneHarness.h"

using engine::Color4B;
using engine::Director;
using engine::Image;
using engine::RenderTexture;
using testing_support::regionNear;
using testing_support::RenderScratchDir;
using testing_support::SceneHarness;

namespace {
constexpr Color4B kRed{255, 0, 0, 255};

class RenderTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        scene = engine::Scene::create();
        h.run(scene);
    }
    void TearDown() override {
        Director::getInstance()->setContentScaleFactor(1);
        engine::FileUtils::destroyInstance();
    }
    SceneHarness h{32, 32};
    engine::Scene* scene = nullptr;
};
}  // namespace

TEST_F(RenderTextureTest, SizeInPointsAtTheContentScaleFactor) {
    Director::getInstance()->setContentScaleFactor(2);
    RenderTexture* canvas = RenderTexture::create(10, 6);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getRenderTarget()->getPixelsWide(), 20);
    EXPECT_EQ(canvas->getRenderTarget()->getPixelsHigh(), 12);
    EXPECT_EQ(canvas->getContentSize(), engine::Size(10, 6));
    EXPECT_EQ(canvas->getSprite()->getContentSize(), engine::Size(10, 6));
    // A 2 × 2 point layer fills 4 × 4 pixels of the canvas.
    canvas->beginWithClear(0, 0, 0, 0);
    engine::LayerColor::create(kRed, 2, 2)->visit();
    canvas->end();
    const Image image = canvas->newImage();
    EXPECT_TRUE(regionNear(image, 0, 0, 4, 4, kRed));
    EXPECT_TRUE(regionNear(image, 4, 0, 16, 12, {0, 0, 0, 0}));
    testing_support::LogCapture log;
    EXPECT_EQ(RenderTexture::create(0, 5), nullptr);
    EXPECT_TRUE(log.contains("RenderTexture: "));
}

TEST_F(RenderTextureTest, SavesUnderTheWritableDirectoryAndCallsBackOnTheNextFrame) {
    RenderScratchDir dir;
    engine::FileUtils::getInstance()->setWritablePath(dir.path());
    engine::RefPtr<RenderTexture> canvas = RenderTexture::create(8, 8);   // kept past the pool drains of the steps
    canvas->clear(1, 0, 0, 1);
    std::vector<std::pair<bool, std::string>> calls;
    EXPECT_TRUE(canvas->saveToFile("drawing.png", [&](bool ok, const std::string& path) { calls.emplace_back(ok, path); }));
    const std::string expectedPath = engine::FileUtils::getInstance()->getWritablePath() + "drawing.png";
    EXPECT_TRUE(std::filesystem::exists(expectedPath));   // written before saveToFile returned
    EXPECT_TRUE(calls.empty());
    h.step();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(true, expectedPath));
    Image saved;
    ASSERT_TRUE(saved.initWithImageFile(expectedPath));
    EXPECT_TRUE(regionNear(saved, 0, 0, 8, 8, kRed));
    // A file that cannot be written reports false through the same road.
    EXPECT_FALSE(canvas->saveToFile(dir.file("no-such-folder/x.png"), [&](bool ok, const std::string& path) {
        calls.emplace_back(ok, path);
    }));
    h.step();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[1].first);
}

TEST_F(RenderTextureTest, ADetachedSpriteOutlivesItsCanvas) {
    engine::RefPtr<engine::Sprite> sprite;
    {
        engine::RefPtr<RenderTexture> canvas = RenderTexture::create(32, 32);
        canvas->beginWithClear(0, 0, 0, 0);
        engine::LayerColor::create(kRed, 32, 8)->visit();   // the bottom quarter
        canvas->end();
        sprite = canvas->getSprite();
        sprite->removeFromParent();
    }
    h.step();   // the canvas is gone with the pool drain
    sprite->setPosition(16, 16);
    scene->addChild(sprite.get());
    h.step();
    const Image screen = h.readScreen();
    EXPECT_TRUE(regionNear(screen, 0, 0, 32, 8, kRed));
    EXPECT_TRUE(regionNear(screen, 0, 8, 32, 24, {0, 0, 0, 255}));
}
