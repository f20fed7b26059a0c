// assetgen: builds the game's asset tree (or the small test fixture set) into --out.
//   assetgen --out DIR --source REPO/assets --art node_modules/openmoji [--fixture] [--jobs N]
// Each generator step below writes its part of the tree; all of them are incremental.
#include "tools/assetgen/Output.h"
#include "tools/assetgen/pictures/PictureStep.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

struct Step {
    const char* name;
    bool (*run)(const assetgen::BuildContext&);
};

// The generator steps, in order.
constexpr Step kSteps[] = {
    {"pictures", assetgen::pictures::buildPictureAssets},
};

int usage() {
    std::fprintf(stderr, "usage: assetgen --out DIR --source DIR --art DIR [--fixture] [--jobs N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    assetgen::BuildContext ctx;
    ctx.jobs = std::max(1u, std::thread::hardware_concurrency());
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
            const long jobs = std::strtol(argv[++i], nullptr, 10);
            if (jobs < 1 || jobs > 256) return usage();
            ctx.jobs = static_cast<unsigned>(jobs);
        } else {
            return usage();
        }
    }
    if (ctx.outDir.empty() || ctx.sourceDir.empty() || ctx.artDir.empty()) return usage();
    ctx.outDir = assetgen::fs::absolute(ctx.outDir);
    for (const Step& step : kSteps) {
        if (!step.run(ctx)) {
            std::fprintf(stderr, "assetgen: the %s step failed\n", step.name);
            return 1;
        }
    }
    return 0;
}
