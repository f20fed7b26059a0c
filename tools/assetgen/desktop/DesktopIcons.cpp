#include "tools/assetgen/desktop/DesktopIcons.h"

#include <cmath>
#include <cstdio>

#include "tools/assetgen/Parallel.h"
#include "tools/assetgen/menuart/Emoji.h"
#include "tools/assetgen/menuart/Paint.h"
#include "tools/assetgen/sounds/GeneratorSupport.h"

namespace assetgen {

namespace {

using namespace menuart;

constexpr const char* kLion = "1F981";   // the first picture of the first pack
constexpr int kWindowIconSize = 128;

// The crayon stroke under the lion: a soft wave in the palette's warm red, orange and yellow.
void drawCrayonStroke(cairo_t* cr, double size) {
    const Rgb colours[] = {rgb(0xE5484D), rgb(0xFFD23F), rgb(0x4CC46A)};
    const double width = size * 0.06;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width);
    for (int i = 0; i < 3; ++i) {
        const double y = size * 0.76 + i * width * 0.95;
        cairo_move_to(cr, size * 0.16, y);
        cairo_curve_to(cr, size * 0.36, y - size * 0.07, size * 0.62, y + size * 0.07, size * 0.84, y);
        setColor(cr, colours[i]);
        cairo_stroke(cr);
    }
}

}  // namespace

const std::vector<int>& desktopIconSizes() {
    static const std::vector<int> sizes = {16, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

fs::path desktopIconPath(int size) {
    const std::string n = std::to_string(size);
    return fs::path("desktop/hicolor") / (n + "x" + n) / "apps/zanzo-drawing.png";
}

std::string renderDesktopIcon(const fs::path& artDir, int size) {
    Surface icon = Surface::argb(size, size);
    {
        Pen cr(icon);
        // The tile fills the square but for a thin margin, as the theme's icons do; very small
        // sizes keep no margin so the picture stays legible.
        const double margin = size >= 32 ? size * 0.04 : 0.0;
        const double side = size - 2 * margin;
        roundedRect(cr, margin, margin, side, side, side * 0.22);
        setVerticalGradient(cr, margin, margin + side, rgb(0xD4F0FF), rgb(0x7CC8F4));
        cairo_save(cr);
        cairo_clip_preserve(cr);   // the crayon stroke stays on the tile
        cairo_fill(cr);
        drawCrayonStroke(cr, size);
        cairo_restore(cr);
        roundedRect(cr, margin, margin, side, side, side * 0.22);
        cairo_set_line_width(cr, std::max(1.0, size / 64.0));
        setColor(cr, rgb(0x3B9BDB));
        cairo_stroke(cr);
        // The lion above the stroke, its mane just touching it.
        const double lion = size * 0.70;
        if (!drawEmoji(cr, artDir, kLion, (size - lion) / 2, size * 0.05, lion)) return {};
    }
    return encodeSurfacePng(icon);
}

bool generateDesktopIcons(const BuildContext& ctx) {
    const fs::path tool = toolExecutable();
    const fs::path art = emojiFile(ctx.artDir, kLion);
    struct Job {
        fs::path out;
        int size;
    };
    std::vector<Job> jobs;
    for (int size : desktopIconSizes()) jobs.push_back({ctx.outDir / desktopIconPath(size), size});
    jobs.push_back({ctx.outDir / "window-icon.png", kWindowIconSize});
    return parallelFor(jobs.size(), ctx.jobs, [&](size_t i) {
        const Job& job = jobs[i];
        if (isUpToDate(job.out, {tool, art})) return true;
        const std::string png = renderDesktopIcon(ctx.artDir, job.size);
        if (png.empty()) {
            std::fprintf(stderr, "assetgen: desktop: cannot draw the %d px icon (is %s there?)\n", job.size,
                         art.c_str());
            return false;
        }
        return writeFileIfChanged(job.out, png);
    });
}

}  // namespace assetgen
