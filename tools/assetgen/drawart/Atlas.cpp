#include "tools/assetgen/drawart/Atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <utility>

namespace assetgen::drawart {

namespace {

constexpr int kPadding = 2;

struct Trim {
    int x = 0, y = 0, w = 1, h = 1;
};

Trim trimOf(const Surface& s) {
    int x0 = s.width(), y0 = s.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < s.height(); ++y) {
        const uint32_t* row = s.row(y);
        for (int x = 0; x < s.width(); ++x) {
            if ((row[x] >> 24) == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {0, 0, 1, 1};  // fully transparent: one transparent pixel
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Skyline packing into a texture `width` wide: each frame, in the given order, goes where its top
// edge is highest (then leftmost) on the outline of what is placed so far, so a tall frame leaves no
// empty shelf beside it. Each frame takes its size and kPadding more in both directions, and the
// whole is shifted by half the padding: every frame has a transparent border on every side, also at
// the texture's edges, so that linear sampling beyond a frame's edge reads transparent pixels as it
// would in the untrimmed image (not the frame's own edge, as clamping at the texture's edge would).
// Returns the height used, or -1 if a frame is wider than the texture.
int skylinePack(const std::vector<size_t>& order, const std::vector<Trim>& trims, int width,
                std::vector<std::pair<int, int>>& places) {
    struct Segment {
        int x, y, w;   // [x, x + w) is filled down to row y
    };
    const int span = width;
    std::vector<Segment> sky{{0, 0, span}};
    int used = 0;
    for (size_t i : order) {
        const int w = trims[i].w + kPadding, h = trims[i].h + kPadding;
        if (w > span) return -1;
        int bestY = -1, bestX = 0;
        size_t bestSegment = 0;
        for (size_t s = 0; s < sky.size(); ++s) {
            const int x = sky[s].x;
            if (x + w > span) break;
            int y = 0;
            for (size_t t = s; t < sky.size() && sky[t].x < x + w; ++t) y = std::max(y, sky[t].y);
            if (bestY < 0 || y < bestY) {
                bestY = y;
                bestX = x;
                bestSegment = s;
            }
        }
        places[i] = {bestX + kPadding / 2, bestY + kPadding / 2};
        used = std::max(used, bestY + h);
        // The new segment replaces what it covers; a segment cut in two keeps its right part.
        size_t end = bestSegment;
        while (end < sky.size() && sky[end].x + sky[end].w <= bestX + w) ++end;
        std::vector<Segment> next(sky.begin(), sky.begin() + long(bestSegment));
        next.push_back({bestX, bestY + h, w});
        if (end < sky.size()) {
            Segment rest = sky[end];
            const int cut = bestX + w - rest.x;
            if (cut > 0) rest = {rest.x + cut, rest.y, rest.w - cut};
            next.push_back(rest);
            next.insert(next.end(), sky.begin() + long(end) + 1, sky.end());
        }
        sky.clear();
        for (const Segment& seg : next) {   // neighbours of one height become one segment
            if (!sky.empty() && sky.back().y == seg.y) sky.back().w += seg.w;
            else sky.push_back(seg);
        }
    }
    return used;
}

int roundUp(int v, int step) { return (v + step - 1) / step * step; }

}  // namespace

PackedAtlas packAtlas(const std::vector<AtlasFrame>& frames, int maxSide) {
    PackedAtlas out;
    std::vector<Trim> trims;
    for (const auto& f : frames) trims.push_back(trimOf(f.image));
    for (size_t i = 0; i < frames.size(); ++i) {
        const int largest = maxSide - kPadding;   // the texture less the frame's transparent border
        if (trims[i].w <= largest && trims[i].h <= largest) continue;
        out.error = "the frame " + frames[i].name + " is " + std::to_string(trims[i].w) + " x " + std::to_string(trims[i].h) +
                    " pixels (trimmed), larger than " + std::to_string(largest) + " x " + std::to_string(largest) +
                    ", the most a " + std::to_string(maxSide) + " x " + std::to_string(maxSide) +
                    " texture holds with a border";
        return out;
    }
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (trims[a].h != trims[b].h) return trims[a].h > trims[b].h;
        if (trims[a].w != trims[b].w) return trims[a].w > trims[b].w;
        return frames[a].name < frames[b].name;
    });
    // The smallest texture (by area, then squarer) that holds every frame: each power-of-two
    // width, with the height its shelves use rounded up to the next step.
    std::vector<std::pair<int, int>> places(frames.size()), best;
    long bestArea = -1;
    for (int width = 64; width <= maxSide; width *= 2) {
        const int used = skylinePack(order, trims, width, places);
        if (used < 0 || used > maxSide) continue;
        const int height = std::min(roundUp(std::max(used, 1), kAtlasHeightStep), maxSide);
        const long area = static_cast<long>(width) * height;
        if (bestArea < 0 || area < bestArea || (area == bestArea && std::abs(width - height) < std::abs(out.width - out.height))) {
            bestArea = area;
            best = places;
            out.width = width;
            out.height = height;
        }
    }
    if (bestArea < 0) {
        out.width = out.height = 0;
        out.error = "the frames (" + std::to_string(frames.size()) + ") do not fit together on a " + std::to_string(maxSide) +
                    " x " + std::to_string(maxSide) + " texture";
        return out;
    }
    out.texture = Surface(out.width, out.height);
    for (size_t i = 0; i < frames.size(); ++i) {
        const Trim& t = trims[i];
        AtlasPlace place{frames[i].name, PixelRect{best[i].first, best[i].second, t.w, t.h}, t.x, t.y,
                         frames[i].image.width(), frames[i].image.height()};
        for (int j = 0; j < t.h; ++j) {
            const uint32_t* src = frames[i].image.row(t.y + j) + t.x;
            uint32_t* dst = out.texture.row(place.frame.y + j) + place.frame.x;
            std::copy(src, src + t.w, dst);
        }
        out.frames.push_back(std::move(place));
    }
    out.texture.markDirty();
    std::sort(out.frames.begin(), out.frames.end(), [](const AtlasPlace& a, const AtlasPlace& b) { return a.name < b.name; });
    return out;
}

bool writeAtlas(const BuildContext& ctx, const std::string& plistPath, const std::vector<AtlasFrame>& frames) {
    const PackedAtlas atlas = packAtlas(frames);
    if (atlas.width == 0) {
        std::fprintf(stderr, "assetgen: drawing art: %s: %s\n", plistPath.c_str(), atlas.error.c_str());
        return false;
    }
    const fs::path plist = ctx.outDir / plistPath;
    const fs::path texture = fs::path(plist).replace_extension(".png");
    return writeFileIfChanged(texture, atlas.texture.png()) &&
           writeFileIfChanged(plist, atlasPlist(atlas.frames, texture.filename().string(), atlas.width, atlas.height));
}

}  // namespace assetgen::drawart
