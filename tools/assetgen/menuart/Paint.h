#pragma once
// Drawing helpers of the menu art: cairo image surfaces owned by value, the shapes the screens are
// made of (rounded rectangles, capsules, stars, hearts, clouds), gradients, soft shadows and the
// conversion to the tree's PNG files.
//
// Surfaces are cairo ARGB32 (premultiplied, native-endian 0xAARRGGBB words) or A8 (coverage).
// Sizes and coordinates are image pixels, origin at the top-left, y down (cairo's convention).
#include "tools/assetgen/CairoPaths.h"

#include <cairo.h>

#include <cstdint>
#include <string>
#include <utility>

namespace assetgen::menuart {

struct Rgb {
    double r = 0, g = 0, b = 0;
};
// 0xRRGGBB to a colour of 0..1 channels.
constexpr Rgb rgb(uint32_t hex) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}
Rgb mix(Rgb a, Rgb b, double t);  // a at t = 0, b at t = 1
Rgb lighter(Rgb c, double amount);  // towards white by `amount` (0..1)
Rgb darker(Rgb c, double amount);   // towards black by `amount` (0..1)

// A cairo image surface with one owner. An empty Surface (width 0) stands for "no image".
class Surface {
public:
    Surface() = default;
    static Surface argb(int width, int height);  // cleared to transparent
    static Surface a8(int width, int height);
    ~Surface();
    Surface(Surface&& other) noexcept : _s(std::exchange(other._s, nullptr)) {}
    Surface& operator=(Surface&& other) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    cairo_surface_t* get() const { return _s; }
    bool empty() const { return _s == nullptr; }
    int width() const;
    int height() const;
    int stride() const;
    unsigned char* data();             // flushes pending drawing first
    const unsigned char* data() const;
    void markDirty();                  // after writing through data()
    Surface copy() const;

private:
    explicit Surface(cairo_surface_t* s) : _s(s) {}
    cairo_surface_t* _s = nullptr;
};

// A cairo context on a surface, destroyed with the scope.
class Pen {
public:
    explicit Pen(Surface& target);
    ~Pen();
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    cairo_t* operator*() const { return _cr; }
    operator cairo_t*() const { return _cr; }  // NOLINT: a pen is used where cairo wants a context

private:
    cairo_t* _cr;
};

// Paths (each starts a new sub-path; fill or stroke afterwards). The rounded rectangle and the
// circle are the asset tool's own (CairoPaths.h).
using assetgen::roundedRect;
void capsule(cairo_t* cr, double x, double y, double w, double h);  // fully rounded ends
using assetgen::circle;
// A star of `points` tips; `roundness` (0..1) rounds the tips and the inner corners.
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotationDeg,
          double roundness = 0.0);
void heart(cairo_t* cr, double cx, double cy, double size);  // size: width of the heart
// A cloud: a flat-bottomed row of bumps inside the box (x, y, w, h).
void cloud(cairo_t* cr, double x, double y, double w, double h, int bumps, uint32_t seed);

void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);
// Sets a vertical linear gradient from `top` (at y0) to `bottom` (at y1) as the source.
void setVerticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);
void setRadialGradient(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double alpha = 1.0);

// Box-blurred copy (three passes approximate a Gaussian of sigma ~ radius / 2). Works on ARGB32
// and A8 alike, premultiplied channels blur independently.
Surface blurred(const Surface& s, double radius);
// The alpha of `s` as an A8 surface.
Surface alphaOf(const Surface& s);
// Paints `mask` (its alpha) in one colour at (x, y), blurred by `blur` pixels.
void paintShadow(cairo_t* cr, const Surface& mask, double x, double y, double blur, Rgb color, double alpha);
// Draws `image` with its top-left at (x, y), scaled by `scale`, at `alpha`.
void paintImage(cairo_t* cr, const Surface& image, double x, double y, double scale = 1.0, double alpha = 1.0);

// The smallest rectangle holding every pixel with alpha above zero; (0, 0, 0, 0) when none does.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};
PixelRect opaqueBounds(const Surface& s);
Surface crop(const Surface& s, PixelRect r);

// The straight-alpha RGBA8 PNG of an ARGB32 surface (deterministic bytes, see Output.h).
std::string encodeSurfacePng(const Surface& s);

}  // namespace assetgen::menuart
