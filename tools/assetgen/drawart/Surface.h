#pragma once
// A cairo image surface with its drawing context, owned and move-only. Pixels are cairo's
// premultiplied ARGB32; straightRgba() converts them into the straight RGBA rows that encodePng
// takes. Sizes are pixels.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen::drawart {

class Surface {
public:
    Surface() = default;
    Surface(int width, int height);  // fully transparent
    ~Surface();
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool valid() const { return _surface != nullptr; }
    int width() const { return _width; }
    int height() const { return _height; }
    cairo_t* cr() const { return _cr; }
    cairo_surface_t* surface() const { return _surface; }

    // Premultiplied pixel access (flushes pending drawing first; marks the surface dirty).
    uint32_t* row(int y);
    const uint32_t* row(int y) const;
    void markDirty();

    // Straight RGBA rows, top first. With whiteColour every pixel's colour is written as white
    // (stamps and masks that the game tints); otherwise fully transparent pixels are (0, 0, 0, 0).
    std::vector<uint8_t> straightRgba(bool whiteColour = false) const;
    std::string png(bool whiteColour = false) const;

    // A copy of the pixels in `x, y, w, h` (must lie inside).
    Surface crop(int x, int y, int w, int h) const;

private:
    int _width = 0;
    int _height = 0;
    cairo_surface_t* _surface = nullptr;
    cairo_t* _cr = nullptr;
};

// Draws `src` onto `dst` with its top-left corner at (x, y) in dst's current user space.
void paintSurface(cairo_t* dst, const Surface& src, double x, double y, double alpha = 1.0);

// A soft shadow of `shape`'s alpha: blurred by `blur` pixels (three box passes), offset by
// (dx, dy) pixels and painted in `rgb` with `opacity` into `dst` at the same place as
// paintSurface(dst, shape, x, y) would put the shape. Draw it before the shape.
void paintShadow(cairo_t* dst, const Surface& shape, double x, double y, double dx, double dy,
                 int blur, double r, double g, double b, double opacity);

// Blurs the alpha channel of a whole surface in place (colour follows as white; for glow masks).
void blurInPlace(Surface& s, int blur);

}  // namespace assetgen::drawart
