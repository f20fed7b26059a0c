// The SDL2_mixer backend on SDL's dummy audio driver, which consumes samples in real time without
// a sound card. Waits for a sound to end poll update() with a generous limit; nothing asserts how
// long anything took.
#include "engine/audio/sdl/SdlMixerBackend.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/audio/SoundFixtures.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogCapture.h"

using engine::AudioEngine;
using engine::AudioState;
using engine::FileUtils;
using namespace sound_fixtures;

namespace {

// Runs the engine on the real mixer. Two clocks are at work: the dummy driver uses up samples in
// real time, while the position the engine reports moves by the seconds passed to update(). Tests
// therefore sleep where the mixer has to get ahead and call update() where the engine has to
// notice.
class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setDefaultResourceRootPath(tmp.path());
        FileUtils::getInstance()->setWritablePath(tmp / "data");
        tmp.put("short.wav", wav({44100, 1, 16, 4410}));          // 0.1 s
        // 22050 * 30 frames, long enough that it does not end by itself during a test. Its rate
        // differs from that of short.wav, so both cannot match the device's.
        tmp.put("long.wav", wav({22050, 2, 16, 22050 * 30}));     // 30 s, resampled by the mixer
        tmp.put("garbage.wav", "RIFF but not really");
        // The driver variable has to be set before this, as SDL reads it when its audio starts.
        AudioEngine::setBackend(std::make_unique<engine::SdlMixerBackend>());
        // If the device does not open, the engine falls back to the recording backend, and many of
        // the tests would then pass without touching the mixer.
        ASSERT_STREQ(AudioEngine::getBackend()->getName(), "sdl-mixer") << "the dummy driver did not open";
    }
    void TearDown() override {
        AudioEngine::end();
        FileUtils::destroyInstance();
        ::unsetenv("SDL_AUDIODRIVER");
    }

    // Steps frames of 10 ms until `done` holds; false when it still does not after 10 s.
    template <typename Done>
    static bool pumpUntil(Done done) {
        // 1000 steps of at least 10 ms each. The condition is tested right after update(), since
        // that is where finish callbacks run, and the sleep lets the driver consume about as much
        // sound as the step stands for.
        for (int i = 0; i < 1000; ++i) {
            AudioEngine::update(0.01f);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    testing_support::TempDir tmp;
};

}  // namespace

TEST_F(SdlMixerBackendTest, PlaysAndMeasuresFiles) {
    const int shortId = AudioEngine::play2d("short.wav");
    const int longId = AudioEngine::play2d("long.wav", true, 0.5f);
    ASSERT_GE(shortId, 0);
    ASSERT_GE(longId, 0);
    EXPECT_NEAR(AudioEngine::getDuration(shortId), 0.1f, 1e-4);
    EXPECT_NEAR(AudioEngine::getDuration(longId), 30.0f, 1e-3);
    EXPECT_EQ(AudioEngine::getState(longId), AudioState::Playing);

    testing_support::LogCapture log;
    EXPECT_EQ(AudioEngine::play2d("garbage.wav"), AudioEngine::INVALID_AUDIO_ID);
    // The message comes from the backend, so the file was found and it was the mixer's loading
    // that refused it.
    EXPECT_TRUE(log.contains("SdlMixerBackend: cannot load"));
    EXPECT_TRUE(AudioEngine::preload("short.wav"));
    EXPECT_FALSE(AudioEngine::preload("garbage.wav"));

#ifdef ZANZO_TEST_HAVE_LAME
    tmp.put("music.mp3", lameMp3(1.0, true));
    const int music = AudioEngine::play2d("music.mp3", true);
    ASSERT_GE(music, 0);
    // An MP3 frame lasts 1152 / 44100, about 0.026 s, so the tolerance allows for a little under
    // four extra frames.
    EXPECT_NEAR(AudioEngine::getDuration(music), 1.0f, 0.1f);   // the encoder's delay and padding
#endif
}

TEST_F(SdlMixerBackendTest, AnEndedSoundCallsBackFromUpdateWhileALoopGoesOn) {
    // Both play the same file at once, so the end of one must not be taken for the end of the
    // other.
    const int loop = AudioEngine::play2d("short.wav", true);
    const int once = AudioEngine::play2d("short.wav");
    std::vector<int> finished;
    std::thread::id callbackThread;
    AudioEngine::setFinishCallback(once, [&](int id, const std::string&) {
        finished.push_back(id);
        callbackThread = std::this_thread::get_id();
    });
    // The loop reports into the same vector, so a wrong callback from it would show up in the
    // comparison below.
    AudioEngine::setFinishCallback(loop, [&](int id, const std::string&) { finished.push_back(id); });
    ASSERT_TRUE(pumpUntil([&] { return !finished.empty(); }));
    EXPECT_EQ(finished, std::vector<int>{once});
    // The mixer notices the end of a channel on its own audio thread. The callback must still run
    // on the thread that calls update(), so that game code needs no locking.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(AudioEngine::getState(once), AudioState::Invalid);
    EXPECT_EQ(AudioEngine::getState(loop), AudioState::Playing);
    const float t = AudioEngine::getCurrentTime(loop);
    EXPECT_GE(t, 0.0f);
    EXPECT_LT(t, 0.1f) << "a loop's position wraps";
}

