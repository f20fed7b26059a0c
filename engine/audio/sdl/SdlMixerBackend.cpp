/*
 * Plays sounds through SDL_mixer, one mixer channel per voice. load decodes a file once into a
 * chunk that is kept by path and shared by the voices playing it. _channelOwner tells which id
 * holds a channel, with -1 for a free one. Ends are found by update, which asks the mixer whether
 * a channel still plays, so no callback on the audio thread is needed. A seek plays a second
 * chunk, the tail, which points into the samples of the cached one, so voices and tails must be
 * gone before their chunk is freed.
 */
#include "engine/audio/sdl/SdlMixerBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cmath>

#include "engine/base/Log.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;   // Hz
constexpr int kChunkSize = 1024;    // sample frames per mixer buffer (~23 ms)
// A starting size, not a limit: freeChannel doubles it when the channels run out.
constexpr int kInitialChannels = 16;

bool g_mixerInUse = false;          // SDL_mixer is process-wide; main thread only

// Rounds to the nearest of the mixer's steps from 0 to 128: 0.5 gives 64 and 0.3 gives 38.
int mixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

// The order matters: channels are halted before the memory they read is freed, and the mixer is
// closed before the SDL audio subsystem. A backend that is not open has nothing to release, as a
// failed open undoes its own steps, and must not close a mixer held by another.
SdlMixerBackend::~SdlMixerBackend() {
    if (!_opened) return;
    Mix_HaltChannel(-1);
    for (auto& [id, voice] : _voices)
        if (voice.tail) Mix_FreeChunk(voice.tail);
    for (auto& [path, chunk] : _chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_mixerInUse = false;
}

bool SdlMixerBackend::open() {
    if (_opened) return true;
    if (g_mixerInUse) {
        logAt(LogLevel::Error, "SdlMixerBackend: another SDL_mixer backend is open already");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logAt(LogLevel::Warning, "SdlMixerBackend: cannot start SDL audio: %s", SDL_GetError());
        return false;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        logAt(LogLevel::Warning, "SdlMixerBackend: no MP3 decoder (%s); MP3 files will not play", Mix_GetError());
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        logAt(LogLevel::Warning, "SdlMixerBackend: cannot open an audio device: %s", Mix_GetError());
        // Undoes the steps above in reverse order. _opened is still false, so the destructor will
        // not do it a second time.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    // The device may run at other values than those requested, so all conversions between bytes
    // and seconds use what is reported here. 16-bit stereo gives 16 / 8 * 2 = 4 bytes per frame.
    Mix_QuerySpec(&_frequency, &format, &_outputChannels);
    _bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * _outputChannels;
    Mix_AllocateChannels(kInitialChannels);
    _channelOwner.assign(kInitialChannels, -1);
    _opened = true;
    g_mixerInUse = true;
    log("SdlMixerBackend: audio open (driver %s, %d Hz, %d channels)", SDL_GetCurrentAudioDriver(), _frequency,
        _outputChannels);
    return true;
}

// The map owns the chunk it returns; callers must not free it, and it is gone after uncache or
// uncacheAll. A failed load is not remembered, so the next request tries the file again.
Mix_Chunk* SdlMixerBackend::load(const std::string& fullPath) {
    if (!_opened || fullPath.empty()) return nullptr;
    if (auto it = _chunks.find(fullPath); it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        logAt(LogLevel::Warning, "SdlMixerBackend: cannot load %s: %s", fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    _chunks.emplace(fullPath, chunk);
    return chunk;
}

float SdlMixerBackend::chunkSeconds(const Mix_Chunk* chunk) const {
    // Chunks are held in the device's format, which is why its rate and frame size apply: 352800
    // bytes at 44100 Hz and 4 bytes per frame last 2 s. Dividing in double avoids rounding large
    // byte counts.
    return static_cast<float>(static_cast<double>(chunk->alen) / (static_cast<double>(_frequency) * _bytesPerFrame));
}

// Both tests are needed: a voice that has just ended, or was moved to its very end, keeps its
// channel until update has dealt with it, although the mixer calls it idle. When 16 channels are
// taken the pool grows to 32 and channel 16, the first new one, is returned.
int SdlMixerBackend::freeChannel() {
    const int count = static_cast<int>(_channelOwner.size());
    for (int ch = 0; ch < count; ++ch)
        if (_channelOwner[ch] < 0 && !Mix_Playing(ch)) return ch;
    Mix_AllocateChannels(count * 2);
    _channelOwner.resize(static_cast<size_t>(count) * 2, -1);
    return count;
}

bool SdlMixerBackend::start(Voice& voice, Mix_Chunk* chunk, int loops) {
    // A paused voice starts silent and is paused at once, so not even one buffer is heard.
    Mix_Volume(voice.channel, voice.paused ? 0 : mixVolume(voice.volume));
    if (Mix_PlayChannel(voice.channel, chunk, loops) < 0) {
        logAt(LogLevel::Warning, "SdlMixerBackend: cannot play on channel %d: %s", voice.channel, Mix_GetError());
        return false;
    }
    // The real volume is set again once the channel is paused, so a later resume is heard at the
    // right level.
    if (voice.paused) {
        Mix_Pause(voice.channel);
        Mix_Volume(voice.channel, mixVolume(voice.volume));
    }
    return true;
}

// The channel is halted before the tail is freed, because the mixer may still be reading it. The
// shared chunk stays in the cache.
void SdlMixerBackend::halt(Voice& voice) {
    if (voice.channel >= 0) {
        Mix_HaltChannel(voice.channel);
        _channelOwner[static_cast<size_t>(voice.channel)] = -1;
        voice.channel = -1;
    }
    if (voice.tail) {
        Mix_FreeChunk(voice.tail);
        voice.tail = nullptr;
    }
}

bool SdlMixerBackend::play(const AudioVoice& request) {
    Mix_Chunk* chunk = load(request.fullPath);
    if (!chunk) return false;
    Voice voice;
    voice.chunk = chunk;
    voice.channel = freeChannel();
    voice.loop = request.loop;
    voice.volume = request.volume;
    voice.duration = chunkSeconds(chunk);
    // -1 repeats without end and 0 plays once. The channel gets its owner and the voice its entry
    // only after this succeeds, so a failed start leaves the channel free.
    if (!start(voice, chunk, request.loop ? -1 : 0)) return false;
    _channelOwner[static_cast<size_t>(voice.channel)] = request.id;
    _voices[request.id] = voice;
    return true;
}

void SdlMixerBackend::stop(int id) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return;
    halt(it->second);
    _voices.erase(it);
}

void SdlMixerBackend::pause(int id) {
    auto it = _voices.find(id);
    if (it == _voices.end() || it->second.paused) return;
    it->second.paused = true;
    if (it->second.channel >= 0) Mix_Pause(it->second.channel);
}

void SdlMixerBackend::resume(int id) {
    auto it = _voices.find(id);
    if (it == _voices.end() || !it->second.paused) return;
    it->second.paused = false;
    if (it->second.channel >= 0) Mix_Resume(it->second.channel);
}

void SdlMixerBackend::setVolume(int id, float volume) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return;
    // Stored even though the channel is set too, because start applies this value again after a
    // seek or when a loop starts over.
    it->second.volume = volume;
    if (it->second.channel >= 0) Mix_Volume(it->second.channel, mixVolume(volume));
}

// The position is a clock moved on by the dt of update, not read from the mixer, so it changes
// once per frame and may differ slightly from what is heard.
float SdlMixerBackend::getCurrentTime(int id) {
    auto it = _voices.find(id);
    return it == _voices.end() ? 0.0f : it->second.position;
}

bool SdlMixerBackend::setCurrentTime(int id, float seconds) {
    auto it = _voices.find(id);
    if (it == _voices.end() || !(seconds >= 0 && seconds <= it->second.duration)) return false;
    Voice& voice = it->second;
    // Cut to whole frames before multiplying, so the tail begins on a frame boundary and the
    // channels are not mixed up. 0.5 s at 44100 Hz and 4 bytes per frame is 22050 * 4 = 88200
    // bytes.
    const Uint32 offset = static_cast<Uint32>(static_cast<double>(seconds) * _frequency) *
                          static_cast<Uint32>(_bytesPerFrame);
    const int channel = voice.channel;
    if (channel < 0) return false;
    // Stop what the channel plays but keep it for this voice.
    Mix_HaltChannel(channel);
    if (voice.tail) {
        Mix_FreeChunk(voice.tail);
        voice.tail = nullptr;
    }
    voice.position = seconds;
    if (offset >= voice.chunk->alen) return true;   // at the very end: update() sees it ended
    // The tail gets no samples of its own: it points into the cached chunk, and freeing it leaves
    // them in place. It plays once even for a looping voice; update then starts the whole chunk
    // again.
    voice.tail = Mix_QuickLoad_RAW(voice.chunk->abuf + offset, voice.chunk->alen - offset);
    if (!voice.tail) {
        logAt(LogLevel::Warning, "SdlMixerBackend: cannot seek: %s", Mix_GetError());
        return false;
    }
    return start(voice, voice.tail, 0);
}

// Loads and caches the whole file if it is not there yet, so the first question about a long sound
// can take time.
float SdlMixerBackend::getDuration(const std::string& fullPath) {
    const Mix_Chunk* chunk = load(fullPath);
    return chunk ? chunkSeconds(chunk) : -1.0f;
}

bool SdlMixerBackend::preload(const std::string& file, const std::string& fullPath) {
    return load(fullPath) != nullptr;
}

void SdlMixerBackend::uncache(const std::string& file, const std::string& fullPath) {
    auto it = _chunks.find(fullPath);
    if (it == _chunks.end()) return;
    // Voices still using the chunk go first, since they and their tails point into it. They are
    // not reported as finished.
    for (auto v = _voices.begin(); v != _voices.end();) {
        if (v->second.chunk == it->second) {
            halt(v->second);
            v = _voices.erase(v);
        } else {
            ++v;
        }
    }
    Mix_FreeChunk(it->second);
    _chunks.erase(it);
}

void SdlMixerBackend::uncacheAll() {
    for (auto& [id, voice] : _voices) halt(voice);
    _voices.clear();
    for (auto& [path, chunk] : _chunks) Mix_FreeChunk(chunk);
    _chunks.clear();
}

void SdlMixerBackend::update(float dt, std::vector<int>& finished) {
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& voice = it->second;
        if (!voice.paused) {
            voice.position += dt;
            // A loop of 2 s at 1.9 s with a dt of 0.25 goes on at about 0.15; a sound that plays
            // once stops at its duration, even if the mixer needs a little longer.
            if (voice.loop && voice.duration > 0)
                voice.position = std::fmod(voice.position, voice.duration);
            else if (voice.position > voice.duration)
                voice.position = voice.duration;
        }
        // A paused channel still counts as playing, so only a real end gets here.
        if (voice.channel >= 0 && Mix_Playing(voice.channel)) {
            ++it;
            continue;
        }
        // The channel has ended, so nothing reads the tail any more and it can be freed.
        if (voice.tail) {
            Mix_FreeChunk(voice.tail);
            voice.tail = nullptr;
        }
        if (voice.loop && voice.channel >= 0) {   // the rest after a seek has played: start over
            voice.position = 0;
            // When the restart fails, the voice falls through and is reported as finished, so the
            // engine does not keep an id that plays nothing.
            if (start(voice, voice.chunk, -1)) {
                ++it;
                continue;
            }
        }
        // Gives the channel back to freeChannel; without this it would stay reserved for an id
        // that no longer exists.
        if (voice.channel >= 0) _channelOwner[static_cast<size_t>(voice.channel)] = -1;
        finished.push_back(it->first);
        it = _voices.erase(it);
    }
}

}  // namespace engine
