/*
 * Drawing helpers on top of cairo: shapes are added to the current path, colours and gradients
 * become the current source, and finished surfaces are blurred, masked, cropped or encoded as PNG.
 * A Surface owns one cairo image and a Pen draws into it. Code that touches the bytes directly
 * goes through data(), which first flushes pending drawing, and calls markDirty() after writing,
 * so cairo and the raw pixels stay in step. Colour pixels are cairo's premultiplied 32-bit values,
 * while masks hold one alpha byte per pixel.
 */
#include "tools/assetgen/menuart/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tools/assetgen/CairoPixels.h"
#include "tools/assetgen/Output.h"

namespace assetgen::menuart {

// Moves each channel linearly from a (t = 0) to b (t = 1). t is not clamped, so values outside
// 0..1 overshoot. For example, lighter() with 0.25 turns a channel of 0.6 into 0.6 + 0.4 * 0.25 =
// 0.7.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb lighter(Rgb c, double amount) { return mix(c, {1, 1, 1}, amount); }
Rgb darker(Rgb c, double amount) { return mix(c, {0, 0, 0}, amount); }

// ---- Surface ----------------------------------------------------------------------------------

Surface Surface::argb(int width, int height) {
    // Sizes are raised to at least 1, so an empty rectangle still gives a usable, fully
    // transparent surface.
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)));
}
Surface Surface::a8(int width, int height) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(width, 1), std::max(height, 1)));
}
Surface::~Surface() {
    if (_s) cairo_surface_destroy(_s);
}
Surface& Surface::operator=(Surface&& other) noexcept {
    // Without this test, moving a surface onto itself would destroy the image it is about to keep.
    if (this != &other) {
        if (_s) cairo_surface_destroy(_s);
        _s = std::exchange(other._s, nullptr);
    }
    return *this;
}
int Surface::width() const { return _s ? cairo_image_surface_get_width(_s) : 0; }
int Surface::height() const { return _s ? cairo_image_surface_get_height(_s) : 0; }
int Surface::stride() const { return _s ? cairo_image_surface_get_stride(_s) : 0; }
// Needs a surface that is not empty: unlike width() and height(), it does not test for null.
unsigned char* Surface::data() {
    cairo_surface_flush(_s);
    return cairo_image_surface_get_data(_s);
}
const unsigned char* Surface::data() const {
    cairo_surface_flush(_s);
    return cairo_image_surface_get_data(_s);
}
void Surface::markDirty() { cairo_surface_mark_dirty(_s); }
Surface Surface::copy() const {
    if (!_s) return {};
    const bool isA8 = cairo_image_surface_get_format(_s) == CAIRO_FORMAT_A8;
    Surface out = isA8 ? a8(width(), height()) : argb(width(), height());
    // One block copy is enough because the same format and width give both images the same stride,
    // row padding included.
    std::memcpy(out.data(), data(), static_cast<size_t>(stride()) * height());
    out.markDirty();
    return out;
}

Pen::Pen(Surface& target) : _cr(cairo_create(target.get())) {
    cairo_set_antialias(_cr, CAIRO_ANTIALIAS_GOOD);
}
Pen::~Pen() { cairo_destroy(_cr); }

// ---- Paths ------------------------------------------------------------------------------------

void capsule(cairo_t* cr, double x, double y, double w, double h) { roundedRect(cr, x, y, w, h, std::min(w, h) / 2); }

// Adds a closed star with its first tip pointing up at rotation 0, since y grows downwards and the
// angle starts at -90 degrees. Outer and inner corners alternate: 5 points give 10 corners, 36
// degrees apart.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg,
          double roundness) {
    const int n = points * 2;
    std::vector<std::pair<double, double>> v(n);
    for (int i = 0; i < n; ++i) {
        const double a = (rotationDeg - 90.0) * M_PI / 180.0 + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        v[i] = {cx + r * std::cos(a), cy + r * std::sin(a)};
    }
    cairo_new_sub_path(cr);
    if (roundness <= 0) {
        for (int i = 0; i < n; ++i) {
            if (i == 0) cairo_move_to(cr, v[i].first, v[i].second);
            else cairo_line_to(cr, v[i].first, v[i].second);
        }
    } else {
        // Each corner is cut back along both edges and joined by a curve through the corner.
        const double k = std::clamp(roundness, 0.0, 1.0) * 0.45;
        auto lerp = [](std::pair<double, double> a, std::pair<double, double> b, double t) {
            return std::pair<double, double>{a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t};
        };
        for (int i = 0; i < n; ++i) {
            const auto prev = v[(i + n - 1) % n], cur = v[i], next = v[(i + 1) % n];
            const auto a = lerp(cur, prev, k), b = lerp(cur, next, k);
            if (i == 0) cairo_move_to(cr, a.first, a.second);
            else cairo_line_to(cr, a.first, a.second);
            cairo_curve_to(cr, cur.first, cur.second, cur.first, cur.second, b.first, b.second);
        }
    }
    cairo_close_path(cr);
}

