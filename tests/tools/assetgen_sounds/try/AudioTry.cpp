// assetgen_audio_try --out DIR [--fixture] [--jobs N] [--music-wav DIR]
// Runs the sound, strings, font and archive steps and the required-files check into DIR;
// --effects-wav DIR writes the MP3 effects as WAV too; --levels prints the level of every effect recipe; --music-wav also writes each piece of music as an uncompressed WAV, for listening and plots.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/assetgen/archive/Archive.h"
#include "tools/assetgen/archive/RequiredFiles.h"
#include "tools/assetgen/fonts/Fonts.h"
#include "tools/assetgen/sounds/AudioFiles.h"
#include "tools/assetgen/sounds/Effects.h"
#include "tools/assetgen/sounds/SoundCatalogue.h"
#include "tools/assetgen/sounds/Songs.h"
#include "tools/assetgen/sounds/Sounds.h"
#include "tools/assetgen/strings/Strings.h"

int main(int argc, char** argv) {
    assetgen::BuildContext ctx;
    ctx.sourceDir = ZANZO_REPO_ASSETS_DIR;
    ctx.jobs = 4;
    std::string musicWav;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) ctx.outDir = argv[++i];
        else if (a == "--fixture") ctx.fixture = true;
        else if (a == "--jobs" && i + 1 < argc) ctx.jobs = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (a == "--music-wav" && i + 1 < argc) musicWav = argv[++i];
        else if (a == "--effects-wav" && i + 1 < argc) {
            // Every effect recipe, finished, as WAV (MP3 ones too), for listening and plots.
            const std::filesystem::path dir = argv[++i];
            for (const auto& e : assetgen::soundCatalogue()) {
                if (e.kind != assetgen::SoundEntry::Kind::Effect || e.format != assetgen::SoundEntry::Format::Mp3) continue;
                assetgen::SoundEntry wav = e;
                wav.format = assetgen::SoundEntry::Format::Wav;
                if (!assetgen::writeFileIfChanged(dir / (e.file + ".wav"), assetgen::renderSoundFile(wav, false))) return 1;
            }
            return 0;
        }
        else if (a == "--levels") {
            // Peak and loudest-50-ms RMS of every effect before its final level is set.
            using namespace assetgen::audio;
            for (const auto* list : {&gameEffectRecipes(), &introEffectRecipes()}) {
                for (const auto& r : *list) {
                    Samples s = r.render();
                    std::printf("%-26s peak %6.1f dB  loudest %6.1f dB  crest %5.1f dB\n", r.id,
                                20 * std::log10(peakOf(s)), 20 * std::log10(loudestWindowRms(s, 0.05)),
                                20 * std::log10(peakOf(s) / loudestWindowRms(s, 0.05)));
                }
            }
            return 0;
        }
        else {
            std::fprintf(stderr, "usage: %s --out DIR [--fixture] [--jobs N] [--music-wav DIR]\n", argv[0]);
            return 2;
        }
    }
    if (ctx.outDir.empty()) return 2;
    bool ok = assetgen::generateSounds(ctx);
    ok = assetgen::generateStrings(ctx) && ok;
    ok = assetgen::generateFonts(ctx) && ok;
    ok = assetgen::generateArchive(ctx) && ok;
    ok = assetgen::checkRequiredFiles(ctx) && ok;
    if (!musicWav.empty()) {
        using namespace assetgen::audio;
        const std::pair<const char*, Score> songs[] = {
            {"bg_menu", menuSong()}, {"bg_game", gameSong()}, {"intro_bg", introSong()}};
        for (const auto& [name, score] : songs) {
            ok = assetgen::writeFileIfChanged(std::filesystem::path(musicWav) / (std::string(name) + ".wav"),
                                              encodeWav(renderLoop(score, -6.0))) && ok;
        }
    }
    std::printf("%s\n", ok ? "ok" : "FAILED");
    return ok ? 0 : 1;
}
