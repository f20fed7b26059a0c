#pragma once
// The menus on the built asset tree in a headless view: the menus' content scale factor (774 over
// the shorter side, as at launch), a scratch writable folder with its own settings store, short
// WAV files for the menus' sounds (the real ones are packed in the resource archive) and a
// recording audio backend. Tests skip when the asset tree has not been built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "menus/gallery/Gallery.h"
#include "menus/mainmenu/MainMenu.h"
#include "shelf/Shelf.h"
#include "tests/engine/audio/SoundFixtures.h"
#include "tests/support/GLHarness.h"
#include "tests/support/PlayedEffects.h"
#include "tests/support/SceneHarness.h"

class MenuTest : public ::testing::Test {
protected:
    explicit MenuTest(int width = 800, int height = 600) : h(width, height) {}

    void SetUp() override {
        ASSERT_TRUE(h.ok());
        const std::string assets = ZANZO_TEST_ASSET_DIR;
        if (!std::filesystem::exists(assets + "/main_menu/zoo.json") ||
            !std::filesystem::exists(assets + "/gallery_icons1.plist"))
            GTEST_SKIP() << "the menus need the built asset tree, which is not at " << assets;
        for (const char* name : {"click", "mm_scroll_short", "mm_scroll_long", "mm_transition_in"}) {
            std::ofstream(sounds.file(std::string(name) + ".wav"), std::ios::binary)
                << sound_fixtures::wav(sound_fixtures::WavLayout());
        }
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({assets + "/", sounds.path() + "/"});
        files->setWritablePath(writable.path() + "/");
        engine::UserDefault::getInstance()->reopen(writable.file("settings.sqlite"));
        auto backend = std::make_unique<engine::RecordingBackend>();
        audio = backend.get();
        engine::AudioEngine::setBackend(std::move(backend));
        const engine::Size size = engine::Director::getInstance()->getVisibleSize();
        menusFactor = 774.0f / std::min(size.width, size.height);
        engine::Director::getInstance()->setContentScaleFactor(menusFactor);
    }

    void TearDown() override {
        Shelf::finalize();
        Gallery::destroyInstance();
        MainMenu::destroyInstance();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // The effects played so far, by file name without folder or extension.
    std::vector<std::string> effectsPlayed() const { return testing_support::effectsPlayed(*audio); }
    int timesPlayed(const std::string& effect) const {
        const std::vector<std::string> names = effectsPlayed();
        return static_cast<int>(std::count(names.begin(), names.end(), effect));
    }

    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }
    // The top layer of the running scene, as T, or null.
    template <typename T>
    T* runningLayer() const {
        engine::Scene* scene = running();
        return scene && !scene->getChildren().empty() ? dynamic_cast<T*>(scene->getChildren().back()) : nullptr;
    }
    // A node's centre in world points.
    static engine::Vec2 worldCentre(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }
    // A drag through the view in even steps, one frame apart, ending with the finger lifted.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10) {
        h.touchDown(from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            h.touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        h.touchUp(to);
    }

    testing_support::SceneHarness h;
    testing_support::RenderScratchDir writable, sounds;
    engine::RecordingBackend* audio = nullptr;
    float menusFactor = 1;
};
