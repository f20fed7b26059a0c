#pragma once
// A colouring page on the fixture picture in a 400 × 200 headless view, plus helpers that drive
// its touch callbacks directly (same frame, no stepping) or through the view (stepped).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/catalogue/LevelManager.h"
#include "drawing/overlay/ToolsLayer.h"
#include "drawing/scene/DrawScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/platform/UserDefault.h"
#include "tests/drawing/scene/CanvasOnScreen.h"
#include "tests/support/PictureFixture.h"
#include "tests/support/PlayedEffects.h"
#include "tests/support/SceneHarness.h"

class PageTest : public ::testing::Test {
protected:
    static constexpr engine::Color4B kClear{0, 0, 0, 0};
    static constexpr engine::Color4B kWhite{255, 255, 255, 255};

    void SetUp() override {
        ASSERT_TRUE(h.ok());
        engine::UserDefault::getInstance()->reopen(fixture.writableFile("settings.sqlite"));
        auto backend = std::make_unique<engine::RecordingBackend>();
        audio = backend.get();
        engine::AudioEngine::setBackend(std::move(backend));
        LevelManager::setCurrentPack(0);
        LevelManager::setCurrentLevel(0);
    }

    void TearDown() override { engine::UserDefault::destroyInstance(); }

    // The effects played so far, by file name without folder or extension.
    std::vector<std::string> effectsPlayed() const { return testing_support::effectsPlayed(*audio); }

    // Opens the page; false when it could not be built.
    bool open() {
        engine::Scene* scene = DrawScene::createScene();
        if (!scene) return false;
        page = static_cast<DrawScene*>(scene->getChildren().back());
        h.run(scene);
        return true;
    }

    // Opens the page over the running scene, as the picture chooser pushes it, and lets two frames
    // pass; false when it could not be built.
    bool push() {
        engine::Scene* scene = DrawScene::createScene();
        if (!scene) return false;
        page = static_cast<DrawScene*>(scene->getChildren().back());
        engine::Director::getInstance()->pushScene(scene);
        h.step(2);
        return true;
    }
    // An image the page wrote to the writable folder; a failure to read it fails the test.
    engine::Image load(const std::string& name) const {
        engine::Image image;
        EXPECT_TRUE(image.initWithImageFile(fixture.writableFile(name))) << name;
        return image;
    }

    // A touch driven straight into the page's callbacks (no frame passes).
    struct Finger {
        engine::RefPtr<engine::Touch> touch = engine::makeRef<engine::Touch>();
        bool down(DrawScene* p, engine::Vec2 at) {
            touch->setTouchInfo(1, at);
            return p->onTouchBegan(touch.get(), nullptr);
        }
        void move(DrawScene* p, engine::Vec2 at) {
            touch->updateLocation(at);
            p->onTouchMoved(touch.get(), nullptr);
        }
        void up(DrawScene* p) { p->onTouchEnded(touch.get(), nullptr); }
    };

    // A tap with the current tool at a picture pixel, through the view, then the draw guard's wait.
    void tapPicture(float x, float y) {
        h.tap(PictureFixture::screenPoint(x, y));
        h.step(2);
    }
    // A stroke through the view from one picture pixel to another in `steps` moves.
    void strokePicture(engine::Vec2 from, engine::Vec2 to, int steps = 10) {
        h.touchDown(PictureFixture::screenPoint(from.x, from.y));
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            h.touchMove(PictureFixture::screenPoint(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
        }
        h.touchUp(PictureFixture::screenPoint(to.x, to.y));
        h.step(2);
    }

    // The pixel of a canvas at a picture pixel (premultiplied).
    static engine::Color4B canvasPixel(const engine::Image& image, float pictureX, float pictureY) {
        const engine::Vec2 p = PictureFixture::screenPoint(pictureX, pictureY);
        const int x = static_cast<int>(p.x), yFromTop = image.getHeight() - 1 - static_cast<int>(p.y);
        const uint8_t* px = image.getData() + (static_cast<size_t>(yFromTop) * image.getWidth() + x) * 4;
        return {px[0], px[1], px[2], px[3]};
    }

    PictureFixture fixture;   // before the harness: the harness's director reads the paths
    testing_support::SceneHarness h{PictureFixture::kScreenW, PictureFixture::kScreenH};
    DrawScene* page = nullptr;
    engine::RecordingBackend* audio = nullptr;
};

