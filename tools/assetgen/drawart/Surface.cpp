/*
 * Owns a cairo image together with its drawing context, gives access to the raw pixels, and
 * derives soft shadows and glows from the alpha channel. Code that writes through row() must call
 * markDirty() before cairo draws with the image again, as crop() and blurInPlace() do. Both blur
 * effects go through blurredAlpha(), which copies the alpha into an integer plane and runs
 * boxPass() over it, so the source pixels stay untouched while the blur is computed. For export,
 * png() encodes the rows that straightRgba() prepares.
 */
#include "tools/assetgen/drawart/Surface.h"

#include "tools/assetgen/CairoPixels.h"
#include "tools/assetgen/Output.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace assetgen::drawart {

Surface::Surface(int width, int height) : _width(width), _height(height) {
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    _cr = cairo_create(_surface);
    cairo_set_antialias(_cr, CAIRO_ANTIALIAS_GOOD);
}

Surface::~Surface() {
    if (_cr) cairo_destroy(_cr);
    if (_surface) cairo_surface_destroy(_surface);
}

// The source is left with null handles and zero size, so its destructor frees nothing and valid()
// turns false.
Surface::Surface(Surface&& other) noexcept
    : _width(std::exchange(other._width, 0)),
      _height(std::exchange(other._height, 0)),
      _surface(std::exchange(other._surface, nullptr)),
      _cr(std::exchange(other._cr, nullptr)) {}

Surface& Surface::operator=(Surface&& other) noexcept {
    // Without this check a self-move would destroy the image it is meant to keep.
    if (this != &other) {
        if (_cr) cairo_destroy(_cr);
        if (_surface) cairo_surface_destroy(_surface);
        _width = std::exchange(other._width, 0);
        _height = std::exchange(other._height, 0);
        _surface = std::exchange(other._surface, nullptr);
        _cr = std::exchange(other._cr, nullptr);
    }
    return *this;
}

uint32_t* Surface::row(int y) {
    cairo_surface_flush(_surface);
    auto* data = cairo_image_surface_get_data(_surface);
    // The stride counts bytes, so it is added to the byte pointer before the cast. There is no
    // check on y.
    return reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(_surface));
}

const uint32_t* Surface::row(int y) const {
    cairo_surface_flush(_surface);
    const auto* data = cairo_image_surface_get_data(_surface);
    return reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(_surface));
}

void Surface::markDirty() { cairo_surface_mark_dirty(_surface); }

std::vector<uint8_t> Surface::straightRgba(bool whiteColour) const {
    std::vector<uint8_t> out(static_cast<size_t>(_width) * _height * 4, 0);
    for (int y = 0; y < _height; ++y) {
        uint8_t* dst = out.data() + static_cast<size_t>(y) * _width * 4;
        straightRgbaRow(row(y), _width, dst);
        // Alpha is left alone, so only the colour of the shape is replaced.
        if (whiteColour)
            for (int x = 0; x < _width; ++x) dst[4 * x] = dst[4 * x + 1] = dst[4 * x + 2] = 255;
    }
    return out;
}

std::string Surface::png(bool whiteColour) const {
    const auto rgba = straightRgba(whiteColour);
    return encodePng(rgba.data(), _width, _height);
}

Surface Surface::crop(int x, int y, int w, int h) const {
    Surface out(w, h);
    // Goes row by row because the two images can have different strides.
    for (int j = 0; j < h; ++j) std::memcpy(out.row(j), row(y + j) + x, static_cast<size_t>(w) * 4);
    out.markDirty();
    return out;
}

void paintSurface(cairo_t* dst, const Surface& src, double x, double y, double alpha) {
    cairo_save(dst);
    cairo_set_source_surface(dst, src.surface(), x, y);
    if (alpha >= 1.0) cairo_paint(dst); else cairo_paint_with_alpha(dst, alpha);
    cairo_restore(dst);
}

namespace {

// One box-blur pass of radius r along rows (horizontal) of an alpha plane.
void boxPass(std::vector<uint32_t>& a, int w, int h, int r, bool horizontal) {
    if (r <= 0) return;
    std::vector<uint32_t> line(static_cast<size_t>(horizontal ? w : h));
    const int n = horizontal ? w : h;
    const int lines = horizontal ? h : w;
    const uint32_t div = static_cast<uint32_t>(2 * r + 1);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> uint32_t& {
            return horizontal ? a[static_cast<size_t>(l) * w + i] : a[static_cast<size_t>(i) * w + l];
        };
        uint32_t sum = 0;
        for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? at(i) : 0;
        for (int i = 0; i < n; ++i) {
            // Results wait in `line` because later steps still subtract the unblurred values.
            // Adding div / 2 rounds to the nearest integer.
            line[i] = (sum + div / 2) / div;
            const int add = i + r + 1, sub = i - r;
            if (add < n) sum += at(add);
            if (sub >= 0) sum -= at(sub);
        }
        for (int i = 0; i < n; ++i) at(i) = line[i];
    }
}

// Alpha of `s` in a plane with `pad` pixels of room on every side, blurred by three box passes.
std::vector<uint32_t> blurredAlpha(const Surface& s, int pad, int blur) {
    const int w = s.width() + 2 * pad, h = s.height() + 2 * pad;
    std::vector<uint32_t> a(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < s.height(); ++y) {
        const uint32_t* src = s.row(y);
        for (int x = 0; x < s.width(); ++x) a[static_cast<size_t>(y + pad) * w + x + pad] = src[x] >> 24;
    }
    // Three passes of a third of the radius reach about `blur` pixels: 9 gives r = 3 and a reach
    // of 9. Because of the minimum of 1, even a blur of 0 softens slightly.
    const int r = std::max(1, blur / 3);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(a, w, h, r, true);
        boxPass(a, w, h, r, false);
    }
    return a;
}

}  // namespace

void paintShadow(cairo_t* dst, const Surface& shape, double x, double y, double dx, double dy,
                 int blur, double r, double g, double b, double opacity) {
    // Room for the blur to spread beyond the shape; for blur 9 the plane grows by 11 pixels on
    // each side.
    const int pad = blur + 2;
    const int w = shape.width() + 2 * pad, h = shape.height() + 2 * pad;
    const auto a = blurredAlpha(shape, pad, blur);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) data[j * stride + i] = static_cast<unsigned char>(std::min<uint32_t>(255, a[static_cast<size_t>(j) * w + i]));
    cairo_surface_mark_dirty(mask);
    cairo_save(dst);
    cairo_set_source_rgba(dst, r, g, b, opacity);
    // The mask supplies only coverage and the colour comes from the source set above. Subtracting
    // pad undoes the margin: with x = 20, dx = 3 and pad = 11 the mask starts at 12, and the
    // shape's alpha inside it at 23.
    cairo_mask_surface(dst, mask, x + dx - pad, y + dy - pad);
    cairo_restore(dst);
    cairo_surface_destroy(mask);
}

void blurInPlace(Surface& s, int blur) {
    // With no padding, whatever spreads past the image's edge is lost, so the shape needs its own
    // margin.
    const auto a = blurredAlpha(s, 0, blur);
    for (int y = 0; y < s.height(); ++y) {
        uint32_t* dst = s.row(y);
        for (int x = 0; x < s.width(); ++x) {
            const uint32_t v = std::min<uint32_t>(255, a[static_cast<size_t>(y) * s.width() + x]);
            // The same value in all four bytes is premultiplied white at alpha v.
            dst[x] = (v << 24) | (v << 16) | (v << 8) | v;
        }
    }
    s.markDirty();
}

}  // namespace assetgen::drawart
