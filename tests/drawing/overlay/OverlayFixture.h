#pragma once
// A tools overlay on a plain layer in a headless scene (no page behind it), with the sound
// effects it plays as small files and the recording audio backend, so a test can see which
// effects played. The overlay's art is not built for tests: its frames get their plain stand-ins,
// which have the art's sizes, so every position and hit area is the real one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/sound/SoundManager.h"
#include "drawing/overlay/ToolsLayer.h"
#include "drawing/views/SpriteSwapper.h"
#include "drawing/views/ToolsView.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/audio/SoundFixtures.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneHarness.h"

namespace overlay_testing {

class OverlayFixture {
public:
    // With `artDir`, the overlay's atlases are looked for there (the stand-ins fill in for what is
    // missing); `before` runs on the page layer before the overlay is added.
    OverlayFixture(int width, int height, const std::string& artDir = "",
                   const std::function<void(engine::Layer*)>& before = {})
        : harness(width, height) {
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(tmp.path());
        if (!artDir.empty()) engine::FileUtils::getInstance()->addSearchPath(artDir);
        engine::FileUtils::getInstance()->setWritablePath(tmp / "data");
        const std::string effect = sound_fixtures::wav({44100, 1, 16, 441});
        for (const char* name : {"click", "click-color", "draw-color-select", "draw-erase", "tick"})
            tmp.put(std::string(name) + ".wav", effect);
        auto backend = std::make_unique<engine::RecordingBackend>();
        recorder = backend.get();
        engine::AudioEngine::setBackend(std::move(backend));
        if (!harness.ok()) return;
        engine::Scene* scene = engine::Scene::create();
        page = engine::Layer::create();
        scene->addChild(page);
        if (before) before(page);
        tools = ToolsLayer::createOn(page, nullptr, 200);
        harness.run(scene);
        recorder->clearCalls();
    }
    ~OverlayFixture() {
        engine::AudioEngine::end();
        engine::FileUtils::destroyInstance();
    }

    bool ok() const { return harness.ok() && tools != nullptr; }

    // The sound files played since the last clear, in order ("click.wav", ...).
    std::vector<std::string> played() const {
        std::vector<std::string> files;
        for (const auto& call : recorder->getCalls(engine::AudioOp::Play)) files.push_back(call.file);
        return files;
    }
    void clearSounds() { recorder->clearCalls(); }

    // The world position of a node's centre (of its bounding box).
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 mid(box.getMidX(), box.getMidY());
        return node->getParent() ? node->getParent()->convertToWorldSpace(mid) : mid;
    }
    engine::Vec2 bigButton(const char* name) const { return centreOf(tools->getBigButton(name)); }
    engine::Vec2 swatch(int position) const { return centreOf(tools->getSwatches()[position].get()); }
    engine::Vec2 tool(int t) const;   // the middle of the tool's colour part or image, in the popup

    // A finger on the overlay, as the page forwards it.
    void tap(engine::Vec2 p) {
        tools->touchBegan(p);
        tools->touchEnded(p);
    }

    testing_support::LogCapture log;   // first, so it hears the whole build (and keeps stderr quiet)
    testing_support::TempDir tmp;
    testing_support::SceneHarness harness;
    engine::RecordingBackend* recorder = nullptr;
    engine::Layer* page = nullptr;
    ToolsLayer* tools = nullptr;
};

inline engine::Vec2 OverlayFixture::tool(int t) const {
    ToolsView* view = tools->getPopupToolView(t);
    engine::Node* part = view->getColorPart() ? view->getColorPart() : view->getSwapper()->getSprite();
    return centreOf(part);
}

}  // namespace overlay_testing
