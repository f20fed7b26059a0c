#pragma once
// SoundManager: the one way the game plays sound, on the engine's AudioEngine. One background
// music track at a time (its audio id is the only one kept here), short effects, the button
// click; a mute switch for the music that keeps the chosen volume.
//
// Names without a '.' are completed: ".mp3" for music, ".wav" for effects, then found through the
// file search paths. Volumes 0..1. A missing file gives the engine's invalid id (-1) and nothing
// else happens. State lives for the process only. Static members only; main thread only.
#include <string>

class SoundManager {
public:
    enum SoundType : int { Music = 0, Effect = 1 };   // any value but Music counts as Effect
    struct Mode { int value = 0; };             // opaque configuration; nothing in it is read

    static void configure(const Mode& mode);    // at most 32 sounds at once
    static void setMode(const Mode& mode);      // does nothing
    static void endEngine();                    // does nothing

    // Replaces the current track at once. While muted the new track starts at volume 0 and
    // `volume` is kept for the unmute.
    static void playBackgroundMusic(const std::string& name, float volume, bool loop);
    static void restartBackgroundMusic();       // the stored track, looping; nothing when none
    static void stopBackgroundMusic();          // forgets the track
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void muteBackgroundMusic();
    static void unmuteBackgroundMusic();        // back to the stored volume
    static void setBackgroundMusicVolume(float volume);   // ignored (0 applied) while muted
    static float getBackgroundMusicVolume();
    static bool isMuted();
    static bool isBackgroundMusicPlaying();     // the music's playback time is not 0

    static int playEffect(const std::string& name, float volume, bool loop);      // ".wav" added
    static int playEffectMP3(const std::string& name, float volume, bool loop);   // ".mp3" added
    static void playButtonClick();              // "click.wav"
    static void preloadEffect(const std::string& name);
    static void unloadEffect(const std::string& name);    // the name exactly as given
    static void stopEffect(unsigned audioId);
    static void stopAllEffects();               // every sound, the music included
    static void pauseAll();
    static void resumeAll();

    static std::string _resource(const std::string& name, SoundType type);

    static int backgroundMusicId;               // -1 when no track plays

private:
    static std::string _backgroundMusicFileName;   // as the caller passed it
    static float _backgroundMusicVolume;
    static bool _isMuted;
};

// Called by the resource unpacking when its work is done; nothing needs preloading.
void preloadSounds();
