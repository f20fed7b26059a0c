#pragma once
// Every sound file the game plays, where it lives and how it is made. The game asks for a name
// through the search paths with the extension completed ("click" becomes "click.wav", music
// "bg_menu" becomes "bg_menu.mp3"); `file` is that completed name.
//
// Placement: the intro's sounds and music are plain files under "sounds/" (found through the
// "sounds" search path), because the intro plays them while the archive is still being unpacked.
// Everything else ships in the resource archive as "sounds/<file>"; it is unpacked into the
// writable "compressable/" folder, whose "sounds" subfolder is on the search paths from launch on.
#include <string>
#include <vector>

namespace assetgen {

struct SoundEntry {
    enum class Kind { Effect, Music };
    enum class Format { Wav, Mp3 };
    enum class Placement { Plain, Archive };

    std::string file;    // completed name as the game finds it: "click.wav", "intro/bg.mp3"
    std::string recipe;  // effect recipe id or song id
    Kind kind;
    Format format;
    Placement placement;
    double peakDbfs;     // music: the peak; effects: the ceiling the peak never passes
    double loudnessDbfs; // effects: RMS of the loudest 50 ms (dense and sparse sounds match)

    // Relative path of the file, in the asset tree (plain) or in the archive: "sounds/" + file.
    std::string storedPath() const { return "sounds/" + file; }
};

const std::vector<SoundEntry>& soundCatalogue();

// Renders one entry into its file bytes (WAV or MP3). `shortMusic` cuts music to two bars (the
// test fixture). Empty (with a message for a malformed score) when the recipe is unknown, a score
// cannot be read or the encoder fails.
std::string renderSoundFile(const SoundEntry& entry, bool shortMusic);

}  // namespace assetgen
