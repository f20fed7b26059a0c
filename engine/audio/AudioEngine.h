#pragma once
// AudioEngine: the engine's sound, as a set of static functions.
//
// play2d resolves a file through FileUtils and plays it, giving an audio id; every other call
// takes that id. The id -1 (INVALID_AUDIO_ID) or an id that has ended does nothing. A sound that
// ends by itself calls its finish callback from update() (the director calls it once per frame),
// never from another thread. Times in seconds, volumes 0..1 (other values are clamped, logged).
//
// Behind it sits an AudioBackend: by default SDL2_mixer, opened lazily at the first play or
// preload; when no audio device can be opened the engine logs it and uses the silent recording
// backend instead, so a machine without sound still runs. Tests install the recording backend
// themselves with setBackend. Main thread only; call end() before SDL_Quit. Failures: a log line
// with the prefix "AudioEngine: " and -1, false or 0.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioState { Invalid = -1, Playing = 0, Paused = 1 };

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr float TIME_UNKNOWN = -1.0f;
    static constexpr int kDefaultMaxAudioInstance = 32;
    using FinishCallback = std::function<void(int audioId, const std::string& file)>;

    // -1 (and a log line) when the file is missing or cannot be played, or when the instance
    // limit is reached.
    static int play2d(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stop(int audioId);           // no finish callback
    static void pause(int audioId);
    static void resume(int audioId);
    static void setVolume(int audioId, float volume);
    static float getVolume(int audioId);     // 0 for an unknown id
    static float getCurrentTime(int audioId);            // 0 when not playing or unknown
    static bool setCurrentTime(int audioId, float seconds);   // false outside 0..duration
    static float getDuration(int audioId);   // TIME_UNKNOWN for an unknown id or length
    static AudioState getState(int audioId);
    // Called once, from update(), when the sound ends by itself; replaces an earlier callback.
    static void setFinishCallback(int audioId, FinishCallback callback);

    static bool preload(const std::string& file);
    static void uncache(const std::string& file);   // stops the sounds playing that file first
    static void uncacheAll();                       // stops every sound first

    static void pauseAll();
    static void resumeAll();
    static void stopAll();
    static int getPlayingAudioCount();              // playing and paused sounds

    // Plays beyond this many simultaneous sounds are refused. False (ignored) unless n >= 1.
    static bool setMaxAudioInstance(int n);
    static int getMaxAudioInstance();

    static void update(float dt);                   // seconds since the last frame
    // Stops everything and closes the backend; settings return to their defaults. The next play
    // opens the default backend again.
    static void end();

    // Replaces the backend (stopping every sound first); nullptr returns to the default. The
    // engine owns it; a pointer from getBackend() stays valid until the next setBackend or end().
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend* getBackend();              // opens the default backend when none is set

    AudioEngine() = delete;
};

}  // namespace engine
