/*
 * Completes sound names and passes each request to AudioEngine, while static members remember the
 * one music track. Playing music stores its name and volume and takes a new id; restarting goes
 * back through the same method with the stored values, and stopping clears name and id. Muting
 * changes only the engine's volume, so the stored one survives. Effects leave no trace here: the
 * caller gets the id and must keep it to stop the sound.
 */
#include "app/sound/SoundManager.h"

#include "engine/audio/AudioEngine.h"

using engine::AudioEngine;

int SoundManager::backgroundMusicId = -1;
std::string SoundManager::_backgroundMusicFileName;
float SoundManager::_backgroundMusicVolume = 1.0f;
bool SoundManager::_isMuted = false;

// A dot anywhere in the name counts, a folder's included: "click" as Effect gives "click.wav", but
// "v1.2/click" stays as it is.
std::string SoundManager::_resource(const std::string& name, SoundType type) {
    if (name.find('.') != std::string::npos) return name;
    return name + (type == Music ? ".mp3" : ".wav");
}

void SoundManager::configure(const Mode&) { AudioEngine::setMaxAudioInstance(32); }
void SoundManager::setMode(const Mode&) {}
void SoundManager::endEngine() {}

void SoundManager::playBackgroundMusic(const std::string& name, float volume, bool loop) {
    _backgroundMusicFileName = name;
    _backgroundMusicVolume = volume;
    // Must come before the next line overwrites the id, which is the only handle on the old track.
    AudioEngine::stop(backgroundMusicId);
    backgroundMusicId = AudioEngine::play2d(_resource(name, Music), loop, _isMuted ? 0.0f : volume);
}

void SoundManager::restartBackgroundMusic() {
    if (_backgroundMusicFileName.empty()) return;
    // Copied first: playBackgroundMusic stores its argument.
    const std::string name = _backgroundMusicFileName;
    playBackgroundMusic(name, _backgroundMusicVolume, true);
}

void SoundManager::stopBackgroundMusic() {
    // With the name empty, restartBackgroundMusic returns early until another track is played.
    // Volume and mute flag are kept.
    _backgroundMusicFileName.clear();
    AudioEngine::stop(backgroundMusicId);
    backgroundMusicId = -1;
}

void SoundManager::pauseBackgroundMusic() { AudioEngine::pause(backgroundMusicId); }
void SoundManager::resumeBackgroundMusic() { AudioEngine::resume(backgroundMusicId); }

void SoundManager::muteBackgroundMusic() {
    _isMuted = true;
    AudioEngine::setVolume(backgroundMusicId, 0.0f);
}

void SoundManager::unmuteBackgroundMusic() {
    _isMuted = false;
    AudioEngine::setVolume(backgroundMusicId, _backgroundMusicVolume);
}

void SoundManager::setBackgroundMusicVolume(float volume) {
    // Returning before the store protects the volume for the unmute: play at 0.8, mute, set 0.3,
    // unmute gives 0.8.
    if (_isMuted) {
        AudioEngine::setVolume(backgroundMusicId, 0.0f);
        return;
    }
    _backgroundMusicVolume = volume;
    AudioEngine::setVolume(backgroundMusicId, volume);
}

float SoundManager::getBackgroundMusicVolume() { return _backgroundMusicVolume; }
bool SoundManager::isMuted() { return _isMuted; }
bool SoundManager::isBackgroundMusicPlaying() { return AudioEngine::getCurrentTime(backgroundMusicId) != 0.0f; }

// The mute flag is not consulted, so effects sound while the music is muted.
int SoundManager::playEffect(const std::string& name, float volume, bool loop) {
    return AudioEngine::play2d(_resource(name, Effect), loop, volume);
}

int SoundManager::playEffectMP3(const std::string& name, float volume, bool loop) {
    return AudioEngine::play2d(_resource(name, Music), loop, volume);
}

void SoundManager::playButtonClick() { playEffect("click", 1.0f, false); }
void SoundManager::preloadEffect(const std::string& name) { AudioEngine::preload(_resource(name, Effect)); }
void SoundManager::unloadEffect(const std::string& name) { AudioEngine::uncache(name); }
void SoundManager::stopEffect(unsigned audioId) { AudioEngine::stop(static_cast<int>(audioId)); }
void SoundManager::stopAllEffects() { AudioEngine::stopAll(); }
void SoundManager::pauseAll() { AudioEngine::pauseAll(); }
void SoundManager::resumeAll() { AudioEngine::resumeAll(); }

void preloadSounds() {}
