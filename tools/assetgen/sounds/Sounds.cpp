/*
 * Checks the list of required sounds against the catalogue, then renders the plainly placed
 * entries to disk in parallel. Entries meant for the archive are only checked here, not written.
 * The check and the rendering both run to the end, so one run reports as many problems as it can
 * before returning false.
 */
#include "tools/assetgen/sounds/Sounds.h"

#include <cstdio>

#include "tools/assetgen/Parallel.h"
#include "tools/assetgen/sounds/GeneratorSupport.h"
#include "tools/assetgen/sounds/SoundCatalogue.h"

namespace assetgen {

namespace {
// Case matters, and the name must be longer than its extension, so ".wav" alone is not a sound.
bool isSoundName(const std::string& name) {
    auto endsWith = [&](const char* ext) {
        const std::string e(ext);
        return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    return endsWith(".wav") || endsWith(".mp3");
}
}  // namespace

bool checkRequiredSoundsCatalogued(const BuildContext& ctx) {
    const auto path = ctx.sourceDir / "required-files.txt";
    const auto names = readListFile(path);
    if (!names) {
        std::fprintf(stderr, "assetgen: sounds: cannot read the required list %s\n", path.c_str());
        return false;
    }
    bool ok = true;
    for (const std::string& name : *names) {
        // The required list may name other kinds of file; those are skipped without affecting the
        // result.
        if (!isSoundName(name)) continue;
        bool found = false;
        for (const SoundEntry& e : soundCatalogue()) found = found || e.file == name;
        if (!found) {
            std::fprintf(stderr, "assetgen: sounds: the game plays \"%s\" but no recipe makes it\n", name.c_str());
            ok = false;
        }
    }
    return ok;
}

bool generateSounds(const BuildContext& ctx) {
    bool ok = checkRequiredSoundsCatalogued(ctx);
    // Pointers suffice because the catalogue outlives this call.
    std::vector<const SoundEntry*> plain;
    for (const SoundEntry& e : soundCatalogue()) {
        if (e.placement == SoundEntry::Placement::Plain) plain.push_back(&e);
    }
    const auto tool = toolExecutable();
    // parallelFor stands left of the &&, so files are still made after a failed catalogue check.
    // Each job touches only its own entry and output path.
    ok = parallelFor(plain.size(), ctx.jobs, [&](size_t i) {
        const SoundEntry& e = *plain[i];
        const fs::path out = ctx.outDir / e.storedPath();
        // Recipes are compiled into the tool, so its executable is the one input to compare with.
        if (isUpToDate(out, {tool})) return true;
        const std::string bytes = renderSoundFile(e, ctx.fixture);
        if (bytes.empty()) {
            std::fprintf(stderr, "assetgen: sounds: cannot make %s (recipe \"%s\")\n", e.file.c_str(),
                         e.recipe.c_str());
            return false;
        }
        return writeFileIfChanged(out, bytes);
    }) && ok;
    return ok;
}

}  // namespace assetgen
