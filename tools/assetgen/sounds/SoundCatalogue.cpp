/*
 * Builds one fixed table of sound entries on first use and turns an entry into encoded file bytes
 * on request. Each entry carries its recipe id, kind, format and levels, so the renderer can
 * choose between a song score and an effect recipe from the entry alone. The samples are brought
 * to their level before they reach the WAV or MP3 encoder. Failures come back as an empty string,
 * so callers must test for one.
 */
#include "tools/assetgen/sounds/SoundCatalogue.h"

#include <cstdio>
#include <exception>

#include "tools/assetgen/sounds/AudioFiles.h"
#include "tools/assetgen/sounds/EffectKit.h"
#include "tools/assetgen/sounds/Effects.h"
#include "tools/assetgen/sounds/Songs.h"

namespace assetgen {

namespace {

using Kind = SoundEntry::Kind;
using Format = SoundEntry::Format;
using Placement = SoundEntry::Placement;

// Effects are balanced by loudness (the RMS of their loudest 50 ms), so a dense bubble pop is no
// louder than a ringing bell, and their peaks stay at or below -3 dBFS. Music peaks lower, since
// effects play over it.
constexpr double kEffectCeiling = -3.0;   // dBFS
constexpr double kEffectLoudness = -13.0; // dBFS
constexpr double kMusicPeak = -6.0;       // dBFS
constexpr int kMusicKbps = 128;
constexpr int kEffectKbps = 128;

// The id doubles as the file name: "intro/hat" as Wav gives "intro/hat.wav". The braces fill
// SoundEntry in declaration order, ceiling before loudness; both are doubles, so swapping them
// would still compile.
SoundEntry effect(const std::string& recipe, Format format, Placement placement) {
    const char* ext = format == Format::Wav ? ".wav" : ".mp3";
    return {recipe + ext, recipe, Kind::Effect, format, placement, kEffectCeiling, kEffectLoudness};
}

// The closing 0.0 only fills the loudness field, which renderSoundFile reads for effects alone.
SoundEntry music(const std::string& recipe, Placement placement) {
    return {recipe + ".mp3", recipe, Kind::Music, Format::Mp3, placement, kMusicPeak, 0.0};
}

std::vector<SoundEntry> buildCatalogue() {
    std::vector<SoundEntry> list;
    for (const auto& r : audio::gameEffectRecipes()) list.push_back(effect(r.id, Format::Wav, Placement::Archive));
    list.push_back(music("bg_menu", Placement::Archive));
    list.push_back(music("bg_game", Placement::Archive));
    list.push_back(music("intro/bg", Placement::Plain));
    // The intro preloads 30 names with ".mp3" and 9 bare ones (".wav"); six exist in both forms.
    static const char* const kIntroMp3[] = {
        "appear", "zanzo_logo", "zanzo", "end", "swoosh", "confetti", "phone_left", "phone_right",
        "item_swoosh", "cast", "hat", "cube1", "cube2", "jump1", "jump2", "airplane", "car", "ending",
        "hole", "insert", "parachute", "card_end", "card_flip", "tap", "push", "colors", "put", "get",
        "speakers", "wrong"};
    static const char* const kIntroWav[] = {"appear", "zanzo_logo", "zanzo", "end", "swoosh", "hat",
                                            "hat_pop", "hat_swoosh", "staffs"};
    // A name in both lists gives two entries sharing one recipe: "hat" becomes intro/hat.mp3 here
    // and intro/hat.wav below.
    for (const char* name : kIntroMp3) list.push_back(effect(std::string("intro/") + name, Format::Mp3, Placement::Plain));
    for (const char* name : kIntroWav) list.push_back(effect(std::string("intro/") + name, Format::Wav, Placement::Plain));
    return list;
}

}  // namespace

// The list is built at the first call and never changes afterwards, so pointers to its entries
// stay valid for the rest of the run.
const std::vector<SoundEntry>& soundCatalogue() {
    static const std::vector<SoundEntry> list = buildCatalogue();
    return list;
}

std::string renderSoundFile(const SoundEntry& entry, bool shortMusic) {
    audio::Samples samples;
    try {
        if (entry.kind == Kind::Music) {
            audio::Score score;
            // A new song needs a branch here as well as a row in buildCatalogue; a music id
            // without a branch yields empty bytes.
            if (entry.recipe == "bg_menu") score = audio::menuSong();
            else if (entry.recipe == "bg_game") score = audio::gameSong();
            else if (entry.recipe == "intro/bg") score = audio::introSong();
            else return {};
            if (shortMusic) score = audio::firstBars(score, 2);
            samples = audio::renderLoop(score, entry.peakDbfs);
        } else {
            const audio::Recipe recipe = audio::findEffectRecipe(entry.recipe);
            if (!recipe) return {};
            samples = recipe();
            audio::finishEffect(samples, entry.loudnessDbfs, entry.peakDbfs);
        }
    } catch (const std::exception& e) {
        // A mistyped note or chord in a score.
        std::fprintf(stderr, "assetgen: sounds: %s: %s\n", entry.file.c_str(), e.what());
        return {};
    }
    // An empty buffer counts as a failure here, so neither encoder is handed zero samples.
    if (samples.empty()) return {};
    if (entry.format == Format::Wav) return audio::encodeWav(samples);
    return audio::encodeMp3(samples, entry.kind == Kind::Music ? kMusicKbps : kEffectKbps);
}

}  // namespace assetgen
