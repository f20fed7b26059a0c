/*
 * Turns the translation tables into one strings file per language folder and writes the list of
 * voice-over languages. Each strings file goes from loaded entries to formatted bytes to disk, and
 * is then parsed again and compared with those entries. A bad folder does not stop the others, but
 * makes the final result false. Only an unusable language table ends the run at once, since the
 * later steps all depend on it.
 */
#include "tools/assetgen/strings/Strings.h"

#include <cstdio>

#include "tools/assetgen/sounds/GeneratorSupport.h"
#include "tools/assetgen/strings/LanguageTable.h"
#include "tools/assetgen/strings/StringsFile.h"

namespace assetgen {

namespace {

// The table must already be loaded, as its folder names are the valid voice-over names. Names keep
// the order of the source file.
bool writeVoiceOverList(const BuildContext& ctx, const LanguageTable& table) {
    const auto source = ctx.sourceDir / "strings" / "voice-over-languages.txt";
    const auto names = readListFile(source);
    if (!names) {
        std::fprintf(stderr, "assetgen: strings: cannot read %s\n", source.c_str());
        return false;
    }
    std::string out;
    bool ok = true;
    for (const std::string& name : *names) {
        // The game compares each line exactly with the English names, so a typo would be
        // silently ignored there; here it stops the build.
        if (!table.hasFolder(name)) {
            std::fprintf(stderr, "assetgen: strings: %s: \"%s\" is not an English language name of languages.txt\n",
                         source.c_str(), name.c_str());
            // Checking continues after a bad name, so all unknown names are reported in one run.
            ok = false;
        }
        out += name;
        out += '\n';
    }
    if (names->empty()) {
        std::fprintf(stderr, "assetgen: strings: %s lists no language\n", source.c_str());
        ok = false;
    }
    // The && skips the write when a name was wrong or the list was empty, leaving an existing
    // output file as it was.
    return ok && writeFileIfChanged(ctx.outDir / "voice-over-locale-list.txt", out);
}

}  // namespace

bool generateStrings(const BuildContext& ctx) {
    const auto stringsDir = ctx.sourceDir / "strings";
    const auto table = loadLanguageTable(stringsDir);
    if (!table) return false;
    bool ok = true;
    // folders() lists each folder once, so codes sharing a folder do not cause it to be written
    // twice.
    for (const std::string& folder : table->folders()) {
        const auto entries = loadTranslations(stringsDir, folder, *table);
        if (!entries) {
            ok = false;
            continue;
        }
        const auto path = ctx.outDir / "localization" / folder / "Localized.strings";
        const std::string bytes = formatStringsFile(*entries);
        if (!writeFileIfChanged(path, bytes)) {
            ok = false;
            continue;
        }
        // Read back as the game will, so a text the format would mangle is caught here.
        const auto written = readWholeFile(path);
        // A failed read is treated as empty text, which parses to an empty map, so each key is
        // then reported as not reading back.
        const auto parsed = parseStringsFile(written ? *written : std::string());
        for (const auto& [key, value] : *entries) {
            const auto it = parsed.find(key);
            if (it == parsed.end() || it->second != value) {
                std::fprintf(stderr, "assetgen: strings: %s does not read back \"%s\" as written\n", path.c_str(),
                             key.c_str());
                ok = false;
            }
        }
    }
    // The call stands before && ok so that the voice-over list is still checked and written after
    // a folder has failed.
    return writeVoiceOverList(ctx, *table) && ok;
}

}  // namespace assetgen
