#pragma once
// Plain pixel buffers shared by the generators. Pixels are addressed (x, y) with y = 0 the top row.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen {

// A width × height grid of values, rows top first.
template <class T>
struct Grid {
    int width = 0;
    int height = 0;
    std::vector<T> cells;

    Grid() = default;
    Grid(int w, int h, T fill = T{}) : width(w), height(h), cells(static_cast<size_t>(w) * h, fill) {}

    T& at(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }
    const T& at(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
    bool empty() const { return cells.empty(); }
};

// Straight (not premultiplied) RGBA8, four bytes a pixel, rows top first.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    bool empty() const { return pixels.empty(); }
};

// Integer pixel rectangle: x, y of the top-left corner, width and height.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

}  // namespace assetgen
