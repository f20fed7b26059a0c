#include "tools/assetgen/drawart/Shines.h"

#include "tools/assetgen/drawart/Rng.h"
#include "tools/assetgen/drawart/Shapes.h"

#include <cmath>

namespace assetgen::drawart {

Rgb shineColour(int number) { return paletteColours()[shinePosition(number)]; }

namespace {

// A four-pointed twinkle with a soft halo, at (x, y) in unit space, r in unit space.
void twinkle(cairo_t* cr, double x, double y, double r, double alpha) {
    wrapped([&](double ox, double oy) {
        cairo_pattern_t* g = cairo_pattern_create_radial(x + ox, y + oy, 0, x + ox, y + oy, r * 0.9);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.75 * alpha);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
        cairo_set_source(cr, g);
        cairo_new_path(cr);
        circle(cr, x + ox, y + oy, r * 0.9);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    });
    cairo_new_path(cr);
    wrapped([&](double ox, double oy) { star(cr, x + ox, y + oy, r, r * 0.16, 4, 0); });
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

void drawShine(cairo_t* cr, int number, int px) {
    const Rgb c = shineColour(number);
    const double lum = luminance(c);
    const double unit = 1.0 / px;  // one pixel in unit space
    Rng rng(static_cast<uint64_t>(number) * 104729 + 3);

    cairo_save(cr);
    // Base: the colour with a gentle diagonal sheen (periodic: a sine of x + y).
    setSource(cr, c);
    cairo_paint(cr);
    for (int i = 0; i < 24; ++i) {
        const double y0 = i / 24.0, t = 0.5 + 0.5 * std::sin(2 * kPi * 2 * y0);
        const Rgb band = lum < 0.25 ? lighter(c, 0.10 * t) : lighter(c, 0.18 * t);
        cairo_new_path(cr);
        const double w = 1.0 / 24;
        // Bands along x + y = const, 24 per tile, so they repeat across the tile's edges.
        for (int k = -1; k <= 2; ++k) {
            const double c0 = y0 + k;
            polygon(cr, {{c0 + 2, -2}, {c0 + w + 2, -2}, {c0 + w - 2, 2}, {c0 - 2, 2}});
        }
        setSource(cr, band, 0.6);
        cairo_fill(cr);
    }

    // Flakes: small tilted squares and hexagons in tones of the colour; their count follows the
    // tile's area so the glitter has the same density at every size.
    const int flakes = static_cast<int>(px * px / 22);
    for (int i = 0; i < flakes; ++i) {
        const double x = rng.uniform(), y = rng.uniform();
        const double size = rng.range(1.2, 3.2) * unit;
        const double a = rng.uniform() * kPi;
        const double tone = rng.uniform();
        Rgb fc;
        if (tone < 0.42) fc = darker(c, rng.range(0.12, 0.35));
        else if (tone < 0.9) fc = lighter(c, rng.range(0.2, 0.6));
        else fc = Rgb{255, 255, 255};
        if (lum < 0.12 && tone < 0.42) fc = lighter(c, rng.range(0.08, 0.2));  // black glitter still glints
        const int sides = (i % 3 == 0) ? 6 : 4;
        cairo_new_path(cr);
        wrapped([&](double ox, double oy) { regular(cr, x + ox, y + oy, size, sides, a); });
        setSource(cr, fc, rng.range(0.65, 1.0));
        cairo_fill(cr);
    }
    // A few bright twinkles.
    const int twinkles = 3 + px / 48;
    for (int i = 0; i < twinkles; ++i) {
        const double x = rng.uniform(), y = rng.uniform();
        const double r = rng.range(5.0, 9.0) * unit;
        twinkle(cr, x, y, r, rng.range(0.75, 1.0));
    }
    cairo_restore(cr);
}

}  // namespace

Surface renderShineTile(int number, int px, int shiftX, int shiftY) {
    if (number < 0 || number >= kShineCount) number = 0;
    Surface s(px, px);
    cairo_t* cr = s.cr();
    cairo_save(cr);
    cairo_scale(cr, px, px);
    cairo_translate(cr, static_cast<double>(shiftX) / px, static_cast<double>(shiftY) / px);
    drawShine(cr, number, px);
    cairo_restore(cr);
    return s;
}

}  // namespace assetgen::drawart