// Runs from the bottom tip up the left side to the notch, then back down the right side with
// mirrored offsets. The control points stay within s of the centre, so the heart is exactly `size`
// wide.
void heart(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + 0.95 * s);
    cairo_curve_to(cr, cx - 0.2 * s, cy + 0.7 * s, cx - 1.0 * s, cy + 0.25 * s, cx - 1.0 * s, cy - 0.3 * s);
    cairo_curve_to(cr, cx - 1.0 * s, cy - 0.8 * s, cx - 0.35 * s, cy - 1.05 * s, cx, cy - 0.55 * s);
    cairo_curve_to(cr, cx + 0.35 * s, cy - 1.05 * s, cx + 1.0 * s, cy - 0.8 * s, cx + 1.0 * s, cy - 0.3 * s);
    cairo_curve_to(cr, cx + 1.0 * s, cy + 0.25 * s, cx + 0.2 * s, cy + 0.7 * s, cx, cy + 0.95 * s);
    cairo_close_path(cr);
}

void cloud(cairo_t* cr, double x, double y, double w, double h, int bumps, uint32_t seed) {
    // A flat-bottomed capsule with round bumps on top: the middle bumps are the biggest, every bump
    // ends inside the capsule, so nothing hangs below the flat bottom.
    uint32_t state = seed * 2654435761u + 12345u;
    // A small generator that relies on unsigned wrap-around and returns 0..1. The same seed gives
    // the same cloud, but adding or reordering calls changes the shape of existing ones.
    auto rnd = [&state]() {
        state = state * 1664525u + 1013904223u;
        return ((state >> 8) & 0xffff) / 65535.0;
    };
    const double baseH = h * 0.5;
    capsule(cr, x, y + h - baseH, w, baseH);
    bumps = std::max(bumps, 1);
    for (int i = 0; i < bumps; ++i) {
        // A single bump sits in the middle; the general formula would divide by zero.
        const double t = bumps == 1 ? 0.5 : static_cast<double>(i) / (bumps - 1);
        const double bell = 1.0 - std::pow(std::abs(t - 0.5) * 2, 1.5);
        // The bell is 1 in the middle and 0 at the two ends. With h = 100 the middle bump has a
        // radius of 36.8 to 40 and an end bump 22 to 24, unless the width limit is smaller.
        const double r = std::min(h * (0.24 + 0.16 * bell) * (0.92 + 0.08 * rnd()), w * 0.3);
        const double cx = x + w * (0.2 + 0.6 * t) + (rnd() - 0.5) * w * 0.03;
        // Each bump's lowest point is at 0.8 h. The largest radius, 0.4 h, therefore just reaches
        // the top of the box at y.
        circle(cr, cx, y + h * 0.8 - r, r);
    }
}

void setColor(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void setVerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this only gives up ours.
    cairo_pattern_destroy(p);
}

void setRadialGradient(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, alpha);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// ---- Pixels -----------------------------------------------------------------------------------

namespace {

// One box pass of radius r along rows (horizontal) or columns of `channels` interleaved bytes.
void boxPass(unsigned char* data, int w, int h, int stride, int channels, int r, bool horizontal) {
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    std::vector<int> line(static_cast<size_t>(n));
    const int div = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        for (int c = 0; c < channels; ++c) {
            auto at = [&](int i) -> unsigned char& {
                return horizontal ? data[l * stride + i * channels + c] : data[i * stride + l * channels + c];
            };
            // Work from a copy, because the results overwrite samples the window still has to
            // drop.
            for (int i = 0; i < n; ++i) line[i] = at(i);
            int sum = 0;
            for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? line[i] : 0;
            for (int i = 0; i < n; ++i) {
                // Adding half the divisor rounds to the nearest value instead of down.
                at(i) = static_cast<unsigned char>((sum + div / 2) / div);
                const int add = i + r + 1, drop = i - r;
                sum += (add < n ? line[add] : 0) - (drop >= 0 ? line[drop] : 0);
            }
        }
    }
}

}  // namespace

