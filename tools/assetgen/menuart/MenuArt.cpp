/*
 * Gathers the picture jobs of the menus, makes those that are out of date in parallel and then
 * checks that the language folders are complete. A job only returns bytes in memory; runJob
 * decides whether it has to run, writes the results under ctx.outDir and compares them with the
 * names the job promised. menuArtFiles reads the same job list without running it, so the promised
 * names have to be right.
 */
#include "tools/assetgen/menuart/MenuArt.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <system_error>

#include "tools/assetgen/Parallel.h"
#include "tools/assetgen/menuart/ArtJobs.h"
#include "tools/assetgen/sounds/GeneratorSupport.h"
#include "tools/assetgen/strings/LanguageTable.h"

namespace assetgen {

namespace {

std::vector<menuart::ArtJob> allJobs(const BuildContext& ctx) {
    std::vector<menuart::ArtJob> jobs = menuart::skeletonArtJobs(ctx);  // the slowest first
    for (auto& j : menuart::screenArtJobs(ctx)) jobs.push_back(std::move(j));
    for (auto& j : menuart::localisedArtJobs(ctx)) jobs.push_back(std::move(j));
    return jobs;
}

bool runJob(const BuildContext& ctx, const menuart::ArtJob& job, const fs::path& tool) {
    std::vector<fs::path> inputs = job.inputs;
    // The generator itself counts as an input, so rebuilding it redraws the pictures.
    if (!tool.empty()) inputs.push_back(tool);
    // all_of is true for an empty list. Without the first test a job that names no outputs, such
    // as the one for an unusable language table, would pass as done and its failure would be lost.
    const bool upToDate = !job.outputs.empty() && std::all_of(job.outputs.begin(), job.outputs.end(), [&](const auto& o) {
        return isUpToDate(ctx.outDir / o, inputs);
    });
    if (upToDate) return true;
    const auto files = job.make();
    if (!files) {
        std::fprintf(stderr, "assetgen: menuart: %s could not be made\n", job.name.c_str());
        return false;
    }
    std::set<std::string> expected(job.outputs.begin(), job.outputs.end()), made;
    bool ok = true;
    for (const auto& f : *files) {
        made.insert(f.path);
        const fs::path path = ctx.outDir / f.path;
        if (writeFileIfChanged(path, f.bytes)) markRebuilt(path);  // unchanged bytes count as rebuilt
        else ok = false;
    }
    // By now the files are written; the mismatch still fails the run, because menuArtFiles and the
    // skip test above trust the promised names.
    if (made != expected) {
        std::fprintf(stderr, "assetgen: menuart: %s made other files than it names\n", job.name.c_str());
        ok = false;
    }
    return ok;
}

// Every language folder must hold every localised picture; a missing one would silently show
// English, which is what the game does for a language we do not translate, not for ours.
bool checkLocalisedImages(const BuildContext& ctx) {
    const auto table = loadLanguageTable(ctx.sourceDir / "strings");
    if (!table) return false;
    bool ok = true;
    std::error_code ec;
    for (const std::string& folder : table->folders()) {
        for (const std::string& name : menuArtLocalisedImages()) {
            const fs::path p = ctx.outDir / "localization" / folder / name;
            if (!fs::is_regular_file(p, ec)) {
                std::fprintf(stderr, "assetgen: menuart: %s is missing\n", p.c_str());
                ok = false;
            }
        }
    }
    return ok;
}

}  // namespace

std::vector<std::string> menuArtFiles(const BuildContext& ctx) {
    std::vector<std::string> files;
    for (const auto& job : allJobs(ctx))
        for (const auto& o : job.outputs) files.push_back(o);
    return files;
}

bool generateMenuArt(const BuildContext& ctx) {
    const auto jobs = allJobs(ctx);
    const fs::path tool = toolExecutable();
    const bool ok = parallelFor(jobs.size(), std::max(1u, ctx.jobs), [&](size_t i) { return runJob(ctx, jobs[i], tool); });
    // The check comes first so that it runs and reports missing pictures even when a job has
    // failed.
    return checkLocalisedImages(ctx) && ok;
}

}  // namespace assetgen
