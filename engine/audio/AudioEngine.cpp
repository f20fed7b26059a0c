/*
 * Keeps a table of live sounds, keyed by id, beside the backend that plays them, and passes a call
 * on an id to the backend only while that id is in the table. play2d resolves the name, asks the
 * backend to play it and enters the sound in the table once that has succeeded; stop, uncache and
 * the finish reports handled in update take it out again. All state sits in one struct reached
 * through S(). The backend is created and opened on first need by ensureBackend, and until then
 * update returns at once.
 */
#include "engine/audio/AudioEngine.h"

#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "engine/audio/recording/RecordingBackend.h"
#include "engine/audio/sdl/SdlMixerBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {
namespace {

// The engine's own record of a sound, kept from a successful play until the sound is stopped or
// reported finished. getVolume and getState answer from it without asking the backend, so each
// change sent to the backend must be stored here too.
struct Instance {
    std::string file;
    std::string fullPath;
    float volume = 1.0f;
    AudioState state = AudioState::Playing;
    AudioEngine::FinishCallback onFinish;
};

struct EngineState {
    std::unique_ptr<AudioBackend> backend;
    // Stays false for a backend handed to setBackend until ensureBackend opens it. While it is
    // false, update, uncache and uncacheAll leave the backend alone.
    bool backendOpened = false;
    std::map<int, Instance> instances;   // ordered, so "all" operations run in id order
    int nextId = 0;                      // never reset: an old id must not reach a new sound
    int maxInstances = AudioEngine::kDefaultMaxAudioInstance;
    std::vector<int> finished;           // reused every frame
    // Set while update runs. A nested update from a finish callback would clear the finished list
    // that the outer call is still walking.
    bool updating = false;
};

EngineState& S() {
    static EngineState state;
    return state;
}

// Creation and opening are separate steps, so a backend installed by setBackend is opened here
// just like the default one. After a failed open the recording backend takes its place and stays
// until end or setBackend, so the device is not tried again at each play. The result of its open
// is not checked because it returns true unconditionally.
AudioBackend* ensureBackend() {
    EngineState& s = S();
    if (!s.backend) {
        s.backend = std::make_unique<SdlMixerBackend>();
        s.backendOpened = false;
    }
    if (!s.backendOpened) {
        s.backendOpened = true;
        if (!s.backend->open()) {
            logAt(LogLevel::Warning, "AudioEngine: the %s backend cannot open an audio device; sounds are recorded, not played",
                  s.backend->getName());
            s.backend = std::make_unique<RecordingBackend>();
            s.backend->open();
        }
    }
    return s.backend.get();
}

// Gives null for an unknown id, and so for -1, since allocateId starts at 0 and does not go below
// it. The pointer holds until that entry is erased; adding other sounds to a std::map does not
// move it.
Instance* find(int id) {
    auto& instances = S().instances;
    auto it = instances.find(id);
    return it == instances.end() ? nullptr : &it->second;
}

// NaN is tested first because both range comparisons are false for it, and it would otherwise pass
// through unchanged. For example 1.5 becomes 1 and -0.2 becomes 0, each with a log line naming the
// operation.
float saneVolume(float volume, const char* operation) {
    if (std::isnan(volume)) {
        logAt(LogLevel::Warning, "AudioEngine: %s: volume is not a number; using 0", operation);
        return 0.0f;
    }
    if (volume < 0.0f || volume > 1.0f) {
        const float clamped = volume < 0.0f ? 0.0f : 1.0f;
        logAt(LogLevel::Warning, "AudioEngine: %s: volume %g outside 0..1; using %g", operation, volume, clamped);
        return clamped;
    }
    return volume;
}

// Counts upwards and goes from INT_MAX back to 0, because adding 1 there would overflow a signed
// int. After such a wrap the loop steps over ids that are still in the table.
int allocateId() {
    EngineState& s = S();
    int id;
    do {
        id = s.nextId;
        s.nextId = s.nextId == INT_MAX ? 0 : s.nextId + 1;
    } while (s.instances.count(id) != 0);
    return id;
}

}  // namespace

