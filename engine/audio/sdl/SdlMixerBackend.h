#pragma once
// SdlMixerBackend: plays sounds through SDL2_mixer (WAV and MP3).
//
// Every file is decoded once into a chunk (kept until uncached) and played on a mixer channel, so
// any number of sounds, music included, play at once, each with its own volume and pause state.
// The playback position is the sum of the dt that update() was given while the sound played (the
// engine reads no clock of its own), wrapped for looping sounds. Seeking plays the rest of the
// chunk from that point; a looping sound then starts over from its beginning.
//
// update() finds the sounds that have ended by asking the mixer which of their channels still
// play; a channel stays with its voice until then, so it is never handed to another sound early.
// Nothing runs on the mixer's thread. Only one instance may be open at a time (SDL_mixer is
// process-wide). Call AudioEngine::end() before SDL_Quit.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    SdlMixerBackend() = default;
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    const char* getName() const override { return "sdl-mixer"; }
    bool open() override;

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

private:
    struct Voice {
        Mix_Chunk* chunk = nullptr;   // owned by _chunks
        Mix_Chunk* tail = nullptr;    // owned: the rest of `chunk` after a seek, or null
        int channel = -1;
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;
        float duration = 0.0f;
        float position = 0.0f;
    };

    Mix_Chunk* load(const std::string& fullPath);      // cached; null (logged) on failure
    float chunkSeconds(const Mix_Chunk* chunk) const;
    int freeChannel();                                   // grows the channel count when all are taken
    bool start(Voice& voice, Mix_Chunk* chunk, int loops);   // on voice.channel
    void halt(Voice& voice);                             // stops it and frees its channel

    bool _opened = false;
    int _frequency = 0;
    int _outputChannels = 0;
    int _bytesPerFrame = 0;
    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    std::map<int, Voice> _voices;
    std::vector<int> _channelOwner;   // channel -> voice id, -1 when free
};

}  // namespace engine