TEST_F(SdlMixerBackendTest, PauseResumeVolumeAndSeek) {
    const int id = AudioEngine::play2d("long.wav");
    ASSERT_GE(id, 0);
    AudioEngine::pause(id);
    AudioEngine::update(0.5f);
    EXPECT_EQ(AudioEngine::getCurrentTime(id), 0.0f);
    // Real time passes here, so the driver has the chance to report the paused channel as finished
    // if pausing did not hold it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    AudioEngine::update(0.1f);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused) << "a paused channel is not an ended one";
    AudioEngine::setVolume(id, 0.25f);
    EXPECT_EQ(AudioEngine::getVolume(id), 0.25f);
    AudioEngine::resume(id);
    AudioEngine::update(0.5f);
    // Exactly the step passed to update(), though hardly any real time has gone by: the position
    // follows the engine's clock, not the device's.
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), 0.5f);

    // Seeking close to the end of a 30 s sound: it ends well within the 10 s the pump waits.
    ASSERT_TRUE(AudioEngine::setCurrentTime(id, 29.9f));
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), 29.9f);
    bool ended = false;
    // About 0.1 s is left to play. Had the seek moved just the engine's position and not the
    // mixer's, close to 30 s would remain and the pump would give up.
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ended = true; });
    EXPECT_TRUE(pumpUntil([&] { return ended; }));
}

TEST_F(SdlMixerBackendTest, SeekingALoopPlaysTheRestThenStartsOver) {
    const int id = AudioEngine::play2d("short.wav", true);
    // Leaves 0.01 s of the 0.1 s file, so the 300 ms sleep covers that rest and several more
    // rounds.
    ASSERT_TRUE(AudioEngine::setCurrentTime(id, 0.09f));
    // Once the rest has played the loop starts again from its beginning and keeps playing.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Adds 0.2 s to 0.09 s, so the position has to wrap to stay below 0.1. The end of the short
    // rest must not be taken for the end of the sound.
    for (int i = 0; i < 20; ++i) AudioEngine::update(0.01f);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    EXPECT_LT(AudioEngine::getCurrentTime(id), 0.1f);
}

TEST_F(SdlMixerBackendTest, UncachingStopsWhatPlaysTheFile) {
    const int a = AudioEngine::play2d("long.wav", true);
    const int b = AudioEngine::play2d("short.wav", true);
    // Sounds playing the file have to stop before its samples are released; the one playing
    // another file goes on.
    AudioEngine::uncache("long.wav");
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Invalid);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Playing);
    const int again = AudioEngine::play2d("long.wav");   // loads it anew
    EXPECT_GE(again, 0);
    AudioEngine::uncacheAll();
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    // Steps on after everything was released: update() must not reach for sounds or channels that
    // are gone.
    for (int i = 0; i < 5; ++i) AudioEngine::update(0.01f);
}

TEST_F(SdlMixerBackendTest, ManySoundsAtOnceGrowTheChannels) {
    std::vector<int> ids;
    // SDL_mixer starts with 8 channels, so the backend has to allocate more. Looping keeps the
    // early sounds alive while later ones start; plays over the limit return the invalid id, whose
    // state is not Playing and adds 0 below.
    for (int i = 0; i < 40; ++i) ids.push_back(AudioEngine::play2d("long.wav", true, 0.01f));
    int playing = 0;
    for (int id : ids) playing += AudioEngine::getState(id) == AudioState::Playing;
    EXPECT_EQ(playing, AudioEngine::kDefaultMaxAudioInstance) << "the engine's limit, not the mixer's channels";
}

// Without a usable audio device the default backend gives way to the recording one.
TEST(AudioEngineFallback, NoAudioDeviceMeansRecordedSound) {
    // A plain TEST, because the fixture would select the dummy driver, which does open. It has to
    // do the fixture's setup and cleanup itself.
    testing_support::TempDir tmp;
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    FileUtils::destroyInstance();
    FileUtils::getInstance()->setDefaultResourceRootPath(tmp.path());
    tmp.put("click.wav", wav({44100, 1, 16, 441}));
    // Must exist before the backend is opened, or the two messages about the failure would be
    // missed.
    testing_support::LogCapture log;
    // Null means no chosen backend, so the engine tries its default one.
    AudioEngine::setBackend(nullptr);
    const int id = AudioEngine::play2d("click.wav");
    // The caller gets a valid id and need not know that no device was found.
    EXPECT_GE(id, 0);
    EXPECT_TRUE(log.contains("SdlMixerBackend: cannot start SDL audio"));
    EXPECT_TRUE(log.contains("AudioEngine: the sdl-mixer backend cannot open an audio device; sounds are recorded"));
    EXPECT_STREQ(AudioEngine::getBackend()->getName(), "recording");
    AudioEngine::end();
    FileUtils::destroyInstance();
    ::unsetenv("SDL_AUDIODRIVER");
}
