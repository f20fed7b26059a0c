// Clouds drifting slowly from left to right behind the main menu's carousel. The skeleton's origin
// is the middle of the screen; at the game's scale (0.72 points per unit on a screen 774 points
// high) a landscape screen shows about ±540 units upwards and ±960 (16:9) to ±1190 (2.2:1)
// sideways, a portrait one ±540 sideways and up to ±960 upwards. Each cloud crosses from -1650 to
// +1650, out of sight at both ends, so its jump back to the start is never seen.
#include <cmath>

#include "tools/assetgen/menuart/PackScenes.h"
#include "tools/assetgen/menuart/Paint.h"
#include "tools/assetgen/menuart/Widgets.h"

namespace assetgen::menuart {

namespace {

constexpr double kLoop = 120.0;
constexpr double kStart = -1650, kEnd = 1650;

Surface cloudImage(int w, int h, uint32_t seed) {
    const double pad = 18;
    const int iw = w + static_cast<int>(2 * pad), ih = h + static_cast<int>(2 * pad);
    Surface s = Surface::argb(iw, ih);
    Pen cr(s);
    auto shape = [&](cairo_t* c) { cloud(c, pad, pad, w, h, 5, seed); };
    dropShadow(cr, iw, ih, shape, 8, 10, 0.12, rgb(0x2a6f9a));
    shape(cr);
    setVerticalGradient(cr, pad, pad + h, rgb(0xffffff), rgb(0xeef8fd));
    cairo_fill(cr);
    // A soft blue shade along the flat bottom.
    cairo_save(cr);
    shape(cr);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, pad + h * 0.62, 0, pad + h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.78, 0.9, 0.97, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.7, 0.85, 0.95, 0.75);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_paint(cr);
    cairo_restore(cr);
    return s;
}

struct CloudPlace {
    const char* region;
    double y, period, phase, alpha, scale;
};

}  // namespace

std::optional<SkeletonFiles> buildCloudsSkeleton() {
    SkeletonBuilder b;
    b.region("cloud-big", cloudImage(420, 180, 1));
    b.region("cloud-mid", cloudImage(320, 140, 2));
    b.region("cloud-small", cloudImage(230, 100, 3));
    b.bone("root", "", 0, 0);
    const CloudPlace places[] = {
        // Upper band (over the titles), then the lower band, then the far bands of tall screens.
        {"cloud-small", 300, 120, 0.45, 0.75, 0.9}, {"cloud-big", 430, 60, 0.1, 0.95, 1.0},
        {"cloud-mid", 480, 60, 0.62, 0.9, 1.0},     {"cloud-small", 250, 120, 0.83, 0.7, 0.8},
        {"cloud-mid", -390, 60, 0.3, 0.9, 1.0},     {"cloud-big", -470, 120, 0.72, 0.85, 0.9},
        {"cloud-small", -300, 60, 0.95, 0.8, 0.9},  {"cloud-mid", 720, 120, 0.2, 0.85, 1.0},
        {"cloud-big", 860, 60, 0.55, 0.9, 1.0},     {"cloud-mid", -730, 60, 0.05, 0.9, 1.0},
        {"cloud-small", -880, 120, 0.4, 0.8, 1.0},
    };
    Animation& idle = b.animation("idle");
    int i = 0;
    for (const auto& p : places) {
        const std::string n = "cloud" + std::to_string(++i);
        const std::string f = n + "-float";
        b.bone(n, "root", 0, p.y, 0, p.scale, p.scale);
        b.bone(f, n, 0, 0);
        b.slot(n, f, p.region, 0xffffff00u | static_cast<uint32_t>(std::lround(p.alpha * 255)));
        b.attachment(n, p.region, p.region, 0, 0);
        // Across the sky at a steady speed, jumping back while out of sight.
        const double span = kEnd - kStart;
        auto x = [&](double t) {
            double u = t / p.period + p.phase;
            u -= std::floor(u);
            return kStart + span * u;
        };
        auto& tl = idle.bone(n).translate;
        tl.push_back({0, x(0), 0, Curve::linear()});
        for (int k = 1; k <= static_cast<int>(kLoop / p.period) + 1; ++k) {
            const double wrap = (k - p.phase) * p.period;
            if (wrap <= 0 || wrap >= kLoop) continue;
            tl.push_back({wrap, kEnd, 0, Curve::linear()});
            tl.push_back({wrap, kStart, 0, Curve::linear()});
        }
        tl.push_back({kLoop, x(kLoop), 0, Curve::linear()});
        // A slow rise and fall.
        const double phase = i * 0.137;
        idle.bone(f).translate = followKeys2([](double) { return 0.0; },
                                             [=](double t) { return 12 * std::sin(2 * M_PI * (t / 20 + phase)); },
                                             kLoop, 48);
    }
    b.setSize(kEnd - kStart, 1900);
    return b.build("clouds");
}

}  // namespace assetgen::menuart
