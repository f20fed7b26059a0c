#pragma once
// Cutting a picture's square into colouring regions.
//
// Inputs are two rasters of the same square: which colour shape covers each pixel (topmost shape,
// crisp edges) and how much the black outline covers it. A child sees only the outline, so every
// edge between two regions must lie under a line: the tool either finds one there or draws one.
//   1. Pixels under the outline (coverage at or above the threshold) are set aside. The others
//      fall into closed areas. Gaps in the lines up to 2 × gapRadius wide are closed: the areas
//      are first found with the lines thickened by gapRadius, then grown back to the lines; where
//      two grown areas of at least gapMinArea each meet in a gap, the tool draws a line there.
//      Smaller pockets join the area they share the longest gap with. Areas touching the border
//      are "outer".
//      Then wider openings between two strokes: an open end of one stroke (one that touches no
//      other stroke, of a stroke at least 2 × joinReach long: shorter ones are details) is joined to the nearest point of another stroke within joinReach, by a
//      straight line that turns at most joinMaxTurn off the way the stroke runs at its end and
//      crosses no other line, where that line cuts a closed area (not an outer one) into two
//      parts of at least gapMinArea each (an ear and a face the art leaves open to each other).
//      A join that would only cut off a small pocket, or that runs back to its own stroke, is
//      not drawn. Shortest joins first; the gap rule then runs again with the joins as lines.
//   2. A segment is a connected set of pixels in one closed area showing one paint (or no shape).
//      Touching shapes of the same paint inside one area are one segment; different paints or
//      different areas are different segments. All uncovered pixels of the outer areas together
//      are the background; uncovered pixels inside the outline keep their own segments, so every
//      closed area a child sees can be coloured on its own.
//   3. Slivers (nowhere wider than 2 × sliverRadius) and tiny segments (under minArea) join the
//      neighbour they share the longest border with inside their area (colour shapes that stop
//      short of the outline or overshoot it leave such slivers).
//   4. Colour edges inside one closed area: two segments whose paints look alike (colour
//      difference under minContrast) join, unless one is the background (a shape's edge against
//      the background is the figure's edge), and so does a segment under colourMinArea or nowhere
//      wider than 2 × colourMinRadius (it joins the neighbour it shares the longest edge with).
//      The edges left are large, clear colour edges (a belly patch, a disc whose line stops
//      short): the tool draws a line along each.
//   5. The drawn lines (drawnLineWidth wide, round ends, antialiased) count as outline from here
//      on; drawnLines() gives them to add to the outline image. Where the lines cut a region
//      (the background included) into parts, each part of at least minArea besides the largest
//      becomes a region of its own.
//   6. Each pixel under the outline goes to the nearest region, so colour reaches under the line.
// Afterwards regions can be merged on request (those the hit test cannot find) and down to the
// region limit (smallest first). A merged region joins the neighbour it shares the longest border
// with, preferring borders that no line separates and never joining the background while another
// neighbour is there (the line around the figure is its main contour; a line between a small
// area and the area around it is a detail).
// All sizes are pixels of the square. The result is deterministic.
#include "tools/assetgen/Raster.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen::pictures {

// An open end of one of the outline's strokes, in pixels: where it stops and the unit direction
// out of the stroke there.
struct StrokeEnd {
    int stroke = 0;  // as in RegionSource::strokes
    double x = 0, y = 0, dx = 0, dy = 0;
};

struct RegionSource {
    Grid<int32_t> shapes;                 // topmost colour shape per pixel, -1 where none
    std::vector<std::string> shapePaint;  // paint of each shape index
    Grid<uint8_t> lineAlpha;              // outline coverage per pixel, 0..255
    // Optional (both empty: no stroke is joined): the stroke that draws each line pixel (-1 where
    // none, the topmost where strokes overlap) and the strokes' open ends.
    Grid<int32_t> strokes;
    std::vector<StrokeEnd> strokeEnds;
};

struct RegionRules {
    int lineThreshold = 128;     // coverage from which a pixel lies under the outline
    double sliverRadius = 9.0;   // pixels; see step 3
    int minArea = 900;           // pixels; see step 3
    int maxRegions = 50;         // the background included
    double gapRadius = 20.0;     // pixels; see step 1
    double joinReach = 97.5;     // pixels; see step 1 (6.5 of OpenMoji's 72 units at 1080 pixels)
    double joinMaxTurn = 50.0;   // degrees between a stroke's end direction and its join; step 1
    int gapMinArea = 8000;       // pixels; see step 1
    double minContrast = 20.0;   // CIE76 colour difference; see step 4
    int colourMinArea = 6000;    // pixels; see step 4
    double colourMinRadius = 20.0;  // pixels; see step 4
    double drawnLineWidth = 30.0;   // pixels; OpenMoji's 2-unit lines at 1080 pixels a side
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
    int gapsClosed = 0;    // pairs of areas kept apart by a drawn closing (step 1)
    int endsJoined = 0;    // stroke ends joined to another stroke (step 1)
    int colourJoined = 0;  // segments joined across a colour edge (step 4)
    int colourDrawn = 0;   // pairs of segments kept apart by a line drawn on their edge (step 4)
    int cut = 0;           // parts cut off a region by the lines, made regions of their own (step 5)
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

    // The lines the tool drew (steps 1 and 4), coverage 0..255 per pixel, for the outline image.
    const Grid<uint8_t>& drawnLines() const { return drawn_; }

private:
    int find(int s) const;
    void unite(int from, int into);
    void computeLabels();
    void closeGaps(std::vector<int32_t>& area, std::vector<uint8_t>& toDraw);
    // Marks the centre lines of the joins it accepts in `toDraw` and makes their pixels outline;
    // returns how many.
    int joinStrokeEnds(std::vector<int32_t>& area, std::vector<uint8_t>& toDraw);
    struct JoinCandidate {
        double length;  // pixels from the end to the target
        int end;        // index into strokeEnds_
        int target;     // the nearest pixel of the other stroke
        int stroke;     // that stroke
    };
    // From each open end, the nearest pixel of every other stroke the rules allow; shortest first.
    std::vector<JoinCandidate> joinCandidates() const;
    // Draws the join when it parts an inner area into two large parts (those parts get area ids
    // from nextArea on); true when it did. `part` is scratch, all -1, and left so.
    bool tryJoin(const JoinCandidate& c, const std::vector<char>& outer, std::vector<int32_t>& area,
                 std::vector<uint8_t>& toDraw, int32_t& nextArea, std::vector<int32_t>& part);
    std::vector<char> outerAreas(const std::vector<int32_t>& area) const;
    // Chamfer distance (3 per pixel) from each pixel to the edge of its label; the largest per label.
    std::vector<int32_t> labelThickness();
    void mergeThinSegments();
    void settleColourEdges(std::vector<uint8_t>& toDraw);
    void drawLines(const std::vector<uint8_t>& toDraw);
    void splitCutGroups();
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
    std::vector<int32_t> strokes_;     // stroke per line pixel (-1 none); empty when not given
    std::vector<StrokeEnd> strokeEnds_;
    std::vector<int32_t> segment_;     // segment per pixel; after run() every pixel has one
    std::vector<int32_t> paint_;       // paint id per pixel, -1 where no shape covers it
    std::vector<int32_t> area_;        // closed area per pixel (step 1), -1 under the outline
    std::vector<std::array<double, 3>> paintLab_;  // CIE Lab of each paint id; no shape is white
    std::vector<int32_t> segmentPaint_;  // per segment, its paint; per root, its largest part's
    std::vector<int32_t> groupArea_;     // per root segment, the pixels of its group
    Grid<uint8_t> drawn_;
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