// Three box passes in each direction come close to a Gaussian blur. A radius of 10 gives boxes of
// r = 6; below 0.85 r is 0 and the result is a plain copy. The size doesn't change, so the image
// needs a clear margin if the blur is not to be cut off.
Surface blurred(const Surface& s, double radius) {
    Surface out = s.copy();
    const int r = static_cast<int>(std::lround(radius / 1.7));
    if (r <= 0 || out.empty()) return out;
    const int channels = cairo_image_surface_get_format(out.get()) == CAIRO_FORMAT_A8 ? 1 : 4;
    unsigned char* d = out.data();
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(d, out.width(), out.height(), out.stride(), channels, r, true);
        boxPass(d, out.width(), out.height(), out.stride(), channels, r, false);
    }
    out.markDirty();
    return out;
}

Surface alphaOf(const Surface& s) {
    if (cairo_image_surface_get_format(s.get()) == CAIRO_FORMAT_A8) return s.copy();
    Surface out = Surface::a8(s.width(), s.height());
    const unsigned char* src = s.data();
    unsigned char* dst = out.data();
    for (int y = 0; y < s.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(src + y * s.stride());
        // Cairo stores a pixel as a native 32-bit number with alpha in the top byte, so the shift
        // works on either byte order.
        for (int x = 0; x < s.width(); ++x) dst[y * out.stride() + x] = static_cast<unsigned char>(row[x] >> 24);
    }
    out.markDirty();
    return out;
}

// Only the mask's alpha matters; its colours are ignored. (x, y) is where the mask's top left
// corner lands, so the caller adds any shadow offset. The shadow colour stays set as the context's
// source afterwards.
void paintShadow(cairo_t* cr, const Surface& mask, double x, double y, double blur, Rgb color, double alpha) {
    const Surface a = blurred(alphaOf(mask), blur);
    setColor(cr, color, alpha);
    cairo_mask_surface(cr, a.get(), x, y);
}

void paintImage(cairo_t* cr, const Surface& image, double x, double y, double scale, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // Set after the translate and scale, so the image follows them. The filter belongs to this new
    // source and has to come after it.
    cairo_set_source_surface(cr, image.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

// Any alpha above zero counts, even a faint blur edge. A fully transparent image leaves x1 at -1
// and returns a default rectangle.
PixelRect opaqueBounds(const Surface& s) {
    const unsigned char* d = s.data();
    const bool isA8 = cairo_image_surface_get_format(s.get()) == CAIRO_FORMAT_A8;
    int x0 = s.width(), y0 = s.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            const unsigned a = isA8 ? d[y * s.stride() + x]
                                    : reinterpret_cast<const uint32_t*>(d + y * s.stride())[x] >> 24;
            if (a == 0) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {};
    // Both ends are inclusive, hence the + 1: columns 3 to 7 are 5 wide.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Surface crop(const Surface& s, PixelRect r) {
    Surface out = Surface::argb(r.w, r.h);
    Pen cr(out);
    // The negative offset puts pixel (r.x, r.y) of the source at the new origin.
    cairo_set_source_surface(cr, s.get(), -r.x, -r.y);
    // Copies pixels with their alpha instead of blending; parts of r outside the source come out
    // transparent.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    return out;
}

// Expects a colour surface, since rows are read as 32-bit pixels. The output buffer is tightly
// packed at w * 4 bytes per row, while the source steps by its own stride.
std::string encodeSurfacePng(const Surface& s) {
    const int w = s.width(), h = s.height();
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    const unsigned char* d = s.data();
    for (int y = 0; y < h; ++y) {
        straightRgbaRow(reinterpret_cast<const uint32_t*>(d + y * s.stride()), w, &rgba[static_cast<size_t>(y) * w * 4]);
    }
    return encodePng(rgba.data(), w, h, 6);  // level 6: see encodePng (the art is shaded, not flat)
}

}  // namespace assetgen::menuart
