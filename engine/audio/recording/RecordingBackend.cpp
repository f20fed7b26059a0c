/*
 * Simulates playback with a clock instead of sound. play gives a voice the duration measured from
 * its file, update moves its position by dt and reports it when it reaches the end, and calls that
 * act on a known voice are appended to one log. measure keeps its results by path, and that map
 * stands in for the cache of loaded sounds. Calls for an unknown id and plays that fail leave no
 * entry in the log, while preload and uncache are logged whatever their outcome.
 */
#include "engine/audio/recording/RecordingBackend.h"

#include <cmath>

#include "engine/audio/SoundFileInfo.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

const char* audioOpName(AudioOp op) {
    switch (op) {
        case AudioOp::Play: return "play";
        case AudioOp::Stop: return "stop";
        case AudioOp::Pause: return "pause";
        case AudioOp::Resume: return "resume";
        case AudioOp::SetVolume: return "setVolume";
        case AudioOp::SetCurrentTime: return "setCurrentTime";
        case AudioOp::Preload: return "preload";
        case AudioOp::Uncache: return "uncache";
        case AudioOp::UncacheAll: return "uncacheAll";
    }
    return "?";
}

// Copies the voice as it is at this moment. Callers must therefore change the voice first and
// record afterwards, and stop must record before it erases.
void RecordingBackend::record(AudioOp op, const Voice& v) {
    _calls.push_back({op, v.voice.id, v.voice.file, v.voice.fullPath, v.voice.loop, v.voice.volume, v.position});
}

// Returns copies, which outlast clearCalls and later calls, unlike the reference given by the
// overload without an argument.
std::vector<AudioCall> RecordingBackend::getCalls(AudioOp op) const {
    std::vector<AudioCall> out;
    for (const auto& c : _calls)
        if (c.op == op) out.push_back(c);
    return out;
}

// A failure is not remembered: the next request reads the file and logs again, and succeeds if the
// file has become readable by then.
float RecordingBackend::measure(const std::string& fullPath) {
    if (auto it = _durations.find(fullPath); it != _durations.end()) return it->second;
    const auto bytes = FileUtils::getInstance()->getDataFromFile(fullPath);
    const auto info = probeSoundFile(bytes.data(), bytes.size());
    if (!info) {
        logAt(LogLevel::Warning, "RecordingBackend: %s is not a WAV or MP3 file that can be played",
              fullPath.c_str());
        return -1.0f;
    }
    const float seconds = static_cast<float>(info->duration);
    _durations.emplace(fullPath, seconds);
    return seconds;
}

bool RecordingBackend::play(const AudioVoice& voice) {
    const float duration = measure(voice.fullPath);
    if (duration < 0) return false;
    // Reached after the file has been measured, so a refused sound leaves no voice behind. An id
    // already present would start over at position 0.
    Voice& v = _voices[voice.id];
    v = Voice{voice, duration, 0.0f, false};
    record(AudioOp::Play, v);
    return true;
}

void RecordingBackend::stop(int id) {
    auto it = _voices.find(id);
    if (it == _voices.end()) return;
    record(AudioOp::Stop, it->second);
    _voices.erase(it);
}

void RecordingBackend::pause(int id) {
    if (auto it = _voices.find(id); it != _voices.end()) {
        it->second.paused = true;
        record(AudioOp::Pause, it->second);
    }
}

void RecordingBackend::resume(int id) {
    if (auto it = _voices.find(id); it != _voices.end()) {
        it->second.paused = false;
        record(AudioOp::Resume, it->second);
    }
}

void RecordingBackend::setVolume(int id, float volume) {
    if (auto it = _voices.find(id); it != _voices.end()) {
        it->second.voice.volume = volume;
        record(AudioOp::SetVolume, it->second);
    }
}

float RecordingBackend::getCurrentTime(int id) {
    auto it = _voices.find(id);
    return it == _voices.end() ? 0.0f : it->second.position;
}

bool RecordingBackend::setCurrentTime(int id, float seconds) {
    auto it = _voices.find(id);
    // Written so that NaN is refused too. The exact end is accepted; a playing voice that does not
    // loop then finishes at the next update with a positive dt.
    if (it == _voices.end() || !(seconds >= 0 && seconds <= it->second.duration)) return false;
    it->second.position = seconds;
    record(AudioOp::SetCurrentTime, it->second);
    return true;
}

// Asking for a duration also caches it, so isCached is true afterwards for a file that could be
// measured.
float RecordingBackend::getDuration(const std::string& fullPath) { return measure(fullPath); }

bool RecordingBackend::preload(const std::string& file, const std::string& fullPath) {
    // The call is logged even when the file cannot be measured; the result tells the caller, not
    // the log.
    const bool ok = measure(fullPath) >= 0;
    _calls.push_back({AudioOp::Preload, -1, file, fullPath, false, 0.0f, 0.0f});
    return ok;
}

void RecordingBackend::uncache(const std::string& file, const std::string& fullPath) {
    // Playing voices hold their own copy of the duration, so forgetting it here does not disturb
    // them.
    _durations.erase(fullPath);
    _calls.push_back({AudioOp::Uncache, -1, file, fullPath, false, 0.0f, 0.0f});
}

void RecordingBackend::uncacheAll() {
    _durations.clear();
    _calls.push_back({AudioOp::UncacheAll, -1, "", "", false, 0.0f, 0.0f});
}

void RecordingBackend::update(float dt, std::vector<int>& finished) {
    // Nothing ends without time passing: a sound of length 0 is reported at the first positive dt,
    // not at once. NaN is turned away as well.
    if (!(dt > 0)) return;
    for (auto it = _voices.begin(); it != _voices.end();) {
        Voice& v = it->second;
        if (!v.paused) {
            // A sound of 2 s at 1.9 s with a dt of 0.25 comes to 2.15: it ends if it plays once,
            // or goes on at about 0.15 if it loops.
            v.position += dt;
            if (v.position >= v.duration) {
                if (!v.voice.loop) {
                    // The id is read before the erase, which invalidates the iterator and returns
                    // the next one.
                    finished.push_back(it->first);
                    it = _voices.erase(it);
                    continue;
                }
                // A looping sound of no length stays at 0 rather than spinning.
                v.position = v.duration > 0 ? std::fmod(v.position, v.duration) : 0.0f;
            }
        }
        ++it;
    }
}

}  // namespace engine
