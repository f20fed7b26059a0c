/*
 * Runs the picture build from recipe to files: region atlases and outlines per picture, then
 * preview atlases for groups of packs, then the review sheets. The work is a list of Jobs that
 * parallel workers fill in and the calling thread reads afterwards. Each output is compared with
 * its inputs first and skipped when it is up to date. The stages run in this order because the
 * preview atlases reuse previews left in the Jobs, and any failed picture stops the run before the
 * shared outputs.
 */
#include "tools/assetgen/pictures/PictureStep.h"

#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Parallel.h"
#include "tools/assetgen/SvgRenderer.h"
#include "tools/assetgen/pictures/ContactSheet.h"
#include "tools/assetgen/pictures/PackRecipe.h"
#include "tools/assetgen/pictures/PictureBuilder.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>

namespace assetgen::pictures {

namespace {

// The pattern must take exactly two ints, as nothing checks it against the arguments; a result
// over 127 characters is cut.
std::string format(const char* pattern, int a, int b) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

// Reads the bytes unchanged in binary mode. It reports nothing itself, so the callers word the
// error.
bool readText(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The path is marked only after a successful write, so a failed output is not recorded as rebuilt.
bool writeOutput(const fs::path& path, const std::string& bytes) {
    if (!writeFileIfChanged(path, bytes)) return false;
    markRebuilt(path);
    return true;
}

// Outlines and region masks are flat images; previews are not.
bool writePng(const fs::path& path, const RgbaImage& image, bool flat) {
    const std::string png = flat ? encodePngFlat(image.pixels.data(), image.width, image.height)
                                 : encodePng(image.pixels.data(), image.width, image.height);
    if (png.empty()) {
        std::fprintf(stderr, "assetgen: Pictures: cannot encode %s\n", path.c_str());
        return false;
    }
    return writeOutput(path, png);
}

// One picture's work, keyed by 0-based pack and level. A worker touches only its own Job, which is
// why these fields need no lock. The recipe pointer leads into the pack list, so that list must
// outlive the jobs and must not be changed while they exist.
struct Job {
    int pack = 0;
    int level = 0;
    const PictureRecipe* recipe = nullptr;
    fs::path outline, plist, texture;
    // Filled by the worker.
    bool ok = false;
    bool rebuilt = false;
    // Holds the reason when ok is false, otherwise the summary line, or nothing if the picture was
    // up to date.
    std::string message;
    // Stays empty for a picture that was up to date; the preview stage then renders it if its
    // atlas needs it.
    RgbaImage preview;
};

// The running program's own path, read from Linux's /proc. An empty path means it could not be
// found, and the caller then leaves it out of the inputs.
fs::path toolBinary() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

}  // namespace

}  // namespace assetgen::pictures

namespace assetgen {

using namespace pictures;

bool generatePictures(const BuildContext& ctx) {
    const auto started = std::chrono::steady_clock::now();
    const fs::path recipePath = ctx.fixture ? ctx.sourceDir / "fixture" / "pictures.json" : ctx.sourceDir / "packs.json";
    std::vector<PackRecipe> packs;
    std::string error;
    // A fixture may hold any number of packs and pictures, so only the real recipe has to pass the
    // catalogue check.
    if (!readPackRecipe(recipePath, ctx.artDir, packs, error) || (!ctx.fixture && !checkFullCatalogue(packs, error))) {
        std::fprintf(stderr, "assetgen: Pictures: %s\n", error.c_str());
        return false;
    }
    // Every output depends on the recipe and on this program, so a rebuilt tool makes all of them
    // stale even if no SVG changed.
    std::vector<fs::path> commonInputs{recipePath};
    if (const fs::path self = toolBinary(); !self.empty()) commonInputs.push_back(self);

    std::vector<Job> jobs;
    for (const PackRecipe& pack : packs) {
        for (size_t l = 0; l < pack.pictures.size(); ++l) {
            Job j;
            j.pack = pack.id;
            j.level = static_cast<int>(l);
            j.recipe = &pack.pictures[l];
            // Folders and file names count from 1: pack 0, level 0 writes pack1/image-1-1.plist.
            // The Job keeps the 0-based numbers, which regionFrames and checkRegionAtlas expect.
            const fs::path folder = ctx.outDir / ("pack" + std::to_string(pack.id + 1));
            j.outline = folder / format("img-%i-%i-outline.png", pack.id + 1, j.level + 1);
            j.plist = folder / format("image-%i-%i.plist", pack.id + 1, j.level + 1);
            j.texture = folder / format("image-%i-%i.png", pack.id + 1, j.level + 1);
            jobs.push_back(std::move(j));
        }
    }

    const PictureSettings settings;
    std::mutex logMutex;
    parallelFor(jobs.size(), ctx.jobs, [&](size_t i) {
        Job& j = jobs[i];
        std::vector<fs::path> inputs = commonInputs;
        inputs.push_back(j.recipe->svg);
        // All three files must be current, since they come from one build and have to match. If an
        // earlier run wrote only some of them, the picture is built again.
        if (isUpToDate(j.outline, inputs) && isUpToDate(j.plist, inputs) && isUpToDate(j.texture, inputs)) {
            j.ok = true;
            return;
        }
        j.rebuilt = true;
        std::string svg, err;
        if (!readText(j.recipe->svg, svg)) {
            j.message = "cannot read " + j.recipe->svg.string();
            return;
        }
        PictureResult result;
        if (!buildPicture(svg, settings, result, err)) {
            j.message = j.recipe->svg.filename().string() + ": " + err;
            return;
        }
        AtlasFile atlas;
        const std::string textureName = j.texture.filename().string();
        // The atlas is checked in memory before anything is written, so a picture that fails
        // leaves its existing files untouched.
        if (!buildAtlas(regionFrames(result.regions, j.pack, j.level), textureName, AtlasOptions{}, atlas, err) ||
            !checkRegionAtlas(atlas, j.pack, j.level, result.regions.count, settings.size, err)) {
            j.message = j.plist.filename().string() + ": " + err;
            return;
        }
        if (!writePng(j.texture, atlas.texture, true) || !writeOutput(j.plist, atlas.plist) ||
            !writePng(j.outline, result.outline, true)) {
            j.message = "cannot write the files of " + j.plist.filename().string();
            return;
        }
        j.preview = std::move(result.preview);
        int lost = 0;
        for (int n : result.hitTestLosses) lost += n;
        char line[512];
        // The arguments must keep the order of the text. snprintf cuts a line that is too long at
        // 511 characters.
        std::snprintf(line, sizeof line,
                      "%2d regions from %3d shapes (%d segments; merged: %d slivers, %d colour edges, %d lost at 7%%, "
                      "%d over the limit; drawn: %d gaps, %d stroke joins, %d colour edges; %d parts cut off); %s; atlas %dx%d",
                      result.regions.count, result.shapes, result.stats.segments, result.stats.slivers,
                      result.stats.colourJoined, lost, result.stats.overLimit, result.stats.gapsClosed, result.stats.endsJoined,
                      result.stats.colourDrawn, result.stats.cut, describeQuality(result.quality).c_str(), atlas.texture.width,
                      atlas.texture.height);
        j.message = line;
        j.ok = true;
        // The lock covers the summary and its notes together, so lines of pictures finishing at
        // the same time do not mix.
        std::lock_guard<std::mutex> lock(logMutex);
        std::printf("assetgen: Pictures: pack%d/%s (%s): %s\n", j.pack + 1, j.plist.filename().c_str(),
                    j.recipe->name.c_str(), line);
        for (const std::string& note : result.notes) {
            std::printf("assetgen: Pictures: pack%d/%s: %s\n", j.pack + 1, j.plist.filename().c_str(), note.c_str());
        }
    });

    bool ok = true;
    int rebuilt = 0;
    // Failures are printed here rather than by the workers, so they come out in recipe order and
    // one run names all the broken pictures.
    for (const Job& j : jobs) {
        rebuilt += j.rebuilt;
        if (!j.ok) {
            std::fprintf(stderr, "assetgen: Pictures: pack %d level %d (%s): %s\n", j.pack, j.level,
                         j.recipe->name.c_str(), j.message.c_str());
            ok = false;
        }
    }
    if (!ok) return false;

    // Preview atlases: packs 0-2 in gallery_icons1, 3-5 in gallery_icons2, 6-8 in gallery_icons3.
    const PictureSettings previewSettings;
    for (int group = 0; group < 3; ++group) {
        std::vector<Job*> members;
        std::vector<fs::path> inputs = commonInputs;
        for (Job& j : jobs) {
            // Integer division forms the groups: packs 3, 4 and 5 all give 1, which is
            // gallery_icons2.
            if (j.pack / 3 != group) continue;
            members.push_back(&j);
            inputs.push_back(j.recipe->svg);
        }
        // A fixture need not have packs in all three groups; a group without any writes no atlas.
        if (members.empty()) continue;
        const std::string stem = "gallery_icons" + std::to_string(group + 1);
        const fs::path plist = ctx.outDir / (stem + ".plist");
        const fs::path texture = ctx.outDir / (stem + ".png");
        if (isUpToDate(plist, inputs) && isUpToDate(texture, inputs)) continue;
        // Workers write neighbouring elements at the same time. Each char is its own memory
        // location, while a vector of bool would pack several into one word and make those writes
        // a data race.
        std::vector<char> failed(members.size(), 0);
        parallelFor(members.size(), ctx.jobs, [&](size_t i) {
            Job& j = *members[i];
            // A picture built in this run already has its preview. An untouched one is rendered
            // here because the atlas needs all its members, even if only one of them changed.
            if (!j.preview.empty()) return;
            std::string svg, err;
            if (!readText(j.recipe->svg, svg)) {
                failed[i] = 1;
                return;
            }
            j.preview = renderSvg(svg, previewSettings.previewSize, previewSettings.previewSize, &err);
            failed[i] = j.preview.empty();
        });
        std::vector<AtlasFrame> frames;
        // Walking the members in order keeps the frame order independent of which worker finished
        // first.
        for (size_t i = 0; i < members.size(); ++i) {
            if (failed[i]) {
                std::fprintf(stderr, "assetgen: Pictures: no preview for %s\n", members[i]->recipe->svg.c_str());
                return false;
            }
            frames.push_back(trimmedFrame(format("img-preview-%i-%i.png", members[i]->pack + 1, members[i]->level + 1),
                                          members[i]->preview));
        }
        AtlasFile atlas;
        if (!buildAtlas(frames, texture.filename().string(), AtlasOptions{}, atlas, error)) {
            std::fprintf(stderr, "assetgen: Pictures: %s: %s\n", plist.filename().c_str(), error.c_str());
            return false;
        }
        if (!writePng(texture, atlas.texture, false) || !writeOutput(plist, atlas.plist)) return false;
        std::printf("assetgen: Pictures: %s: %zu previews of %d px, texture %dx%d\n", plist.filename().c_str(),
                    frames.size(), previewSettings.previewSize, atlas.texture.width, atlas.texture.height);
    }

    const fs::path reviewDir = ctx.outDir.parent_path() / "assetgen-review";
    const std::string sheetStem = ctx.fixture ? "contact-sheet-fixture" : "contact-sheet-pictures";
    const fs::path sheet = reviewDir / (sheetStem + ".png");
    std::vector<fs::path> sheetInputs = commonInputs;
    for (const Job& j : jobs) sheetInputs.push_back(j.recipe->svg);
    // The one file named after the stem stands for the whole set: if it is current, no sheet is
    // written. The sheets are made from the output folder, so this stage has to follow the others.
    if (!isUpToDate(sheet, sheetInputs)) {
        const auto sheetStarted = std::chrono::steady_clock::now();
        if (!writeContactSheets(packs, ctx.outDir, reviewDir, sheetStem, settings.previewSize, ctx.jobs, error)) {
            std::fprintf(stderr, "assetgen: Pictures: review sheet: %s\n", error.c_str());
            return false;
        }
        std::printf("assetgen: Pictures: review sheets in %s (%.1f s)\n", reviewDir.c_str(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - sheetStarted).count());
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: Pictures: %zu pictures, %d rebuilt, %.1f s on %u jobs\n", jobs.size(), rebuilt, seconds, ctx.jobs);
    return true;
}

}  // namespace assetgen
