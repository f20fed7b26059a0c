/*
 * Places rectangles in a strip of fixed width by tracking the skyline, the top edge of what is
 * already placed, with y growing away from the start. Both entry points pad the sizes, sort them,
 * run the strip packer and shift the places by the left and top padding. One packs a single given
 * width; the other tries several widths and keeps the best texture. Places are stored by input
 * index, so sorting does not disturb the caller's order.
 */
#include "tools/assetgen/RectPacker.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace assetgen {

namespace {

// One level stretch of the skyline: from x, for width pixels, the space from y on is free.
// Segments run left to right without gaps and together span the strip.
struct Segment {
    int x;
    int y;
    int width;
};

// Skyline packing into a strip `binWidth` wide; returns the height used, or -1 if an item is wider.
int packStrip(const std::vector<PackSize>& sizes, const std::vector<int>& order, int binWidth,
              std::vector<PixelRect>& places) {
    // In a strip 100 wide, a 30 × 20 item goes to (0, 0) and leaves segments (0, 20, 30) and (30,
    // 0, 70). A 30 × 10 item then goes to (30, 0), because y = 0 beats y = 20.
    std::vector<Segment> skyline{{0, 0, binWidth}};
    int usedHeight = 0;
    for (int index : order) {
        const int w = sizes[index].width;
        const int h = sizes[index].height;
        if (w > binWidth) return -1;
        int bestY = 0, bestX = 0;
        size_t bestSeg = skyline.size();
        for (size_t i = 0; i < skyline.size(); ++i) {
            const int x = skyline[i].x;
            // Segments are in order of x, so once one start is too far right, the later ones are
            // too.
            if (x + w > binWidth) break;
            int y = 0;
            // The item rests on the highest segment beneath its whole width; any lower space under
            // it is given up.
            for (size_t j = i; j < skyline.size() && skyline[j].x < x + w; ++j) y = std::max(y, skyline[j].y);
            // The smallest y wins, then the smallest x.
            if (bestSeg == skyline.size() || std::tie(y, x) < std::tie(bestY, bestX)) {
                bestY = y;
                bestX = x;
                bestSeg = i;
            }
        }
        if (bestSeg == skyline.size()) return -1;
        places[index] = PixelRect{bestX, bestY, w, h};
        usedHeight = std::max(usedHeight, bestY + h);
        // Replace the covered part of the skyline with the new top edge.
        std::vector<Segment> next;
        for (const Segment& s : skyline) {
            const int end = s.x + s.width;
            if (end <= bestX || s.x >= bestX + w) {
                next.push_back(s);
                continue;
            }
            if (s.x < bestX) next.push_back({s.x, s.y, bestX - s.x});
            // Several old segments may lie under the item, but its edge is added once: after that,
            // the last segment in next ends beyond bestX and the test fails.
            if (next.empty() || next.back().x + next.back().width <= bestX) next.push_back({bestX, bestY + h, w});
            if (end > bestX + w) next.push_back({bestX + w, s.y, end - (bestX + w)});
        }
        // Join neighbours of equal height.
        skyline.clear();
        for (const Segment& s : next) {
            // Joining leaves the outline unchanged and gives later items fewer starts to try.
            if (!skyline.empty() && skyline.back().y == s.y && skyline.back().x + skyline.back().width == s.x) {
                skyline.back().width += s.width;
            } else {
                skyline.push_back(s);
            }
        }
    }
    return usedHeight;
}

// Each rectangle takes its padding on the right and below; the texture adds it on the left and top.
std::vector<PackSize> paddedSizes(const std::vector<PackSize>& sizes, int padding) {
    std::vector<PackSize> padded(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) padded[i] = {sizes[i].width + padding, sizes[i].height + padding};
    return padded;
}

// Tallest first, then widest; ties keep the input order.
std::vector<int> packingOrder(const std::vector<PackSize>& padded) {
    std::vector<int> order(padded.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        // Swapping a and b sorts in descending order. A stable sort is needed for equal sizes to
        // keep their input order.
        return std::tie(padded[b].height, padded[b].width) < std::tie(padded[a].height, padded[a].width);
    });
    return order;
}

}  // namespace

PackResult packRectanglesInWidth(const std::vector<PackSize>& sizes, int padding, int width, int maxHeight) {
    PackResult result;
    const std::vector<PackSize> padded = paddedSizes(sizes, padding);
    std::vector<PixelRect> places(sizes.size());
    // The strip leaves out the left padding only, as each item carries its right padding. With
    // width 100 and padding 2 the strip is 98, and a 96-pixel rectangle just fits, placed at x =
    // 2.
    const int used = sizes.empty() ? 0 : packStrip(padded, packingOrder(padded), width - padding, places);
    if (used < 0 || used + padding > maxHeight) return result;
    result.ok = true;
    result.width = width;
    // With no rectangles and no padding the height would be 0; the texture keeps at least one row.
    result.height = std::max(1, used + padding);
    result.places.resize(sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i)
        result.places[i] = PixelRect{places[i].x + padding, places[i].y + padding, sizes[i].width, sizes[i].height};
    return result;
}

PackResult packRectangles(const std::vector<PackSize>& sizes, int padding, int maxSize) {
    PackResult best;
    if (sizes.empty()) {
        best.ok = true;
        best.width = best.height = std::max(1, 2 * padding);
        return best;
    }
    const std::vector<PackSize> padded = paddedSizes(sizes, padding);
    long totalArea = 0;
    int widest = 0;
    for (const PackSize& p : padded) {
        // Widened before multiplying, so the product is computed as long.
        totalArea += long(p.width) * p.height;
        widest = std::max(widest, p.width);
    }
    const std::vector<int> order = packingOrder(padded);

    long bestArea = -1;
    std::vector<PixelRect> places(sizes.size());
    // Candidate strip widths: from the widest item up, in steps of 64 pixels.
    for (int binWidth = widest; binWidth + padding <= maxSize; binWidth += 64) {
        // Even filled without gaps to maxSize, this strip could not hold the total area, so
        // packing it is pointless.
        if (long(binWidth) * maxSize < totalArea) continue;
        const int used = packStrip(padded, order, binWidth, places);
        if (used < 0 || used + padding > maxSize) continue;
        // The items may not reach the strip's right end; the texture is cut to the width they use.
        int usedWidth = 0;
        for (const PixelRect& r : places) usedWidth = std::max(usedWidth, r.x + r.width);
        const int texW = usedWidth + padding;
        const int texH = used + padding;
        // Smallest longest side first (square-ish textures suit GPUs), then smallest area.
        const long area = long(texW) * texH;
        const int side = std::max(texW, texH);
        // A negative bestArea means nothing has fitted yet. On a full tie the earlier, narrower
        // strip stays. For example, 256 × 200 beats 300 × 100 on longest side despite its larger
        // area.
        if (bestArea < 0 || side < std::max(best.width, best.height) ||
            (side == std::max(best.width, best.height) && area < bestArea)) {
            bestArea = area;
            best.ok = true;
            best.width = texW;
            best.height = texH;
            best.places.resize(sizes.size());
            for (size_t i = 0; i < sizes.size(); ++i) {
                best.places[i] = PixelRect{places[i].x + padding, places[i].y + padding, sizes[i].width, sizes[i].height};
            }
        }
    }
    // If no width worked, ok is still false and places is empty.
    return best;
}

}  // namespace assetgen
