#pragma once
// Cutting a picture's square into colouring regions.
//
// Inputs are two rasters of the same square: which colour shape covers each pixel (topmost shape,
// crisp edges) and how much the black outline covers it. The regions:
//   1. Pixels under the outline (coverage at or above the threshold) are set aside. The others
//      fall into the outline's closed areas (4-connected); areas touching the border are "outer".
//   2. A segment is a connected set of pixels in one closed area showing one paint (or no shape).
//      Touching shapes of the same paint inside one area are one segment; different paints or
//      different areas are different segments. All uncovered pixels of the outer areas together
//      are the background; uncovered pixels inside the outline keep their own segments, so every
//      closed area a child sees can be coloured on its own.
//   3. Slivers (nowhere wider than 2 × sliverRadius) and tiny segments (under minArea) join the
//      neighbour they share the longest border with inside their area (colour shapes that stop
//      short of the outline or overshoot it leave such slivers).
//   4. Each pixel under the outline goes to the nearest region, so colour reaches under the line.
// Afterwards regions can be merged on request (those the hit test cannot find) and down to the
// region limit (smallest first). A merged region joins the neighbour it shares the longest border
// with, preferring borders that no line separates.
// All sizes are pixels of the square. The result is deterministic.
#include "tools/assetgen/Raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen::pictures {

struct RegionSource {
    Grid<int32_t> shapes;                 // topmost colour shape per pixel, -1 where none
    std::vector<std::string> shapePaint;  // paint of each shape index
    Grid<uint8_t> lineAlpha;              // outline coverage per pixel, 0..255
};

struct RegionRules {
    int lineThreshold = 128;     // coverage from which a pixel lies under the outline
    double sliverRadius = 9.0;   // pixels; see step 3
    int minArea = 900;           // pixels; see step 3
    int maxRegions = 50;         // the background included
};

// A partition of the square: every pixel names exactly one region, 0 is the background, the
// others are numbered 1..count-1 by growing area (ties: first pixel in reading order).
struct RegionMap {
    Grid<int32_t> region;
    int count = 0;
};

struct RegionStats {
    int segments = 0;      // segments before any merge (background counted once)
    int slivers = 0;       // merged in step 3
    int requested = 0;     // merged through mergeRegions
    int overLimit = 0;     // merged to respect maxRegions
};

class RegionExtractor {
public:
    // `source` rasters must be non-empty and of equal size.
    RegionExtractor(const RegionSource& source, const RegionRules& rules);

    // Steps 1 to 4. Call once, before anything else.
    void run();

    // Merges each listed region (numbers of the current map()) into its best neighbour. The
    // background is never merged away (others may join it).
    void mergeRegions(const std::vector<int>& regions);

    // Merges the smallest regions until at most rules.maxRegions remain.
    void limitRegionCount();

    // The current partition, numbered as RegionMap says.
    RegionMap map() const;

    // False when no pixel is background (the colour layer covers the whole border).
    bool hasBackground() const { return background_ >= 0; }

    const RegionStats& stats() const { return stats_; }

private:
    int find(int s) const;
    void unite(int from, int into);
    void computeLabels();
    void mergeThinSegments();
    void assignLinePixels();
    // Picks the neighbour of `label` to merge into; -1 when it has none. `avoid` marks labels that
    // are themselves about to be merged.
    int bestNeighbour(int label, const std::vector<char>& avoid) const;
    void countContacts();
    // Merges the given labels, smallest first, each into its best neighbour; returns how many.
    int mergeLabels(std::vector<int> labels);
    // Root labels in map() order (index = region number).
    std::vector<int> numbering() const;

    RegionRules rules_;
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> line_;        // 1 where the outline covers the pixel
    std::vector<int32_t> segment_;     // segment per pixel; after run() every pixel has one
    std::vector<int32_t> paint_;       // paint id per pixel, -1 where no shape covers it
    mutable std::vector<int32_t> parent_;
    std::vector<int32_t> label_;       // find(segment_) per pixel, refreshed by computeLabels
    int background_ = -1;              // segment that holds the background, -1 when none
    bool linesAssigned_ = false;
    RegionStats stats_;

    // contacts_[label] = (neighbour label, direct count, across-line count), refreshed on demand.
    struct Contact { int other; int direct; int across; };
    std::vector<std::vector<Contact>> contacts_;
};

}  // namespace assetgen::pictures