// The name, the limit and the path are checked before ensureBackend, so a play refused for one of
// these reasons does not open the audio device. A sound the backend refuses has used up an id but
// leaves no entry in the table.
int AudioEngine::play2d(const std::string& file, bool loop, float volume) {
    EngineState& s = S();
    if (file.empty()) {
        logAt(LogLevel::Warning, "AudioEngine: cannot play an empty file name");
        return INVALID_AUDIO_ID;
    }
    if (static_cast<int>(s.instances.size()) >= s.maxInstances) {
        logAt(LogLevel::Warning, "AudioEngine: %d sounds are playing already (the limit); %s not played",
              s.maxInstances, file.c_str());
        return INVALID_AUDIO_ID;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    if (fullPath.empty()) {
        logAt(LogLevel::Warning, "AudioEngine: cannot play %s: file not found", file.c_str());
        return INVALID_AUDIO_ID;
    }
    const float vol = saneVolume(volume, "play2d");
    AudioBackend* backend = ensureBackend();
    const int id = allocateId();
    if (!backend->play(AudioVoice{id, file, fullPath, loop, vol})) {
        logAt(LogLevel::Warning, "AudioEngine: cannot play %s", fullPath.c_str());
        return INVALID_AUDIO_ID;
    }
    s.instances.emplace(id, Instance{file, fullPath, vol, AudioState::Playing, {}});
    return id;
}

// The finish callback goes with the erased entry, so it is not called. The id is unknown from here
// on, and a second stop does nothing.
void AudioEngine::stop(int audioId) {
    if (!find(audioId)) return;
    S().backend->stop(audioId);
    S().instances.erase(audioId);
}

void AudioEngine::pause(int audioId) {
    Instance* inst = find(audioId);
    // A repeated pause ends here, so the backend hears of changes of state and not of repeats.
    // resume does the same for a sound that is playing.
    if (!inst || inst->state != AudioState::Playing) return;
    S().backend->pause(audioId);
    inst->state = AudioState::Paused;
}

void AudioEngine::resume(int audioId) {
    Instance* inst = find(audioId);
    if (!inst || inst->state != AudioState::Paused) return;
    S().backend->resume(audioId);
    inst->state = AudioState::Playing;
}

void AudioEngine::setVolume(int audioId, float volume) {
    Instance* inst = find(audioId);
    if (!inst) return;
    inst->volume = saneVolume(volume, "setVolume");
    S().backend->setVolume(audioId, inst->volume);
}

float AudioEngine::getVolume(int audioId) {
    const Instance* inst = find(audioId);
    return inst ? inst->volume : 0.0f;
}

float AudioEngine::getCurrentTime(int audioId) {
    return find(audioId) ? S().backend->getCurrentTime(audioId) : 0.0f;
}

bool AudioEngine::setCurrentTime(int audioId, float seconds) {
    const Instance* inst = find(audioId);
    if (!inst) return false;
    const float duration = S().backend->getDuration(inst->fullPath);
    // The negated comparison also refuses NaN. An unknown duration (-1) switches off the upper
    // limit and leaves the decision to the backend. For a sound of 2 s, 2.0 is accepted and 2.1
    // refused.
    if (!(seconds >= 0.0f) || (duration >= 0.0f && seconds > duration)) {
        logAt(LogLevel::Warning, "AudioEngine: setCurrentTime %g outside 0..%g for %s", seconds, duration,
              inst->file.c_str());
        return false;
    }
    return S().backend->setCurrentTime(audioId, seconds);
}

float AudioEngine::getDuration(int audioId) {
    const Instance* inst = find(audioId);
    if (!inst) return TIME_UNKNOWN;
    const float duration = S().backend->getDuration(inst->fullPath);
    return duration >= 0.0f ? duration : TIME_UNKNOWN;
}

AudioState AudioEngine::getState(int audioId) {
    const Instance* inst = find(audioId);
    return inst ? inst->state : AudioState::Invalid;
}

// Sounds that end by themselves leave the table in update, so a callback set right after play2d on
// the same thread cannot come too late. For an unknown id the callback is dropped.
void AudioEngine::setFinishCallback(int audioId, FinishCallback callback) {
    if (Instance* inst = find(audioId)) inst->onFinish = std::move(callback);
}

bool AudioEngine::preload(const std::string& file) {
    if (file.empty()) {
        logAt(LogLevel::Warning, "AudioEngine: cannot preload an empty file name");
        return false;
    }
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(file);
    if (fullPath.empty()) {
        logAt(LogLevel::Warning, "AudioEngine: cannot preload %s: file not found", file.c_str());
        return false;
    }
    return ensureBackend()->preload(file, fullPath);
}

void AudioEngine::uncache(const std::string& file) {
    EngineState& s = S();
    if (!s.backend || !s.backendOpened) return;   // nothing can be cached yet
    FileUtils* fu = FileUtils::getInstance();
    // A file that no longer exists gives an empty path, and the sounds are then matched by name
    // alone. Otherwise the path is compared as well, because two names can resolve to one file.
    const std::string fullPath = fu->isFileExist(file) ? fu->fullPathForFilename(file) : std::string();
    for (auto it = s.instances.begin(); it != s.instances.end();) {
        if (it->second.file == file || (!fullPath.empty() && it->second.fullPath == fullPath)) {
            s.backend->stop(it->first);
            it = s.instances.erase(it);
        } else {
            ++it;
        }
    }
    s.backend->uncache(file, fullPath);
}

void AudioEngine::uncacheAll() {
    EngineState& s = S();
    if (!s.backend || !s.backendOpened) return;
    // SdlMixerBackend drops its voices in uncacheAll without reporting them as finished. If the
    // table were not emptied here, their ids would stay in it and count towards the limit.
    stopAll();
    s.backend->uncacheAll();
}

void AudioEngine::pauseAll() {
    for (auto& [id, inst] : S().instances) {
        if (inst.state != AudioState::Playing) continue;
        S().backend->pause(id);
        inst.state = AudioState::Paused;
    }
}

// Nothing records which call paused a sound, so this also resumes sounds that were paused one by
// one before pauseAll.
void AudioEngine::resumeAll() {
    for (auto& [id, inst] : S().instances) {
        if (inst.state != AudioState::Paused) continue;
        S().backend->resume(id);
        inst.state = AudioState::Playing;
    }
}

// Works without a backend as well: the table is then empty and the loop does not touch the null
// pointer. No finish callbacks are called.
void AudioEngine::stopAll() {
    EngineState& s = S();
    for (const auto& entry : s.instances) s.backend->stop(entry.first);
    s.instances.clear();
}

int AudioEngine::getPlayingAudioCount() { return static_cast<int>(S().instances.size()); }

bool AudioEngine::setMaxAudioInstance(int n) {
    if (n < 1) {
        logAt(LogLevel::Warning, "AudioEngine: setMaxAudioInstance(%d) ignored; it needs at least 1", n);
        return false;
    }
    // Lowering the limit below the current count stops nothing; new plays are refused until enough
    // sounds have ended.
    S().maxInstances = n;
    return true;
}

int AudioEngine::getMaxAudioInstance() { return S().maxInstances; }

void AudioEngine::update(float dt) {
    EngineState& s = S();
    if (!s.backend || !s.backendOpened || s.updating) return;   // no sound yet, or called from a callback
    s.updating = true;
    s.finished.clear();
    // A negative or NaN dt is passed on as 0, so time does not run backwards.
    s.backend->update(dt >= 0.0f ? dt : 0.0f, s.finished);
    // Callbacks may play, stop or end; each finished id is looked up again.
    for (size_t i = 0; i < s.finished.size(); ++i) {
        const int id = s.finished[i];
        auto it = s.instances.find(id);
        if (it == s.instances.end()) continue;   // stopped meanwhile
        // The callback and the name are moved out and the entry erased before the call. Inside the
        // callback the id is therefore already unknown and its place free: with 32 of 32 sounds in
        // use, a callback can start the next one. Changes it makes to the table cannot destroy the
        // function being run or the name passed to it.
        FinishCallback callback = std::move(it->second.onFinish);
        const std::string file = std::move(it->second.file);
        s.instances.erase(it);
        if (callback) callback(id, file);
    }
    s.finished.clear();
    s.updating = false;
}

// nextId is kept while the instance limit returns to its default. When a finish callback calls
// this, the loop in update goes on with an empty table, finds none of the remaining ids and does
// not use the backend again.
void AudioEngine::end() {
    EngineState& s = S();
    if (s.backend && s.backendOpened) stopAll();
    s.instances.clear();
    s.backend.reset();
    s.backendOpened = false;
    s.maxInstances = kDefaultMaxAudioInstance;
}

// The assignment destroys the old backend, and the new one is opened later by ensureBackend. That
// order matters when one SdlMixerBackend replaces another, as its open refuses while another holds
// the mixer. Unlike end, this keeps the instance limit.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    EngineState& s = S();
    if (s.backend && s.backendOpened) stopAll();
    s.instances.clear();
    s.backend = std::move(backend);
    s.backendOpened = false;
}

AudioBackend* AudioEngine::getBackend() { return ensureBackend(); }

}  // namespace engine
