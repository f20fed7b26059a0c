#pragma once
// Small helpers shared by the asset tool's tests: synthetic rasters and scratch folders.
#include "tools/assetgen/Raster.h"
#include "tools/assetgen/pictures/RegionExtractor.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace assetgen_test {

inline std::filesystem::path repoDir() { return ZANZO_REPO_DIR; }

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fresh, empty folder under the test binary folder, removed when the process ends. The name
// carries the process id: CTest runs the cases of one suite as parallel processes, and two of
// them must not clear each other's folder.
inline std::filesystem::path scratchDir(const std::string& name) {
    struct Cleanup {
        std::vector<std::filesystem::path> dirs;
        ~Cleanup() {
            std::error_code ignored;
            for (const auto& dir : dirs) std::filesystem::remove_all(dir, ignored);
        }
    };
    static Cleanup cleanup;
    const std::filesystem::path dir = std::filesystem::path(ZANZO_TEST_BINARY_DIR) / "assetgen-scratch" /
                                      (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    cleanup.dirs.push_back(dir);
    return dir;
}

// A square raster of colour shapes and outline coverage, painted rectangle by rectangle.
// Rectangles are [x0, x1) × [y0, y1) in pixels.
struct SyntheticPicture {
    explicit SyntheticPicture(int size) {
        source.shapes = assetgen::Grid<int32_t>(size, size, -1);
        source.lineAlpha = assetgen::Grid<uint8_t>(size, size, 0);
    }
    // Paints a new shape of `paint` over what is there; returns its index.
    int shape(const std::string& paint, int x0, int y0, int x1, int y1) {
        const int index = static_cast<int>(source.shapePaint.size());
        source.shapePaint.push_back(paint);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) source.shapes.at(x, y) = index;
        return index;
    }
    void line(int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) source.lineAlpha.at(x, y) = 255;
    }
    // A line drawn by stroke `id` (which the extractor tells apart from the other strokes).
    void strokeLine(int id, int x0, int y0, int x1, int y1) {
        if (source.strokes.cells.empty()) source.strokes = assetgen::Grid<int32_t>(source.lineAlpha.width, source.lineAlpha.height, -1);
        line(x0, y0, x1, y1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) source.strokes.at(x, y) = id;
    }
    // The outline of a rectangle, `w` pixels thick, centred on its edges.
    void frame(int x0, int y0, int x1, int y1, int w) {
        const int h = w / 2;
        line(x0 - h, y0 - h, x1 + h, y0 - h + w);
        line(x0 - h, y1 - h, x1 + h, y1 - h + w);
        line(x0 - h, y0 - h, x0 - h + w, y1 + h);
        line(x1 - h, y0 - h, x1 - h + w, y1 + h);
    }
    assetgen::pictures::RegionSource source;
};

}  // namespace assetgen_test
