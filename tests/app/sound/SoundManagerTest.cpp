// The sound manager over the engine's recording audio backend and a small asset tree.
#include "app/sound/SoundManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/audio/SoundFixtures.h"
#include "tests/engine/platform/TempDir.h"

using engine::AudioEngine;
using engine::AudioOp;
using engine::FileUtils;
using engine::RecordingBackend;
using namespace sound_fixtures;

namespace {

// The sound manager and the audio engine keep static state, so tests would see each other's music,
// mute flag and volume. SetUp and TearDown bring both back to a known point around every test, and
// `rec` shows which calls got through to the backend.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old instance goes first, so that both paths are set on the instance the test will
        // use.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setDefaultResourceRootPath(tmp.path());
        FileUtils::getInstance()->setWritablePath(tmp / "data");
        // 100 frames of 1152 samples make 115200 samples, which last about 2.61 s at 44100 Hz. The
        // effect below has 11025 samples at the same rate, a quarter of a second.
        const std::string music = mp3(kMpeg1Layer3, kMpeg1Layer3Length, 100);   // 2.6 s
        const std::string effect = wav({44100, 1, 16, 11025});                    // 0.25 s
        tmp.put("intro/bg.mp3", music);
        tmp.put("menu.mp3", music);
        // "tap" exists only as mp3 and "pop" only as wav, so a call that completes a name with the
        // wrong extension finds no file.
        tmp.put("tap.mp3", music);
        tmp.put("click.wav", effect);
        tmp.put("pop.wav", effect);
        auto backend = std::make_unique<RecordingBackend>();
        // Taken before the move, which leaves `backend` empty. The engine owns the object from
        // then on.
        rec = backend.get();
        AudioEngine::setBackend(std::move(backend));
        // The manager's state lives for the process: start every test from the initial one.
        SoundManager::stopBackgroundMusic();
        // Unmuting has to come before the volume is set, because a volume set while muted is
        // dropped.
        SoundManager::unmuteBackgroundMusic();
        SoundManager::setBackgroundMusicVolume(1.0f);
        // Cleared last, so that calls caused by the reset above don't count in a test.
        rec->clearCalls();
    }
    void TearDown() override {
        // The music is stopped and unmuted while the engine still has its backend. Only then are
        // the engine and the file lookup shut down.
        SoundManager::stopBackgroundMusic();
        SoundManager::unmuteBackgroundMusic();
        AudioEngine::end();
        FileUtils::destroyInstance();
    }

    // The volume the engine really applies to the current track. It differs from
    // getBackgroundMusicVolume(), which gives the chosen volume even while muted: after a muted
    // start at 0.8 this is 0 and the other is 0.8.
    float musicVolume() const { return AudioEngine::getVolume(SoundManager::backgroundMusicId); }

    // As a member it outlives TearDown, so the directory object is still there while the engine
    // and FileUtils are shut down.
    testing_support::TempDir tmp;
    RecordingBackend* rec = nullptr;
};

}  // namespace

// No fixture is needed, since only names are compared and none of these files has to exist. A type
// outside the named ones, here 7, falls back to ".wav".
TEST(SoundManagerNames, BareNamesGetTheExtensionOfTheirType) {
    const struct { const char* name; SoundManager::SoundType type; const char* file; } cases[] = {
        {"intro/bg", SoundManager::Music, "intro/bg.mp3"},
        {"click", SoundManager::Effect, "click.wav"},
        {"tap.mp3", SoundManager::Effect, "tap.mp3"},
        {"song.wav", SoundManager::Music, "song.wav"},
        {"v1.2/pop", SoundManager::Effect, "v1.2/pop"},   // a '.' anywhere counts
        {"beep", static_cast<SoundManager::SoundType>(7), "beep.wav"},
    };
    for (const auto& c : cases) EXPECT_EQ(SoundManager::_resource(c.name, c.type), c.file) << c.name;
}

