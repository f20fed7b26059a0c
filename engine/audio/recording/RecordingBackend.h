#pragma once
// RecordingBackend: plays nothing and records every call it receives, for tests and headless runs.
//
// It knows how long each sound lasts from the file's headers (SoundFileInfo) and advances the
// playing voices by the dt of update(): a sound that does not loop ends after its duration, a
// looping one wraps around. Files that are neither WAV nor MP3 are refused like a real backend
// would refuse them.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

enum class AudioOp { Play, Stop, Pause, Resume, SetVolume, SetCurrentTime, Preload, Uncache, UncacheAll };
const char* audioOpName(AudioOp op);

// One call as the backend saw it. For calls on a voice, file/fullPath/loop are the voice's,
// volume its volume after the call and time its position after the call.
struct AudioCall {
    AudioOp op = AudioOp::Play;
    int id = -1;              // -1 for calls on files (preload, uncache)
    std::string file;
    std::string fullPath;
    bool loop = false;
    float volume = 0.0f;
    float time = 0.0f;        // seconds
};

class RecordingBackend : public AudioBackend {
public:
    const char* getName() const override { return "recording"; }
    bool open() override { return true; }

    bool play(const AudioVoice& voice) override;
    void stop(int id) override;
    void pause(int id) override;
    void resume(int id) override;
    void setVolume(int id, float volume) override;
    float getCurrentTime(int id) override;
    bool setCurrentTime(int id, float seconds) override;
    float getDuration(const std::string& fullPath) override;
    bool preload(const std::string& file, const std::string& fullPath) override;
    void uncache(const std::string& file, const std::string& fullPath) override;
    void uncacheAll() override;
    void update(float dt, std::vector<int>& finished) override;

    const std::vector<AudioCall>& getCalls() const { return _calls; }
    std::vector<AudioCall> getCalls(AudioOp op) const;   // only the calls of one operation
    void clearCalls() { _calls.clear(); }
    bool isCached(const std::string& fullPath) const { return _durations.count(fullPath) != 0; }

private:
    struct Voice {
        AudioVoice voice;
        float duration = 0;
        float position = 0;
        bool paused = false;
    };
    void record(AudioOp op, const Voice& v);
    float measure(const std::string& fullPath);   // -1 when the file cannot be measured (logged)

    std::map<int, Voice> _voices;                          // ordered: finish reports in id order
    std::unordered_map<std::string, float> _durations;     // the "cache": full path -> seconds
    std::vector<AudioCall> _calls;
};

}  // namespace engine
