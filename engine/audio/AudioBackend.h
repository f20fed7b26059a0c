#pragma once
// The seam between AudioEngine and whatever makes (or pretends to make) the sound.
//
// AudioEngine owns the ids, the instance limit, volumes, states and finish callbacks; a backend
// plays voices under the ids it is given and says when one has ended by itself. Ids are never
// reused, so a backend may safely report an id that the engine has already stopped. Every call
// comes from the main thread. Times in seconds, volumes 0..1 (already clamped by the engine).
// Implementations: engine/audio/sdl (SDL2_mixer) and engine/audio/recording (silent, for tests).
#include <string>
#include <vector>

namespace engine {

struct AudioVoice {
    int id = -1;
    std::string file;       // the name the caller passed to AudioEngine::play2d
    std::string fullPath;   // where FileUtils found it
    bool loop = false;
    float volume = 1.0f;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* getName() const = 0;

    // Called once, before any other call. False when the backend cannot work on this machine
    // (no audio device); the engine then falls back to the recording backend.
    virtual bool open() = 0;

    virtual bool play(const AudioVoice& voice) = 0;   // false (and a log line) when it cannot play
    virtual void stop(int id) = 0;                    // no finish report follows
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual float getCurrentTime(int id) = 0;         // position within the sound
    virtual bool setCurrentTime(int id, float seconds) = 0;   // 0 <= seconds <= duration
    virtual float getDuration(const std::string& fullPath) = 0;   // -1 when unknown

    virtual bool preload(const std::string& file, const std::string& fullPath) = 0;
    // fullPath is "" when the name could not be resolved (nothing of it can be cached then).
    // The engine has stopped every voice of the file before.
    virtual void uncache(const std::string& file, const std::string& fullPath) = 0;
    virtual void uncacheAll() = 0;

    // Advances playback by dt and appends the ids of voices that ended by themselves since the
    // last call to `finished`. Called once per frame.
    virtual void update(float dt, std::vector<int>& finished) = 0;
};

}  // namespace engine
