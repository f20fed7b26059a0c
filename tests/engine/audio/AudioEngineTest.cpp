/*
 * Drives the static AudioEngine calls against a backend that records them instead of making sound,
 * so results can be compared exactly. The fixture writes small sound files, points FileUtils at
 * them and hands the engine a RecordingBackend. Tests then start sounds, move time on by passing
 * seconds to update(), and check both what the engine reports and which calls the backend saw.
 * Engine and FileUtils state outlives a single test, so the fixture sets both up afresh and tears
 * both down.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include "engine/audio/recording/RecordingBackend.h"
#include "engine/platform/FileUtils.h"
#include "tests/engine/audio/SoundFixtures.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/LogCapture.h"

using engine::AudioCall;
using engine::AudioEngine;
using engine::AudioOp;
using engine::AudioState;
using engine::FileUtils;
using engine::RecordingBackend;
using namespace sound_fixtures;

namespace {

// The recording backend over a small asset tree: "sounds/click.wav" lasts 0.25 s,
// "music/bg.mp3" 100 frames of 1152 samples at 44100 Hz.
class AudioEngineTest : public ::testing::Test {
protected:
    // Drops a FileUtils left by an earlier test before setting paths, so that no old root is
    // searched. The files must exist before a test plays them, and a backend must be set before
    // the first play, or the engine would have to pick one itself.
    void SetUp() override {
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setDefaultResourceRootPath(tmp.path());
        FileUtils::getInstance()->setWritablePath(tmp / "data");
        tmp.put("sounds/click.wav", wav({44100, 1, 16, 11025}));
        tmp.put("music/bg.mp3", mp3(kMpeg1Layer3, kMpeg1Layer3Length, 100));
        tmp.put("sounds/garbage.wav", "not a sound");
        auto backend = std::make_unique<RecordingBackend>();
        // Taken before the move, which leaves the local pointer null. The engine owns the backend
        // from then on, so rec may be used just as long as the engine keeps it.
        rec = backend.get();
        AudioEngine::setBackend(std::move(backend));
    }
    // The engine goes first and FileUtils after it. Without end(), running sounds and a changed
    // instance limit would carry over into the next test.
    void TearDown() override {
        AudioEngine::end();
        FileUtils::destroyInstance();
    }

    testing_support::TempDir tmp;
    RecordingBackend* rec = nullptr;
    // 115200 samples at 44100 Hz, about 2.612 s. The float divisor keeps this from being an
    // integer division, which would give 2.
    const float kBgSeconds = 100 * 1152 / 44100.0f;
};

}  // namespace

TEST_F(AudioEngineTest, PlayResolvesTheFileAndRecordsTheCall) {
    const int click = AudioEngine::play2d("sounds/click.wav", false, 0.5f);
    const int music = AudioEngine::play2d("music/bg.mp3", true);
    ASSERT_NE(click, AudioEngine::INVALID_AUDIO_ID);
    ASSERT_NE(music, AudioEngine::INVALID_AUDIO_ID);
    EXPECT_NE(click, music);
    EXPECT_STREQ(AudioEngine::getBackend()->getName(), "recording");

    // Filtered by operation and kept in call order, so index 0 is the click and index 1 the music.
    const auto plays = rec->getCalls(AudioOp::Play);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].id, click);
    EXPECT_EQ(plays[0].file, "sounds/click.wav");
    // The record holds both names: file as the caller gave it, fullPath as FileUtils resolved it
    // below the temporary root.
    EXPECT_EQ(plays[0].fullPath, tmp / "sounds/click.wav");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[0].volume, 0.5f);
    EXPECT_TRUE(plays[1].loop);
    // The music was started without a volume argument, so this pins the default at full volume.
    EXPECT_EQ(plays[1].volume, 1.0f);

    EXPECT_EQ(AudioEngine::getState(click), AudioState::Playing);
    EXPECT_EQ(AudioEngine::getVolume(click), 0.5f);
    // 11025 frames at 44100 Hz make 0.25 s.
    EXPECT_FLOAT_EQ(AudioEngine::getDuration(click), 0.25f);
    EXPECT_FLOAT_EQ(AudioEngine::getDuration(music), kBgSeconds);
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 2);
}

TEST_F(AudioEngineTest, MissingOrUnplayableFilesAndUnknownIdsDoNothing) {
    testing_support::LogCapture log;
    const std::pair<const char*, const char*> refused[] = {
        {"sounds/missing.wav", "AudioEngine: cannot play sounds/missing.wav: file not found"},
        {"sounds/garbage.wav", "is not a WAV or MP3 file"},
        {"", "AudioEngine: cannot play an empty file name"},
    };
    for (const auto& [file, message] : refused) {
        // Cleared on each pass, so a message logged for the previous file cannot satisfy the check
        // for this one.
        log.clear();
        EXPECT_EQ(AudioEngine::play2d(file), AudioEngine::INVALID_AUDIO_ID) << file;
        EXPECT_TRUE(log.contains(message)) << file;
    }
    // One id that means "no sound" and one that was not handed out here. Setters must ignore both,
    // and getters must answer with fixed values rather than fail.
    for (int id : {AudioEngine::INVALID_AUDIO_ID, 12345}) {
        AudioEngine::stop(id);
        AudioEngine::pause(id);
        AudioEngine::resume(id);
        AudioEngine::setVolume(id, 0.3f);
        AudioEngine::setFinishCallback(id, [](int, const std::string&) { FAIL(); });
        EXPECT_EQ(AudioEngine::getVolume(id), 0.0f);
        EXPECT_EQ(AudioEngine::getCurrentTime(id), 0.0f);
        EXPECT_EQ(AudioEngine::getDuration(id), AudioEngine::TIME_UNKNOWN);
        EXPECT_EQ(AudioEngine::getState(id), AudioState::Invalid);
        EXPECT_FALSE(AudioEngine::setCurrentTime(id, 0.1f));
    }
    // Gives a wrongly stored finish callback the chance to run and fail the test. The empty call
    // list below then shows that neither the refused plays nor the calls on unknown ids reached
    // the backend.
    AudioEngine::update(1.0f);
    EXPECT_TRUE(rec->getCalls().empty());
}

TEST_F(AudioEngineTest, TimeAdvancesWithUpdateAndASoundEndsAfterItsDuration) {
    const int id = AudioEngine::play2d("sounds/click.wav");
    std::vector<std::pair<int, std::string>> finished;
    // Captures by reference, which works because update() runs the callback while this test's
    // locals are still alive.
    AudioEngine::setFinishCallback(id, [&](int audioId, const std::string& file) {
        finished.emplace_back(audioId, file);
        EXPECT_EQ(AudioEngine::getState(audioId), AudioState::Invalid);   // already gone when called
    });

    // The steps add up to 0.1, still 0.1 while paused, 0.2 after resuming, then 0.3, which is past
    // the 0.25 s length and ends the sound.
    AudioEngine::update(0.1f);
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), 0.1f);
    AudioEngine::pause(id);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Paused);
    AudioEngine::update(0.1f);
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), 0.1f) << "a paused sound stands still";
    AudioEngine::resume(id);
    AudioEngine::update(0.1f);
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), 0.2f);
    EXPECT_TRUE(finished.empty());
    AudioEngine::update(0.1f);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], std::make_pair(id, std::string("sounds/click.wav")));
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Invalid);
    EXPECT_EQ(AudioEngine::getCurrentTime(id), 0.0f);

    // Steps on after the end, to show that the callback went away together with the sound.
    AudioEngine::update(1.0f);
    EXPECT_EQ(finished.size(), 1u) << "the callback runs once";
}

TEST_F(AudioEngineTest, LoopingSoundsWrapAndStopDoesNotCallBack) {
    const int id = AudioEngine::play2d("sounds/click.wav", true);
    bool called = false;
    AudioEngine::setFinishCallback(id, [&](int, const std::string&) { called = true; });
    AudioEngine::update(0.3f);
    // 0.3 s into a 0.25 s loop leaves 0.05 s: the excess is carried over, not reset to 0. The
    // tolerance covers float rounding in the subtraction.
    EXPECT_NEAR(AudioEngine::getCurrentTime(id), 0.05f, 1e-5);
    // Another 10 s, or 40 passes through the loop, none of which may count as an end.
    for (int i = 0; i < 100; ++i) AudioEngine::update(0.1f);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Playing);
    AudioEngine::stop(id);
    // A callback that was merely delayed by stop() would show up in this step.
    AudioEngine::update(1.0f);
    EXPECT_FALSE(called);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Invalid);
    EXPECT_EQ(rec->getCalls(AudioOp::Stop).size(), 1u);
}

TEST_F(AudioEngineTest, SetCurrentTimeSeeksWithinTheSound) {
    const int id = AudioEngine::play2d("music/bg.mp3");
    testing_support::LogCapture log;
    EXPECT_TRUE(AudioEngine::setCurrentTime(id, 2.0f));
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), 2.0f);
    // One value below the range, one past the end and NaN. NaN compares false with both bounds, so
    // a check for "too small or too large" alone would let it through.
    for (float bad : {-0.1f, kBgSeconds + 0.1f, std::nanf("")}) EXPECT_FALSE(AudioEngine::setCurrentTime(id, bad));
    EXPECT_TRUE(log.contains("AudioEngine: setCurrentTime"));
    EXPECT_FLOAT_EQ(AudioEngine::getCurrentTime(id), 2.0f);
    // From 2.0 s about 0.612 s remain; the extra 0.01 s steps safely past the end in spite of
    // rounding. The sound ends here only if the seek moved the position that update() advances.
    AudioEngine::update(kBgSeconds - 2.0f + 0.01f);
    EXPECT_EQ(AudioEngine::getState(id), AudioState::Invalid);
    const auto seeks = rec->getCalls(AudioOp::SetCurrentTime);
    // The three refused seeks were stopped in the engine, so the backend saw just the valid one.
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_EQ(seeks[0].time, 2.0f);
}

TEST_F(AudioEngineTest, PlaysBeyondTheInstanceLimitAreRefused) {
    testing_support::LogCapture log;
    EXPECT_EQ(AudioEngine::getMaxAudioInstance(), AudioEngine::kDefaultMaxAudioInstance);
    // A limit of 0 is refused and leaves the old limit in place.
    EXPECT_FALSE(AudioEngine::setMaxAudioInstance(0));
    ASSERT_TRUE(AudioEngine::setMaxAudioInstance(2));
    const int a = AudioEngine::play2d("sounds/click.wav");
    const int b = AudioEngine::play2d("sounds/click.wav");
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_EQ(AudioEngine::play2d("sounds/click.wav"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_TRUE(log.contains("AudioEngine: 2 sounds are playing already (the limit); sounds/click.wav not played"));
    AudioEngine::pause(a);   // a paused sound still counts
    EXPECT_EQ(AudioEngine::play2d("sounds/click.wav"), AudioEngine::INVALID_AUDIO_ID);
    // Stopping frees the place at once; the next play succeeds without an update() in between.
    AudioEngine::stop(a);
    EXPECT_GE(AudioEngine::play2d("sounds/click.wav"), 0);
    // The two are b and the sound that took a's place. Sounds that end by themselves must free
    // their places too, as the last play shows.
    AudioEngine::update(1.0f);   // both end
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 0);
    EXPECT_GE(AudioEngine::play2d("sounds/click.wav"), 0);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndEveryOperationReachesTheBackend) {
    testing_support::LogCapture log;
    // 2.0 is clamped to 1 and -1.0 to 0, in play2d as well as in setVolume. NaN has no nearest
    // bound and becomes 0, which is silence.
    const int a = AudioEngine::play2d("sounds/click.wav", false, 2.0f);
    const int b = AudioEngine::play2d("music/bg.mp3", true, -1.0f);
    EXPECT_EQ(AudioEngine::getVolume(a), 1.0f);
    EXPECT_EQ(AudioEngine::getVolume(b), 0.0f);
    AudioEngine::setVolume(a, std::nanf(""));
    EXPECT_EQ(AudioEngine::getVolume(a), 0.0f);
    EXPECT_TRUE(log.contains("outside 0..1"));
    AudioEngine::setVolume(a, 0.25f);
    // Drops the plays and volume changes recorded so far, so that the list compared below starts
    // with the first pause.
    rec->clearCalls();

    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Paused);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Paused);
    AudioEngine::pauseAll();   // already paused: nothing more reaches the backend
    AudioEngine::resumeAll();
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Invalid);

    struct Expected { AudioOp op; int id; float volume; };
    // Sounds are handled in the order they were started, and a record carries the sound's volume
    // at that moment. Six entries, not eight: the second pauseAll() adds nothing.
    const Expected expected[] = {{AudioOp::Pause, a, 0.25f}, {AudioOp::Pause, b, 0.0f}, {AudioOp::Resume, a, 0.25f},
                                 {AudioOp::Resume, b, 0.0f}, {AudioOp::Stop, a, 0.25f}, {AudioOp::Stop, b, 0.0f}};
    const auto& calls = rec->getCalls();
    // Must be an ASSERT, since the loop uses the same index for both lists and would read past the
    // shorter one.
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].op, expected[i].op) << i << " " << engine::audioOpName(calls[i].op);
        EXPECT_EQ(calls[i].id, expected[i].id) << i;
        EXPECT_EQ(calls[i].volume, expected[i].volume) << i;
    }
}

TEST_F(AudioEngineTest, PreloadAndUncache) {
    testing_support::LogCapture log;
    EXPECT_TRUE(AudioEngine::preload("sounds/click.wav"));
    // The cache is looked up by resolved path, not by the name given to preload().
    EXPECT_TRUE(rec->isCached(tmp / "sounds/click.wav"));
    EXPECT_FALSE(AudioEngine::preload("sounds/missing.wav"));
    EXPECT_FALSE(AudioEngine::preload("sounds/garbage.wav"));

    const int a = AudioEngine::play2d("sounds/click.wav");
    const int b = AudioEngine::play2d("music/bg.mp3");
    AudioEngine::uncache("sounds/click.wav");   // stops what plays it
    EXPECT_EQ(AudioEngine::getState(a), AudioState::Invalid);
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Playing);
    EXPECT_FALSE(rec->isCached(tmp / "sounds/click.wav"));

    AudioEngine::uncache("click");   // a name that does not resolve still reaches the backend as given
    const auto uncaches = rec->getCalls(AudioOp::Uncache);
    // One for the click file and one for the name that did not resolve, which is recorded with an
    // empty path.
    ASSERT_EQ(uncaches.size(), 2u);
    EXPECT_EQ(uncaches[1].file, "click");
    EXPECT_EQ(uncaches[1].fullPath, "");
    EXPECT_FALSE(log.contains("file not found: click")) << "uncaching is quiet";

    // Stops whatever still plays, here b, and reaches the backend as a single call rather than one
    // per file.
    AudioEngine::uncacheAll();
    EXPECT_EQ(AudioEngine::getState(b), AudioState::Invalid);
    EXPECT_FALSE(rec->isCached(tmp / "music/bg.mp3"));
    EXPECT_EQ(rec->getCalls(AudioOp::UncacheAll).size(), 1u);
}

TEST_F(AudioEngineTest, FinishCallbacksMayPlayAndStopOtherSounds) {
    const int looping = AudioEngine::play2d("music/bg.mp3", true);
    const int first = AudioEngine::play2d("sounds/click.wav");
    const int second = AudioEngine::play2d("sounds/click.wav");
    int chained = AudioEngine::INVALID_AUDIO_ID;
    // Both clicks pass their 0.25 s in the same update(), and first was started earlier, so its
    // callback runs before second's. The callback removes and adds sounds while update() is still
    // working through the ended ones, so update() must cope with its set of sounds changing.
    AudioEngine::setFinishCallback(first, [&](int, const std::string&) {
        AudioEngine::stop(second);   // ends in the same frame, but is stopped first: no callback
        AudioEngine::stop(looping);
        chained = AudioEngine::play2d("sounds/click.wav");
    });
    AudioEngine::setFinishCallback(second, [](int, const std::string&) { FAIL() << "stopped sounds do not call back"; });
    AudioEngine::update(0.3f);
    ASSERT_GE(chained, 0);
    EXPECT_EQ(AudioEngine::getState(chained), AudioState::Playing);
    // The 0.3 s step under way must not be applied to the new sound.
    EXPECT_EQ(AudioEngine::getCurrentTime(chained), 0.0f) << "a sound started in a callback starts at 0";
    // First ended, second and the loop were stopped, so just the chained sound is left.
    EXPECT_EQ(AudioEngine::getPlayingAudioCount(), 1);
}

TEST_F(AudioEngineTest, EndClosesTheBackendAndOldIdsStayDead) {
    const int old = AudioEngine::play2d("sounds/click.wav");
    AudioEngine::setMaxAudioInstance(3);
    AudioEngine::end();
    EXPECT_EQ(AudioEngine::getState(old), AudioState::Invalid);
    // end() also puts the limit back to its default, undoing the 3 set above.
    EXPECT_EQ(AudioEngine::getMaxAudioInstance(), AudioEngine::kDefaultMaxAudioInstance);
    AudioEngine::update(1.0f);   // no backend yet: must not open one

    // A new backend is needed because end() gave up the first one; rec must not be used from here
    // on.
    AudioEngine::setBackend(std::make_unique<RecordingBackend>());
    const int fresh = AudioEngine::play2d("sounds/click.wav");
    EXPECT_NE(fresh, old) << "ids are not reused, so a kept id cannot reach a new sound";
    // Stopping the dead id must leave the new sound alone.
    AudioEngine::stop(old);
    EXPECT_EQ(AudioEngine::getState(fresh), AudioState::Playing);
}