TEST_F(SoundManagerTest, EveryCallPlaysTheCompletedFile) {
    // `loop` and `volume` are compared for Play rows only; in the preload and unload rows they are
    // fillers.
    const struct { const char* what; std::function<void()> call; AudioOp op; const char* file; bool loop; float volume; } cases[] = {
        {"music", [] { SoundManager::playBackgroundMusic("intro/bg", 0.7f, true); }, AudioOp::Play, "intro/bg.mp3", true, 0.7f},
        {"effect with extension", [] { SoundManager::playEffect("tap.mp3", 1.0f, false); }, AudioOp::Play, "tap.mp3", false, 1.0f},
        {"bare effect", [] { SoundManager::playEffect("pop", 0.5f, true); }, AudioOp::Play, "pop.wav", true, 0.5f},
        {"mp3 effect", [] { SoundManager::playEffectMP3("tap", 0.4f, false); }, AudioOp::Play, "tap.mp3", false, 0.4f},
        {"button click", [] { SoundManager::playButtonClick(); }, AudioOp::Play, "click.wav", false, 1.0f},
        {"preload", [] { SoundManager::preloadEffect("pop"); }, AudioOp::Preload, "pop.wav", false, 0.0f},
        {"unload keeps the name", [] { SoundManager::unloadEffect("pop"); }, AudioOp::Uncache, "pop", false, 0.0f},
    };
    for (const auto& c : cases) {
        // Sounds started by earlier rows are not stopped, but their calls leave the log here, so
        // the count of one below belongs to this row alone.
        rec->clearCalls();
        c.call();
        const auto calls = rec->getCalls(c.op);
        // An ASSERT, because the next lines index calls[0].
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_EQ(calls[0].file, c.file) << c.what;
        if (c.op == AudioOp::Play) {
            EXPECT_EQ(calls[0].loop, c.loop) << c.what;
            EXPECT_FLOAT_EQ(calls[0].volume, c.volume) << c.what;
        }
    }
}

TEST_F(SoundManagerTest, EffectsReturnTheirIdAndAMissingFileTheInvalidOne) {
    const int id = SoundManager::playEffect("pop", 1.0f, true);
    EXPECT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_EQ(SoundManager::playEffect("missing", 1.0f, false), AudioEngine::INVALID_AUDIO_ID);
    // Ids are int but are handed over here as unsigned. The last check proves that the backend
    // gets the same id back.
    SoundManager::stopEffect(static_cast<unsigned>(id));
    ASSERT_EQ(rec->getCalls(AudioOp::Stop).size(), 1u);
    EXPECT_EQ(rec->getCalls(AudioOp::Stop)[0].id, id);
}

TEST_F(SoundManagerTest, ANewTrackReplacesTheCurrentOneAtOnce) {
    SoundManager::playBackgroundMusic("intro/bg", 1.0f, true);
    // Saved now, because the next play overwrites backgroundMusicId.
    const int first = SoundManager::backgroundMusicId;
    SoundManager::playBackgroundMusic("menu", 0.5f, true);
    const auto stops = rec->getCalls(AudioOp::Stop);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, first);
    EXPECT_NE(SoundManager::backgroundMusicId, first);
    // Still one sound: the old track was stopped, not left playing under the new one.
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 0.5f);
}

TEST_F(SoundManagerTest, MuteKeepsTheChosenVolume) {
    struct Case {
        const char* name;
        std::function<void()> steps;
        float volumeAfter;   // of the music, after the steps
    };
    // Two volumes are in play: the one chosen for the music and the one the engine applies, which
    // is 0 while muted. Each row checks the applied one.
    const Case cases[] = {
        {"mute silences",
         [] { SoundManager::playBackgroundMusic("menu", 0.6f, true); SoundManager::muteBackgroundMusic(); },
         0.0f},
        {"a volume set while muted is dropped",
         [] {
             // Full volume is chosen, then 0.3 arrives while muted and is ignored, so unmuting
             // gives 1.0. Had it been stored, the result would be 0.3.
             SoundManager::playBackgroundMusic("menu", 1.0f, true);
             SoundManager::muteBackgroundMusic();
             SoundManager::setBackgroundMusicVolume(0.3f);
             SoundManager::unmuteBackgroundMusic();
         },
         1.0f},
        {"a track started while muted starts silent",
         [] { SoundManager::muteBackgroundMusic(); SoundManager::playBackgroundMusic("menu", 0.8f, true); },
         0.0f},
        {"and unmuting brings it to its volume",
         [] {
             // Unlike a volume set while muted, the volume passed with a new track is stored, so
             // unmuting can apply 0.8.
             SoundManager::muteBackgroundMusic();
             SoundManager::playBackgroundMusic("menu", 0.8f, true);
             SoundManager::unmuteBackgroundMusic();
         },
         0.8f},
        {"a volume set while not muted is kept",
         [] { SoundManager::playBackgroundMusic("menu", 1.0f, true); SoundManager::setBackgroundMusicVolume(0.25f); },
         0.25f},
    };
    for (const auto& c : cases) {
        // Some rows end muted, so each one starts again with no track and the mute off.
        SoundManager::stopBackgroundMusic();
        SoundManager::unmuteBackgroundMusic();
        c.steps();
        EXPECT_FLOAT_EQ(musicVolume(), c.volumeAfter) << c.name;
    }
    // The muted start plays the file at volume 0 (not at full volume turned down afterwards).
    SoundManager::stopBackgroundMusic();
    // Muting with no track playing must still be remembered for the next one.
    SoundManager::muteBackgroundMusic();
    rec->clearCalls();
    SoundManager::playBackgroundMusic("menu", 0.8f, true);
    // at(0) throws when no Play was recorded, where [0] would read past the end.
    EXPECT_FLOAT_EQ(rec->getCalls(AudioOp::Play).at(0).volume, 0.0f);
    EXPECT_TRUE(SoundManager::isMuted());
    EXPECT_FLOAT_EQ(SoundManager::getBackgroundMusicVolume(), 0.8f);
}

