// Runs the drawing-art generator alone, for looking at the art while working on it:
//   drawart_tryout --out build/default/assets [--source assets] [--jobs 8] [--fixture]
// The contact sheet lands next to the tree (see docs/drawing-art.md).
#include "tools/assetgen/drawart/DrawingArt.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    assetgen::BuildContext ctx;
    ctx.jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--out") && hasValue) ctx.outDir = argv[++i];
        else if (!std::strcmp(argv[i], "--source") && hasValue) ctx.sourceDir = argv[++i];
        else if (!std::strcmp(argv[i], "--jobs") && hasValue) ctx.jobs = static_cast<unsigned>(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--fixture")) ctx.fixture = true;
        else {
            std::fprintf(stderr, "usage: %s --out DIR [--source DIR] [--jobs N] [--fixture]\n", argv[0]);
            return 2;
        }
    }
    if (ctx.outDir.empty()) {
        std::fprintf(stderr, "drawart_tryout: --out is required\n");
        return 2;
    }
    return assetgen::generateDrawingArt(ctx) ? 0 : 1;
}
