// Jobs that build the skeletons and check each one in the engine's own reader before writing it:
// the file loads, the animation the game plays exists, and the intro has its events.
#include <cstdio>
#include <stdexcept>

#include "engine/fx/SkeletonAtlas.h"
#include "engine/fx/SkeletonJson.h"
#include "tools/assetgen/menuart/ArtJobs.h"
#include "tools/assetgen/menuart/PackScenes.h"
#include "tools/assetgen/menuart/PackThemes.h"

namespace assetgen::menuart {

namespace {

// The atlas is parsed first because the JSON reader takes it as an argument. A missing animation,
// one of zero length, a required event that never fires, or a std::exception from either reader
// each print one line to stderr and return false. An empty `events` list skips the event check.
bool loadsInTheEngine(const SkeletonFiles& f, const std::string& name, const std::string& animation,
                      const std::vector<std::string>& events) {
    try {
        const auto atlas = engine::skel::Atlas::parse(f.atlas, "", name + ".atlas");
        const auto data = engine::skel::SkeletonJson::read(f.json, atlas, 1.0f, name + ".json");
        const auto* anim = data->findAnimation(animation);
        if (!anim || anim->duration <= 0) {
            std::fprintf(stderr, "assetgen: menuart: %s has no animation \"%s\"\n", name.c_str(), animation.c_str());
            return false;
        }
        for (const auto& e : events) {
            bool fired = false;
            // An animation's event key holds an index into the skeleton's event list, so the name
            // is looked up there. One matching key is enough; when it fires is not checked.
            for (const auto& k : anim->events) fired = fired || data->events[k.event].name == e;
            if (!fired) {
                std::fprintf(stderr, "assetgen: menuart: %s: \"%s\" fires no \"%s\" event\n", name.c_str(),
                             animation.c_str(), e.c_str());
                return false;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: menuart: %s does not load: %s\n", name.c_str(), e.what());
        return false;
    }
    return true;
}

// Nothing is built here: the work sits in `make`, and a nullopt from it means that the build or
// the engine check failed.
ArtJob skeletonJob(const std::string& folder, const std::string& stem, const std::string& animation,
                   std::vector<std::string> events, std::vector<std::filesystem::path> inputs,
                   std::function<std::optional<SkeletonFiles>()> build) {
    ArtJob job;
    job.name = folder + "/" + stem;
    job.outputs = {folder + "/" + stem + ".json", folder + "/" + stem + ".atlas", folder + "/" + stem + ".png"};
    job.inputs = std::move(inputs);
    // The captures are copies or moved values, so the job stays valid after this call returns.
    job.make = [folder, stem, animation, events = std::move(events),
                build = std::move(build)]() -> std::optional<ArtFiles> {
        const auto files = build();
        // The order matters: `files` is dereferenced only once it is known to hold a value.
        if (!files || !loadsInTheEngine(*files, folder + "/" + stem, animation, events)) return std::nullopt;
        ArtFiles out{{folder + "/" + stem + ".json", files->json}, {folder + "/" + stem + ".atlas", files->atlas}};
        // Page names come without a folder, so "clouds.png" becomes "main_menu/clouds.png", which
        // matches the declared output.
        for (const auto& [name, png] : files->pages) out.push_back({folder + "/" + name, png});
        return out;
    };
    return job;
}

}  // namespace

std::vector<ArtJob> skeletonArtJobs(const BuildContext& ctx) {
    const auto art = ctx.artDir;
    const std::vector<std::filesystem::path> artInputs = {art / "package.json"};
    std::vector<ArtJob> jobs;
    jobs.push_back(skeletonJob("intro", "intro", "intro", {"sound", "end"}, artInputs,
                               [art] { return buildIntroSkeleton(art); }));
    for (const auto& theme : packThemes()) {
        // The lambda keeps a copy of the id, not a reference to the loop's `theme`, which is gone
        // by the time the job runs.
        const int id = theme.id;
        jobs.push_back(skeletonJob("main_menu", theme.name, "idle", {}, artInputs,
                                   [art, id] { return buildPackSkeleton(art, id); }));
    }
    // The clouds are built without the art directory, so the job lists no inputs.
    jobs.push_back(skeletonJob("main_menu", "clouds", "idle", {}, {}, [] { return buildCloudsSkeleton(); }));
    return jobs;
}

}  // namespace assetgen::menuart
