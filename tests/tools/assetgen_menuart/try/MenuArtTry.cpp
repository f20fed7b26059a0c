// Builds the menu art into a folder and writes its contact sheets beside it; or cuts a piece out
// of a PNG (to look at a part of a sheet at full size).
// Usage: assetgen_menuart_try OUT_DIR [JOBS]
//        assetgen_menuart_try --crop IN.png X Y W H OUT.png [SCALE]
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/assetgen/menuart/MenuArt.h"

namespace {

int crop(char** argv, int argc) {
    cairo_surface_t* in = cairo_image_surface_create_from_png(argv[2]);
    if (cairo_surface_status(in) != CAIRO_STATUS_SUCCESS) return 1;
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]), w = std::atoi(argv[5]), h = std::atoi(argv[6]);
    const double scale = argc > 8 ? std::atof(argv[8]) : 1.0;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w * scale),
                                                      static_cast<int>(h * scale));
    cairo_t* cr = cairo_create(out);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, in, -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(out, argv[7]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(out);
    cairo_surface_destroy(in);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 8 && std::string(argv[1]) == "--crop") return crop(argv, argc);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_DIR [JOBS] | --crop IN X Y W H OUT [SCALE]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const unsigned jobs = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 2;
    const assetgen::BuildContext ctx{out / "tree", ZANZO_REPO_ASSETS_DIR, ZANZO_REPO_ART_DIR, false, jobs};
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = assetgen::generateMenuArt(ctx);
    const auto t1 = std::chrono::steady_clock::now();
    std::printf("menu art: %s in %.2f s\n", ok ? "ok" : "FAILED", std::chrono::duration<double>(t1 - t0).count());
    const bool sheet = assetgen::writeMenuArtContactSheet(ctx, out / "menuart-sheet.png");
    std::printf("contact sheets: %s\n", sheet ? "ok" : "FAILED");
    return ok && sheet ? 0 : 1;
}
