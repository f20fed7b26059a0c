/*
 * Builds the art as a list of independent jobs, each naming the files it writes and holding the
 * function that makes them. generate compares the stamp file and the listed outputs with the
 * inputs, and either skips the drawing or runs the list in parallel, adds the contact sheet
 * outside fixture runs and renews the stamp. Both ways then finish by comparing the atlases on
 * disk with the list of required frames. outputFiles reads the same job list without running it.
 */
#include "tools/assetgen/drawart/DrawingArt.h"

#include "tools/assetgen/Parallel.h"
#include "tools/assetgen/drawart/Atlas.h"
#include "tools/assetgen/drawart/AtlasReader.h"
#include "tools/assetgen/drawart/ContactSheet.h"
#include "tools/assetgen/drawart/OverlayArt.h"
#include "tools/assetgen/drawart/ParticleFile.h"
#include "tools/assetgen/drawart/Patterns.h"
#include "tools/assetgen/drawart/PermissionPopup.h"
#include "tools/assetgen/drawart/Shines.h"
#include "tools/assetgen/drawart/Stamps.h"
#include "tools/assetgen/sounds/GeneratorSupport.h"

#include <cstdio>
#include <functional>
#include <set>
#include <system_error>

namespace assetgen {

namespace drawart {

namespace {

struct Job {
    // Must name every file that run writes: the stamp text, the test for missing files and
    // outputFiles know the files only from here.
    std::vector<std::string> outputs;  // relative to outDir
    // Jobs run side by side in no fixed order, so one must not read what another writes.
    std::function<bool(const BuildContext&)> run;
};

const std::vector<std::string>& patternFolders() {
    static const std::vector<std::string> folders = {"0.5", "0.75", "1.0", "1.3"};
    return folders;
}

// The number counts from 0 and the file name from 1: folder "0.5" and number 0 give
// "drawing/patterns/0.5/pattern1.png".
std::string patternFile(const std::string& folder, int number) {
    return "drawing/patterns/" + folder + "/pattern" + std::to_string(number + 1) + ".png";
}
std::string shineFile(int number) { return "drawing/shines/shine" + std::to_string(number + 1) + ".png"; }

bool writeSurface(const BuildContext& ctx, const std::string& rel, const Surface& s, bool white = false) {
    return writeFileIfChanged(ctx.outDir / rel, s.png(white));
}

// Swaps the last six characters, the length of ".plist", without looking at them. A path shorter
// than that would make the position wrap round and replace throw.
std::string withPng(std::string plist) { return plist.replace(plist.size() - 6, 6, ".png"); }

std::vector<Job> fileJobs() {
    std::vector<Job> jobs;
    // The atlases take longest (hundreds of frames each), so they start first and the small
    // files fill the gaps.
    for (const auto& atlas : overlayAtlases()) {
        // The frames are made inside the job and not while the list is built, so listing the
        // outputs draws nothing and an atlas holds its surfaces only while its job runs.
        jobs.push_back({{atlas.plist, withPng(atlas.plist)}, [atlas](const BuildContext& ctx) {
                            return writeAtlas(ctx, atlas.plist, atlas.frames());
                        }});
    }
    jobs.push_back({{"white-circle.png"}, [](const BuildContext& ctx) {
                        return writeSurface(ctx, "white-circle.png", renderWhiteCircle(), true);
                    }});
    for (const auto& folder : brushFolders()) {
        for (const auto& info : stampKinds()) {
            const std::string rel = "drawing/brushes/" + folder + "/" + info.file;
            // Captured by value, because the job runs long after the loop variables are gone.
            jobs.push_back({{rel}, [rel, folder, kind = info.kind](const BuildContext& ctx) {
                                return writeSurface(ctx, rel, renderStamp(kind, brushFolderScale(folder)), true);
                            }});
        }
    }
    for (const auto& folder : patternFolders()) {
        for (int n = 0; n < kPatternCount; ++n) {
            const std::string rel = patternFile(folder, n);
            jobs.push_back({{rel}, [rel, folder, n](const BuildContext& ctx) {
                                // The folder name doubles as the scale: "0.75" is read as 0.75 and
                                // sets the tile size, so a new folder must have a number for its
                                // name.
                                return writeSurface(ctx, rel, renderPatternTile(n, patternTileSize(std::atof(folder.c_str()))));
                            }});
        }
    }
    for (int n = 0; n < kShineCount; ++n) {
        const std::string rel = shineFile(n);
        jobs.push_back({{rel}, [rel, n](const BuildContext& ctx) {
                            return writeSurface(ctx, rel, renderShineTile(n, kShineTile));
                        }});
    }
    jobs.push_back({{"drawing/particle-star.png"}, [](const BuildContext& ctx) {
                        return writeSurface(ctx, "drawing/particle-star.png", renderParticleStar(), true);
                    }});
    jobs.push_back({{"drawing/particle-effect.plist"}, [](const BuildContext& ctx) {
                        return writeFileIfChanged(ctx.outDir / "drawing/particle-effect.plist", particleEffectPlist());
                    }});
    jobs.push_back({{"permission_popup.png"}, [](const BuildContext& ctx) {
                        return writeSurface(ctx, "permission_popup.png", renderPermissionPopup());
                    }});
    return jobs;
}

// Everything whose change must rebuild the art: this program and the recipes in assets/drawart.
std::vector<fs::path> inputs(const BuildContext& ctx) {
    std::vector<fs::path> in;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    // Where the link cannot be read, the program is left out of the inputs and a new build alone
    // no longer causes a redraw.
    if (!ec) in.push_back(self);
    const fs::path recipes = ctx.sourceDir / "drawart";
    // An empty source folder would turn the recipes path into "drawart" in the working directory,
    // hence the first test.
    if (!ctx.sourceDir.empty() && fs::is_directory(recipes, ec)) {
        for (const auto& e : fs::recursive_directory_iterator(recipes, ec))
            if (e.is_regular_file()) in.push_back(e.path());
    }
    return in;
}

bool checkFrames(const BuildContext& ctx) {
    // Without a source folder there is no list to compare with, so the check passes.
    if (ctx.sourceDir.empty()) return true;
    bool ok = true;
    const auto missing = missingRequiredFrames(ctx, ok);
    for (const auto& name : missing)
        std::fprintf(stderr, "assetgen: drawing art: the overlay asks for the frame \"%s\" but no atlas has it\n", name.c_str());
    // Both are needed, since an unreadable list also leaves missing empty.
    return ok && missing.empty();
}

}  // namespace

std::vector<std::string> outputFiles() {
    std::vector<std::string> out;
    for (const auto& job : fileJobs()) out.insert(out.end(), job.outputs.begin(), job.outputs.end());
    return out;
}

fs::path contactSheetPath(const BuildContext& ctx) {
    return ctx.outDir.lexically_normal().parent_path() / "contact-sheets" / "drawing-art.png";
}

std::vector<std::string> missingRequiredFrames(const BuildContext& ctx, bool& ok) {
    std::vector<std::string> missing;
    // The atlases are read back from disk, so this must run after they have been written.
    const fs::path listPath = ctx.sourceDir / "required-frames.txt";
    const auto names = readListFile(listPath);
    ok = names.has_value();
    if (!ok) {
        std::fprintf(stderr, "assetgen: drawing art: cannot read %s\n", listPath.c_str());
        return missing;
    }
    // One set for all the atlases: a required frame may be in any of them.
    std::set<std::string> present;
    for (const auto& atlas : overlayAtlases())
        for (auto& name : atlasFrameNames(ctx.outDir / atlas.plist)) present.insert(std::move(name));
    for (const auto& name : *names)
        if (!present.count(name)) missing.push_back(name);
    return missing;
}

fs::path stampPath(const BuildContext& ctx) { return ctx.outDir / ".assetgen" / "drawing-art.stamp"; }

// Inside drawart, so that its own atlas types hide the asset tool's top-level ones of the same
// names.
static bool generate(const BuildContext& ctx) {
    const auto jobs = fileJobs();
    std::string stampText = "drawing art\n";
    for (const auto& job : jobs)
        for (const auto& o : job.outputs) stampText += o + "\n";

    // Up to date: the stamp is newer than this program and the recipes, and nothing is missing.
    std::error_code ec;
    bool complete = isUpToDate(stampPath(ctx), inputs(ctx));
    // The inner break leaves only one job's outputs; clearing complete is what ends the outer
    // loop.
    for (size_t i = 0; complete && i < jobs.size(); ++i)
        for (const auto& o : jobs[i].outputs)
            if (!fs::exists(ctx.outDir / o, ec)) { complete = false; break; }
    // Outside the fixture set a missing contact sheet alone is enough to cause a full run.
    if (complete && (ctx.fixture || fs::exists(contactSheetPath(ctx), ec))) return checkFrames(ctx);

    bool ok = parallelFor(static_cast<int>(jobs.size()), ctx.jobs, [&](int i) { return jobs[i].run(ctx); });
    if (ok && !ctx.fixture) ok = writeContactSheet(ctx, contactSheetPath(ctx));
    if (!ok) {
        std::fprintf(stderr, "assetgen: drawing art: failed\n");
        // With the stamp gone, the next run draws again and does not take a half-written tree for
        // finished.
        fs::remove(stampPath(ctx), ec);
        return false;
    }
    // Rewritten every full run (not only when changed), so its time says when the art was checked.
    fs::remove(stampPath(ctx), ec);
    // The stamp is written before the frames are checked. A missing frame fails this run but keeps
    // the stamp, so after a change to the list the next run can check again without drawing.
    return writeFileIfChanged(stampPath(ctx), stampText) && checkFrames(ctx);
}

}  // namespace drawart

bool generateDrawingArt(const BuildContext& ctx) { return drawart::generate(ctx); }

}  // namespace assetgen
