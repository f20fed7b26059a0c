#pragma once
// A parents' area test's world: a headless screen of a chosen size (one point is one pixel), the
// built asset tree behind a folder of the test's own files (the button click, the voice-over list),
// a fresh writable folder and settings store, the recording audio backend, and the desktop host
// with a link opener that only notes the addresses it is given.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/host/HostBridge.h"
#include "app/host/desktop/DesktopHostBridge.h"
#include "app/locale/Locale.h"
#include "app/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Node.h"
#include "tests/engine/audio/SoundFixtures.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/SceneHarness.h"

namespace parents_testing {

// The voice-over list the tests offer unless they write their own: English, German, French.
inline const std::string kVoiceOverList = "English\nGerman\nFrench\n";

class ParentsAreaWorld {
public:
    ParentsAreaWorld(int width, int height, const std::string& voiceOverList = kVoiceOverList) : harness(width, height) {
        engine::FileUtils::destroyInstance();
        engine::UserDefault::destroyInstance();
        auto* files = engine::FileUtils::getInstance();
        files->addSearchPath(tmp / "own", true);
        files->setWritablePath(tmp / "data");
        tmp.put("own/click.wav", sound_fixtures::wav({44100, 1, 16, 441}));
        tmp.put("own/voice-over-locale-list.txt", voiceOverList);
        files->purgeCachedEntries();
        Locale::purgeCaches();
        SoundManager::unmuteBackgroundMusic();

        auto backend = std::make_unique<engine::RecordingBackend>();
        recorder = backend.get();
        engine::AudioEngine::setBackend(std::move(backend));

        desktop = std::make_shared<DesktopHostBridge>();
        desktop->setLinkOpener([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        host = std::make_unique<ScopedHostBridge>(desktop);
    }
    ~ParentsAreaWorld() {
        host.reset();
        SoundManager::unmuteBackgroundMusic();
        Locale::purgeCaches();
        engine::AudioEngine::end();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    bool ok() const { return harness.ok(); }

    int clicks() const {
        int n = 0;
        for (const auto& call : recorder->getCalls(engine::AudioOp::Play))
            if (call.file.find("click.wav") != std::string::npos) ++n;
        return n;
    }

    // The world point at the middle of a node's content.
    static engine::Vec2 middleOf(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // The node's content rectangle in world points.
    static engine::Rect worldBox(const engine::Node* node) {
        const engine::Vec2 a = node->convertToWorldSpace({0, 0});
        const engine::Size s = node->getContentSize();
        const engine::Vec2 b = node->convertToWorldSpace({s.width, s.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }

    testing_support::TempDir tmp;
    testing_support::SceneHarness harness;
    engine::RecordingBackend* recorder = nullptr;
    std::shared_ptr<DesktopHostBridge> desktop;
    std::unique_ptr<ScopedHostBridge> host;
    std::vector<std::string> opened;   // addresses the desktop's opener received
};

}  // namespace parents_testing