TEST_F(SoundManagerTest, RestartReplaysTheStoredTrackLoopingUntilItIsStopped) {
    // Started without looping on purpose: the restart below must loop all the same, while file and
    // volume 0.4 come from this call.
    SoundManager::playBackgroundMusic("intro/bg", 0.4f, false);
    rec->clearCalls();
    SoundManager::restartBackgroundMusic();
    auto plays = rec->getCalls(AudioOp::Play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, "intro/bg.mp3");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);

    // Stopping also forgets the stored track, so the second restart has nothing to play.
    SoundManager::stopBackgroundMusic();
    EXPECT_EQ(SoundManager::backgroundMusicId, -1);
    rec->clearCalls();
    SoundManager::restartBackgroundMusic();
    EXPECT_TRUE(rec->getCalls(AudioOp::Play).empty());
}

TEST_F(SoundManagerTest, MusicPlaysOnceItsTimeHasMoved) {
    EXPECT_FALSE(SoundManager::isBackgroundMusicPlaying());
    SoundManager::playBackgroundMusic("menu", 1.0f, true);
    EXPECT_FALSE(SoundManager::isBackgroundMusicPlaying());   // at time 0
    // Moves the track off time 0, yet stays far below its 2.6 s, so it cannot have ended.
    AudioEngine::update(0.1f);
    EXPECT_TRUE(SoundManager::isBackgroundMusicPlaying());

    SoundManager::pauseBackgroundMusic();
    // Asked of the engine, since the manager's own answer also depends on the elapsed time.
    EXPECT_EQ(AudioEngine::getState(SoundManager::backgroundMusicId), engine::AudioState::Paused);
    SoundManager::resumeBackgroundMusic();
    EXPECT_EQ(AudioEngine::getState(SoundManager::backgroundMusicId), engine::AudioState::Playing);

    SoundManager::stopBackgroundMusic();
    EXPECT_FALSE(SoundManager::isBackgroundMusicPlaying());
}

TEST_F(SoundManagerTest, AMissingTrackLeavesNoIdAndTheMusicCallsDoNothing) {
    SoundManager::playBackgroundMusic("nothing-here", 1.0f, true);
    EXPECT_EQ(SoundManager::backgroundMusicId, AudioEngine::INVALID_AUDIO_ID);
    // Drops whatever the failed start recorded, so the empty log below speaks for the four calls
    // alone.
    rec->clearCalls();
    SoundManager::pauseBackgroundMusic();
    SoundManager::resumeBackgroundMusic();
    SoundManager::muteBackgroundMusic();
    SoundManager::unmuteBackgroundMusic();
    EXPECT_TRUE(rec->getCalls().empty());
    EXPECT_FALSE(SoundManager::isBackgroundMusicPlaying());
}

TEST_F(SoundManagerTest, StopAllAndPauseAllReachTheMusicToo) {
    SoundManager::playBackgroundMusic("menu", 1.0f, true);
    // Shows that the calls below reach effect and music alike. Despite its name, stopAllEffects
    // ends the music too, hence the count of 0.
    const int effect = SoundManager::playEffect("pop", 1.0f, true);
    SoundManager::pauseAll();
    EXPECT_EQ(AudioEngine::getState(SoundManager::backgroundMusicId), engine::AudioState::Paused);
    EXPECT_EQ(AudioEngine::getState(effect), engine::AudioState::Paused);
    SoundManager::resumeAll();
    EXPECT_EQ(AudioEngine::getState(SoundManager::backgroundMusicId), engine::AudioState::Playing);
    SoundManager::stopAllEffects();
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
}

TEST_F(SoundManagerTest, ConfigureAllowsThirtyTwoSoundsAtOnce) {
    // A different limit first, so that the 32 must come from configure and not from an earlier
    // value.
    AudioEngine::setMaxAudioInstance(4);
    SoundManager::configure(SoundManager::Mode{3});
    EXPECT_EQ(AudioEngine::getMaxAudioInstance(), 32);
}
