// assetgen: builds the game's asset tree (or the small test fixture set) into --out.
//   assetgen --out DIR --source REPO/assets --art node_modules/openmoji
//            [--fixture] [--jobs N] [--only NAME]...
// Every generator below writes its part of the tree and is incremental; the required-files check
// runs last, over the whole tree. --only runs just the named generators (repeat it for several;
// "check" names the final check), for working on one part by hand.
#include "tools/assetgen/Output.h"
#include "tools/assetgen/archive/Archive.h"
#include "tools/assetgen/archive/RequiredFiles.h"
#include "tools/assetgen/desktop/DesktopIcons.h"
#include "tools/assetgen/drawart/DrawingArt.h"
#include "tools/assetgen/fonts/Fonts.h"
#include "tools/assetgen/menuart/MenuArt.h"
#include "tools/assetgen/pictures/PictureStep.h"
#include "tools/assetgen/shelfservice/SampleShelfService.h"
#include "tools/assetgen/sounds/Sounds.h"
#include "tools/assetgen/strings/Strings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Step {
    const char* name;
    bool (*run)(const assetgen::BuildContext&);
    bool needsArt;  // reads the OpenMoji package (--art)
};

// The generators, in the order they run. A new generator is one line here (and its #include).
// The archive comes after the others; the required-files check follows them all.
constexpr Step kSteps[] = {
    {"pictures", assetgen::generatePictures, true},
    {"sounds", assetgen::generateSounds, false},
    {"strings", assetgen::generateStrings, false},
    {"fonts", assetgen::generateFonts, false},
    {"drawart", assetgen::generateDrawingArt, false},
    {"menuart", assetgen::generateMenuArt, true},
    {"desktop", assetgen::generateDesktopIcons, true},
    {"shelfservice", assetgen::generateSampleShelfService, true},
    {"archive", assetgen::generateArchive, false},
    {"check", assetgen::checkRequiredFiles, false},
};

int usage(const char* why) {
    std::fprintf(stderr, "assetgen: %s\n", why);
    std::fprintf(stderr, "usage: assetgen --out DIR --source DIR --art DIR [--fixture] [--jobs N] [--only NAME]...\n"
                         "  NAME: ");
    for (const Step& step : kSteps) std::fprintf(stderr, "%s ", step.name);
    std::fprintf(stderr, "\n");
    return 2;
}

bool knownStep(const std::string& name) {
    return std::any_of(std::begin(kSteps), std::end(kSteps), [&](const Step& s) { return name == s.name; });
}

}  // namespace

int main(int argc, char** argv) {
    assetgen::BuildContext ctx;
    ctx.jobs = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--fixture")) {
            ctx.fixture = true;
        } else if (!std::strcmp(argv[i], "--out") && hasValue) {
            ctx.outDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--source") && hasValue) {
            ctx.sourceDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--art") && hasValue) {
            ctx.artDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--jobs") && hasValue) {
            char* end = nullptr;
            const long jobs = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || jobs < 1 || jobs > 256) return usage("--jobs takes a number from 1 to 256");
            ctx.jobs = static_cast<unsigned>(jobs);
        } else if (!std::strcmp(argv[i], "--only") && hasValue) {
            only.emplace_back(argv[++i]);
            if (!knownStep(only.back())) return usage(("no generator is called \"" + only.back() + "\"").c_str());
        } else {
            return usage(("unexpected argument \"" + std::string(argv[i]) + "\"").c_str());
        }
    }
    const auto selected = [&](const Step& step) {
        return only.empty() || std::find(only.begin(), only.end(), step.name) != only.end();
    };
    const bool needsArt = std::any_of(std::begin(kSteps), std::end(kSteps),
                                      [&](const Step& s) { return s.needsArt && selected(s); });
    if (ctx.outDir.empty() || ctx.sourceDir.empty() || (needsArt && ctx.artDir.empty())) {
        return usage("--out, --source and --art are needed");
    }
    ctx.outDir = assetgen::fs::absolute(ctx.outDir);

    // Every generator runs even after one failed, so one build shows every problem; the check
    // of the whole tree only means something when they all succeeded.
    std::vector<std::string> failed;
    for (const Step& step : kSteps) {
        if (!selected(step)) continue;
        if (!std::strcmp(step.name, "check") && !failed.empty()) continue;
        const auto started = std::chrono::steady_clock::now();
        const bool ok = step.run(ctx);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::printf("assetgen: %s %s (%.1f s)\n", step.name, ok ? "done" : "FAILED", seconds);
        std::fflush(stdout);
        if (!ok) failed.emplace_back(step.name);
    }
    if (!failed.empty()) {
        std::string names;
        for (const std::string& f : failed) names += (names.empty() ? "" : ", ") + f;
        std::fprintf(stderr, "assetgen: failed: %s (%s)\n", names.c_str(), ctx.outDir.c_str());
        return 1;
    }
    return 0;
}
