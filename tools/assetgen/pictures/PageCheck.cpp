/*
 * Measures how well a picture's regions agree with the outline drawn over them, and rebuilds both
 * grids from written files so the same measure can run on those. measurePage looks up each
 * boundary pixel in a distance field of the line pixels, then flood-fills the regions with the
 * line pixels left out. readBuiltPicture undoes the atlas trimming to get the two grids
 * measurePage takes, and describeQuality turns the measure into log text.
 */
#include "tools/assetgen/pictures/PageCheck.h"

#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/PngReader.h"
#include "tools/assetgen/pictures/DistanceField.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace assetgen::pictures {

PageQuality measurePage(const Grid<int32_t>& regions, const Grid<uint8_t>& lineCoverage) {
    PageQuality q;
    const int w = regions.width;
    const int h = regions.height;
    const int n = w * h;
    // Empty or unequal grids give the zeroed result, which reads as 0 % unlined and no splits, so
    // the numbers mean something only for matching squares.
    if (n == 0 || lineCoverage.width != w || lineCoverage.height != h) return q;
    Grid<uint8_t> line(w, h, 0);
    for (int p = 0; p < n; ++p) line.cells[p] = lineCoverage.cells[p] >= kLinePixelCoverage;
    const Grid<float> d2 = squaredDistanceToMarked(line);
    // Both sides of the comparison stay squared, which saves a root: a pixel exactly 3 away gives
    // 9 > 9, false, and counts as lined.
    const float reach = static_cast<float>(kLineReach * kLineReach);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int32_t r = regions.at(x, y);
            // The pixels on both sides of a border pass this test, so a straight border 100 pixels
            // long adds 200. The edge of the picture itself is no boundary.
            const bool boundary = (x > 0 && regions.at(x - 1, y) != r) || (x + 1 < w && regions.at(x + 1, y) != r) ||
                                  (y > 0 && regions.at(x, y - 1) != r) || (y + 1 < h && regions.at(x, y + 1) != r);
            if (!boundary) continue;
            ++q.boundaryPixels;
            if (d2.at(x, y) > reach) ++q.unlinedPixels;
        }
    }
    // Parts of each region apart from its line pixels, 4-connected.
    const long minPart = static_cast<long>(kPartShare * n + 0.999);
    std::vector<int32_t> part(n, -1);
    std::vector<int> stack;
    std::vector<int> largeParts;
    int parts = 0;
    for (int start = 0; start < n; ++start) {
        if (line.cells[start] || part[start] >= 0) continue;
        const int32_t r = regions.cells[start];
        long area = 0;
        stack.assign(1, start);
        part[start] = parts;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++area;
            const int x = p % w;
            // Left and right need their own guard because p - 1 in column 0 is the last pixel of
            // the row above. Up and down leave 0..n-1 at the edges and are caught by the range
            // test.
            for (int next : {x > 0 ? p - 1 : -1, x + 1 < w ? p + 1 : -1, p - w, p + w}) {
                if (next < 0 || next >= n || part[next] >= 0 || line.cells[next] || regions.cells[next] != r) continue;
                // Marking on push, not on pop, keeps a pixel from entering the stack twice and
                // being counted twice in the area.
                part[next] = parts;
                stack.push_back(next);
            }
        }
        ++parts;
        // The 0.999 rounds the limit up: 1080 × 1080 pixels give 3499.2, so a part needs 3500.
        // Pixels of no region (-1) are filled but not counted, as r indexes largeParts.
        if (area >= minPart && r >= 0) {
            if (static_cast<size_t>(r) >= largeParts.size()) largeParts.resize(r + 1, 0);
            ++largeParts[r];
        }
    }
    for (size_t r = 0; r < largeParts.size(); ++r) {
        if (largeParts[r] >= 2) q.splitRegions.push_back(static_cast<int>(r));
    }
    return q;
}

std::string describeQuality(const PageQuality& quality) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "unlined %.2f %% of %ld boundary px, %zu split", 100.0 * quality.unlinedShare(),
                  quality.boundaryPixels, quality.splitRegions.size());
    std::string out = buf;
    for (size_t i = 0; i < quality.splitRegions.size(); ++i) {
        out += (i == 0 ? " (region " : ", ") + std::to_string(quality.splitRegions[i]);
    }
    if (!quality.splitRegions.empty()) out += ")";
    return out;
}

bool readBuiltPicture(const std::filesystem::path& plist, const std::filesystem::path& outlinePng,
                      Grid<int32_t>& regions, Grid<uint8_t>& lineCoverage, std::string& error) {
    std::ifstream in(plist, std::ios::binary);
    if (!in) {
        error = "cannot read " + plist.string();
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    AtlasIndex index;
    if (!parseAtlas(text, index, error)) return false;
    const RgbaImage texture = readPngFile(plist.parent_path() / index.textureFileName, &error);
    if (texture.empty()) return false;
    const RgbaImage outline = readPngFile(outlinePng, &error);
    if (outline.empty()) return false;
    // The first frame's source size stands for the whole square; an atlas without frames falls
    // back to the outline's width.
    const int n = index.frames.empty() ? outline.width : index.frames[0].sourceWidth;
    regions = Grid<int32_t>(n, n, -1);
    for (size_t r = 0; r < index.frames.size(); ++r) {
        const AtlasEntry& e = index.frames[r];
        // The offset runs from the square's centre to the frame's centre, with y up. In a square
        // of 1080, a frame 101 wide with offset -289.5 starts at 540 - 289.5 - 50.5 = 200.
        const int left = static_cast<int>(n / 2.0 + e.offsetX - e.frame.width / 2.0);
        const int top = static_cast<int>(n / 2.0 - e.offsetY - e.frame.height / 2.0);
        for (int y = 0; y < e.frame.height; ++y) {
            for (int x = 0; x < e.frame.width; ++x) {
                if (e.frame.x + x >= texture.width || e.frame.y + y >= texture.height) continue;
                if (texture.at(e.frame.x + x, e.frame.y + y)[3] == 0) continue;
                const int sx = left + x, sy = top + y;
                if (sx >= 0 && sy >= 0 && sx < n && sy < n) regions.at(sx, sy) = static_cast<int32_t>(r);
            }
        }
    }
    lineCoverage = Grid<uint8_t>(outline.width, outline.height, 0);
    for (int y = 0; y < outline.height; ++y) {
        for (int x = 0; x < outline.width; ++x) lineCoverage.at(x, y) = outline.at(x, y)[3];
    }
    // Both grids are already filled here, so a false return can leave them set but of different
    // sizes.
    if (outline.width != n || outline.height != n) {
        error = "the outline's size differs from the regions'";
        return false;
    }
    return true;
}

}  // namespace assetgen::pictures
