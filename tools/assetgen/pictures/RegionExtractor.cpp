/*
 * Turns a drawing into numbered regions to colour, starting from per-pixel maps of shapes, line
 * alpha and strokes. run() closes the outline into areas, cuts the areas by paint into segments,
 * merges segments that are too thin, too small or too alike, draws lines along the edges that
 * remain, and at the end gives the pixels under the lines to the nearest region. Merging is a
 * union-find over segment ids: segment_ holds raw ids, find() gives the group's root, and label_
 * is a snapshot of those roots that goes stale with each unite(). mergeRegions(),
 * limitRegionCount() and map() work on what run() leaves behind, so run() comes first.
 */
#include "tools/assetgen/pictures/RegionExtractor.h"

#include "tools/assetgen/pictures/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numeric>
#include <tuple>
#include <unordered_map>

namespace assetgen::pictures {

namespace {

// Half the maximum, so that adding a step weight of 3 or 4 to a pixel not yet reached cannot
// overflow.
constexpr int32_t kFar = std::numeric_limits<int32_t>::max() / 2;
constexpr double kPi = 3.14159265358979323846;

// Flood fill over 4-connected pixels for which `same(from, to)` holds; writes `id` into `out`.
template <class Same>
int32_t floodFill(int width, int height, int start, int32_t id, std::vector<int32_t>& out,
                  std::vector<int>& stack, Same&& same) {
    // A negative value in `out` means not visited, so the caller fills it with -1 beforehand. The
    // start pixel is taken without asking `same`. Returns the number of pixels filled.
    int32_t area = 0;
    stack.clear();
    stack.push_back(start);
    out[start] = id;
    while (!stack.empty()) {
        const int p = stack.back();
        stack.pop_back();
        ++area;
        const int x = p % width;
        const int y = p / width;
        // The tests on x keep the fill from running off one row's end into the next row, which is
        // adjacent in memory.
        const int next[4] = {x > 0 ? p - 1 : -1, x + 1 < width ? p + 1 : -1, y > 0 ? p - width : -1,
                             y + 1 < height ? p + width : -1};
        for (int q : next) {
            if (q >= 0 && out[q] < 0 && same(p, q)) {
                // Marked when pushed rather than when popped, so a pixel enters the stack once and
                // is counted once in the area.
                out[q] = id;
                stack.push_back(q);
            }
        }
    }
    return area;
}

// CIE Lab (D65) of an SVG paint: "#rgb", "#rrggbb" or a few names. Other paints get a colour far
// from every real one (and from each other), so they always count as clearly different.
std::array<double, 3> labOfPaint(const std::string& paint, int id) {
    // A red value still at -1 after the branches below means that the paint was not recognised.
    int rgb[3] = {-1, -1, -1};
    if (paint == "white") {
        rgb[0] = rgb[1] = rgb[2] = 255;
    } else if (paint == "black") {
        rgb[0] = rgb[1] = rgb[2] = 0;
    } else if (paint.size() == 4 && paint[0] == '#') {
        // Each short digit is doubled: "#f80" reads as ff, 88, 00, that is 255, 136, 0.
        for (int c = 0; c < 3; ++c) rgb[c] = static_cast<int>(std::strtol(std::string(2, paint[1 + c]).c_str(), nullptr, 16));
    } else if (paint.size() == 7 && paint[0] == '#') {
        for (int c = 0; c < 3; ++c) rgb[c] = static_cast<int>(std::strtol(paint.substr(1 + 2 * c, 2).c_str(), nullptr, 16));
    }
    // Real lightness runs from 0 to 100, so id 0 at 1000 and id 1 at 2000 are far from real
    // colours and 1000 apart from each other.
    if (rgb[0] < 0) return {1000.0 * (id + 1), 0.0, 0.0};
    double lin[3];
    for (int c = 0; c < 3; ++c) {
        const double v = rgb[c] / 255.0;
        // Undoes the sRGB transfer curve, because the matrix below expects linear light.
        lin[c] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    // X and Z are divided by the D65 white point, so white comes out near (1, 1, 1) and therefore
    // at lightness 100 with no tint.
    const double xyz[3] = {(0.4124 * lin[0] + 0.3576 * lin[1] + 0.1805 * lin[2]) / 0.95047,
                           0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2],
                           (0.0193 * lin[0] + 0.1192 * lin[1] + 0.9505 * lin[2]) / 1.08883};
    double f[3];
    for (int c = 0; c < 3; ++c) f[c] = xyz[c] > 0.008856 ? std::cbrt(xyz[c]) : 7.787 * xyz[c] + 16.0 / 116.0;
    return {116.0 * f[1] - 16.0, 500.0 * (f[0] - f[1]), 200.0 * (f[1] - f[2])};
}

// Straight-line distance in Lab: black to white is 100, and two greys differ by their lightness
// alone.
double colourDifference(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

// lineAlpha must have at least as many cells as shapes, since both are read with the same pixel
// index.
RegionExtractor::RegionExtractor(const RegionSource& source, const RegionRules& rules)
    : rules_(rules), width_(source.shapes.width), height_(source.shapes.height) {
    const size_t n = source.shapes.cells.size();
    line_.resize(n);
    paint_.resize(n);
    // Shapes of equal paint share one paint id.
    std::map<std::string, int> paintIds;
    std::vector<int> paintOfShape(source.shapePaint.size());
    for (size_t i = 0; i < source.shapePaint.size(); ++i) {
        // The size is read before the insertion, so a new paint gets the next free id and
        // paintLab_ stays parallel to the ids. Paints red, blue, red give 0, 1, 0.
        const auto [it, added] = paintIds.emplace(source.shapePaint[i], static_cast<int>(paintIds.size()));
        if (added) paintLab_.push_back(labOfPaint(source.shapePaint[i], it->second));
        paintOfShape[i] = it->second;
    }
    // Pixels without a shape are thus compared as white paper when paints are checked for
    // likeness.
    paintLab_.push_back(labOfPaint("white", 0));  // the last entry stands for "no shape"
    // A stroke map of another size is ignored. strokes_ then stays empty and joinStrokeEnds() does
    // nothing.
    if (source.strokes.cells.size() == n) {
        strokes_ = source.strokes.cells;
        strokeEnds_ = source.strokeEnds;
    }
    for (size_t p = 0; p < n; ++p) {
        line_[p] = source.lineAlpha.cells[p] >= rules_.lineThreshold ? 1 : 0;
        // A shape number without a paint entry counts as no shape, the same as a negative one.
        const int32_t s = source.shapes.cells[p];
        paint_[p] = (s >= 0 && static_cast<size_t>(s) < paintOfShape.size()) ? paintOfShape[s] : -1;
    }
}

// Two passes: the first finds the root, the second hangs each visited id directly below it. That
// writes to parent_ although the method is const, but it changes no answer, only the length of
// later walks.
int RegionExtractor::find(int s) const {
    int root = s;
    while (parent_[root] != root) root = parent_[root];
    while (parent_[s] != root) {
        const int next = parent_[s];
        parent_[s] = root;
        s = next;
    }
    return root;
}

// The root of `into` survives whatever the sizes, so callers decide the direction. label_ is not
// touched and has to be recomputed before it is read as current roots.
void RegionExtractor::unite(int from, int into) {
    const int a = find(from);
    const int b = find(into);
    if (a == b) return;
    parent_[a] = b;
    // The larger group's paint wins, and this must be compared before the areas are added. 50 red
    // pixels joined into 30 blue ones give a group of 80 under the blue root, painted red.
    if (groupArea_[a] > groupArea_[b]) segmentPaint_[b] = segmentPaint_[a];
    groupArea_[b] += groupArea_[a];
    // Keeps background_ a root, which the comparisons of roots with background_ elsewhere depend
    // on.
    if (a == background_) background_ = b;
}

// Pixels without a segment, such as those under lines, get -1.
void RegionExtractor::computeLabels() {
    label_.resize(segment_.size());
    for (size_t p = 0; p < segment_.size(); ++p) label_[p] = segment_[p] >= 0 ? find(segment_[p]) : -1;
}

// Gives every pixel free of lines an area id in `area` and sets line pixels to -1. The ids are
// roots of merged seeds, so they have holes in their numbering. Marks are only added to `toDraw`,
// never cleared, so marks already there survive.
void RegionExtractor::closeGaps(std::vector<int32_t>& area, std::vector<uint8_t>& toDraw) {
    const int n = width_ * height_;
    std::vector<int> stack;
    // Cores: what stays free of the lines once they are thickened by gapRadius.
    Grid<uint8_t> lineMask(width_, height_, 0);
    lineMask.cells.assign(line_.begin(), line_.end());
    const Grid<float> lineDistance = squaredDistanceToMarked(lineMask);
    // Compared with squared distances. With gapRadius 4, a straight opening 8 pixels wide is shut,
    // as its middle pixels lie 4 from a line (16 <= 16), while one 9 pixels wide stays open (25 >
    // 16).
    const float reach = static_cast<float>(rules_.gapRadius * rules_.gapRadius);
    std::vector<int32_t> seed(n, -1);
    int seeds = 0;
    for (int p = 0; p < n; ++p) {
        if (line_[p] || seed[p] >= 0 || lineDistance.cells[p] <= reach) continue;
        floodFill(width_, height_, p, seeds++, seed, stack, [&](int, int q) { return lineDistance.cells[q] > reach; });
    }
    // Grow the cores back over the free pixels, nearest core first (breadth first, reading order).
    std::vector<int> queue;
    queue.reserve(n);
    for (int p = 0; p < n; ++p) {
        if (seed[p] >= 0) queue.push_back(p);
    }
    // An index is used because the queue grows while it is read. All cores start in it together,
    // so they advance at the same pace, and a pixel in reach of two goes to the one that gets
    // there first.
    for (size_t head = 0; head < queue.size(); ++head) {
        const int p = queue[head];
        const int x = p % width_;
        const int y = p / width_;
        const int next[4] = {x > 0 ? p - 1 : -1, x + 1 < width_ ? p + 1 : -1, y > 0 ? p - width_ : -1,
                             y + 1 < height_ ? p + width_ : -1};
        for (int q : next) {
            // Growth steps only over free pixels, so a core cannot pass through a line, only
            // through an opening in it.
            if (q >= 0 && !line_[q] && seed[q] < 0) {
                seed[q] = seed[p];
                queue.push_back(q);
            }
        }
    }
    // Closed areas too narrow to hold a core are areas of their own.
    for (int p = 0; p < n; ++p) {
        // After this loop no free pixel is without a seed; later steps index by area on the
        // strength of that.
        if (line_[p] || seed[p] >= 0) continue;
        floodFill(width_, height_, p, seeds++, seed, stack, [&](int, int q) { return !line_[q]; });
    }

    // Where two grown cores meet, the lines leave a gap between them.
    std::vector<int32_t> seedArea(seeds, 0);
    for (int p = 0; p < n; ++p) {
        if (seed[p] >= 0) ++seedArea[seed[p]];
    }
    std::vector<int32_t> root(seeds);
    std::iota(root.begin(), root.end(), 0);
    // A small union-find over the seeds, separate from parent_, which does not exist yet at this
    // point.
    const auto rootOf = [&](int s) {
        while (root[s] != s) s = root[s] = root[root[s]];
        return s;
    };
    // Measures the border between each two groups. Looking only right and down counts a pixel pair
    // once.
    const auto meetings = [&] {
        std::map<std::pair<int, int>, int> out;  // (smaller root, larger root) -> pixel pairs
        for (int p = 0; p < n; ++p) {
            if (seed[p] < 0) continue;
            const int x = p % width_;
            for (int q : {x + 1 < width_ ? p + 1 : -1, p + width_ < n ? p + width_ : -1}) {
                if (q < 0 || seed[q] < 0) continue;
                const int a = rootOf(seed[p]), b = rootOf(seed[q]);
                if (a != b) ++out[{std::min(a, b), std::max(a, b)}];
            }
        }
        return out;
    };
    // Pockets too small to colour on their own join the area they share the longest gap with,
    // smallest first.
    {
        // Nothing is merged yet, so the pairs are plain seed ids here; the loop below maps them to
        // the current roots.
        const auto met = meetings();
        std::vector<std::vector<std::pair<int, int>>> neighbours(seeds);  // (other, length)
        for (const auto& [pair, length] : met) {
            neighbours[pair.first].push_back({pair.second, length});
            neighbours[pair.second].push_back({pair.first, length});
        }
        std::vector<int> order(seeds);
        std::iota(order.begin(), order.end(), 0);
        // Stable, so seeds of equal area keep their order and the result is the same on each run.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return seedArea[a] < seedArea[b]; });
        std::vector<int32_t> groupArea = seedArea;
        for (int s : order) {
            // The area tested is that of the whole group: a pocket that has already gained enough
            // from others is left alone.
            if (groupArea[rootOf(s)] >= rules_.gapMinArea || neighbours[s].empty()) continue;
            std::map<int, int> byRoot;
            for (const auto& [other, length] : neighbours[s]) byRoot[rootOf(other)] += length;
            // Without this a group could choose itself, and linking a root to itself would still
            // double its area.
            byRoot.erase(rootOf(s));
            int best = -1, bestLength = 0;
            for (const auto& [other, length] : byRoot) {
                // Strictly longer, so of two equally long borders the lower root wins.
                if (length > bestLength) {
                    best = other;
                    bestLength = length;
                }
            }
            if (best < 0) continue;
            const int from = rootOf(s);
            root[from] = best;
            groupArea[best] += groupArea[from];
        }
    }
    // The gaps left lie between areas a child sees as separate: the tool draws their closing.
    stats_.gapsClosed = static_cast<int>(meetings().size());
    area.assign(n, -1);
    for (int p = 0; p < n; ++p) {
        if (seed[p] >= 0) area[p] = rootOf(seed[p]);
    }
    for (int p = 0; p < n; ++p) {
        if (area[p] < 0) continue;
        const int x = p % width_;
        for (int q : {x + 1 < width_ ? p + 1 : -1, p + width_ < n ? p + width_ : -1}) {
            // Both sides of the border are marked, which drawLines() needs to place the line in
            // the middle.
            if (q >= 0 && area[q] >= 0 && area[q] != area[p]) toDraw[p] = toDraw[q] = 1;
        }
    }
}

// An area is outer as soon as one of its pixels lies on the picture's border.
std::vector<char> RegionExtractor::outerAreas(const std::vector<int32_t>& area) const {
    std::vector<char> outer(area.size(), 0);  // indexed by area id (ids are below the pixel count)
    for (int x = 0; x < width_; ++x) {
        for (int y : {0, height_ - 1}) {
            const int32_t a = area[y * width_ + x];
            if (a >= 0) outer[a] = 1;
        }
    }
    for (int y = 0; y < height_; ++y) {
        for (int x : {0, width_ - 1}) {
            const int32_t a = area[y * width_ + x];
            if (a >= 0) outer[a] = 1;
        }
    }
    return outer;
}

// Lists possible joins from each open stroke end to the nearest pixel of each other stroke in
// reach. Nothing is changed here; tryJoin() decides whether a join is worth making.
std::vector<RegionExtractor::JoinCandidate> RegionExtractor::joinCandidates() const {
    const int n = width_ * height_;
    std::vector<JoinCandidate> candidates;
    const double reach = rules_.joinReach;
    // A stroke's length, about: its pixels over the line width.
    std::map<int, long> strokePixels;
    for (int p = 0; p < n; ++p) {
        if (strokes_[p] >= 0 && line_[p]) ++strokePixels[strokes_[p]];
    }
    for (size_t e = 0; e < strokeEnds_.size(); ++e) {
        const StrokeEnd& end = strokeEnds_[e];
        // Converting such a value to an integer pixel position below would be undefined.
        if (!std::isfinite(end.x) || !std::isfinite(end.y)) continue;
        // A short stroke is a detail mark (an f-hole, a key, a fold): its ends stay open.
        if (strokePixels[end.stroke] < 2.0 * reach * rules_.drawnLineWidth) continue;
        std::map<int, std::pair<double, int>> nearest;  // stroke -> (distance, pixel)
        // The search box is clipped to the picture; for an end well outside it the box is empty
        // and gives no candidate.
        const int x0 = std::max(0, static_cast<int>(std::floor(end.x - reach)));
        const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(end.x + reach)));
        const int y0 = std::max(0, static_cast<int>(std::floor(end.y - reach)));
        const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(end.y + reach)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const int p = y * width_ + x;
                const int t = strokes_[p];
                // Pixels of the end's own stroke lie right beside it and would otherwise always be
                // the nearest.
                if (t < 0 || t == end.stroke || !line_[p]) continue;
                // Stroke ends are continuous coordinates, so the distance is taken to the pixel's
                // centre, half a pixel in.
                const double d = std::hypot(x + 0.5 - end.x, y + 0.5 - end.y);
                if (d > reach) continue;
                auto [it, added] = nearest.emplace(t, std::pair(d, p));
                if (!added && d < it->second.first) it->second = {d, p};
            }
        }
        // An end that touches another stroke is no open end (a door's middle line meeting its arch).
        double free = reach;
        for (const auto& [t, near] : nearest) free = std::min(free, near.first);
        // With a drawnLineWidth of 6 the limit is 3 + 3 = 6, so an end with another stroke 5
        // pixels away counts as touching it.
        if (free < rules_.drawnLineWidth / 2.0 + 3.0) continue;
        for (const auto& [t, near] : nearest) {
            // The join goes on the way the stroke runs, as a hand finishing the line would; one
            // that turns off sideways (a stripe's end to the next stripe) closes nothing drawn.
            const int column = near.second % width_, row = near.second / width_;
            const double tx = column + 0.5 - end.x, ty = row + 0.5 - end.y;
            // Compares the angle through the dot product, with (dx, dy) taken as a unit vector. At
            // a joinMaxTurn of 60 the cosine is 0.5: for a target at (10, 0), a stroke running (1,
            // 0) gives 10 against 5 and passes, one running (0, 1) gives 0 and is dropped.
            if (tx * end.dx + ty * end.dy < std::cos(rules_.joinMaxTurn * kPi / 180.0) * std::hypot(tx, ty)) continue;
            candidates.push_back({near.first, static_cast<int>(e), near.second, t});
        }
    }
    // Shortest first, because a join that is made changes the lines and areas against which later
    // ones are tested. End and stroke settle ties, so the order is fixed.
    std::sort(candidates.begin(), candidates.end(), [](const JoinCandidate& a, const JoinCandidate& b) {
        return std::tie(a.length, a.end, a.stroke) < std::tie(b.length, b.end, b.stroke);
    });
    return candidates;
}

// Makes the join only if it cuts some area into at least two parts of gapMinArea pixels or more;
// otherwise line_, area and toDraw stay as they were. `part` must be all -1 on entry and is so
// again on return, which lets the caller reuse it.
bool RegionExtractor::tryJoin(const JoinCandidate& c, const std::vector<char>& outer, std::vector<int32_t>& area,
                              std::vector<uint8_t>& toDraw, int32_t& nextArea, std::vector<int32_t>& part) {
    const int n = width_ * height_;
    const double half = rules_.drawnLineWidth / 2.0;
    std::vector<int> stack;
    const StrokeEnd& end = strokeEnds_[c.end];
    const int column = c.target % width_, row = c.target / width_;
    const double tx = column + 0.5, ty = row + 0.5;
    // The join leaves the lines at its end, crosses free pixels, and meets the lines once.
    const int steps = std::max(1, static_cast<int>(std::ceil(c.length)));
    std::vector<int> centre;
    int phase = 0;  // 0 on the lines at the end, 1 across free pixels, 2 on the lines at the target
    bool crosses = false;
    for (int i = 0; i <= steps; ++i) {
        const double f = static_cast<double>(i) / steps;
        const int x = std::clamp(static_cast<int>(std::floor(end.x + (tx - end.x) * f)), 0, width_ - 1);
        const int y = std::clamp(static_cast<int>(std::floor(end.y + (ty - end.y) * f)), 0, height_ - 1);
        const int p = y * width_ + x;
        if (centre.empty() || centre.back() != p) centre.push_back(p);
        if (!line_[p]) {
            // A free pixel after the lines were met again means that the path runs through another
            // line on its way to the target.
            if (phase == 2) crosses = true;
            phase = std::max(phase, 1);
        } else if (phase == 1) {
            phase = 2;
        }
    }
    // Phase 0 at the end means that the path stayed on lines throughout, so there is no opening to
    // close.
    if (crosses || phase == 0) return false;
    // The join's pixels (as wide as a drawn line, a little inside its antialiased sides).
    const double inner = std::max(0.5, half - 1.5);
    const int bx0 = std::max(0, static_cast<int>(std::floor(std::min(end.x, tx) - half)));
    const int bx1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(end.x, tx) + half)));
    const int by0 = std::max(0, static_cast<int>(std::floor(std::min(end.y, ty) - half)));
    const int by1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max(end.y, ty) + half)));
    const double vx = tx - end.x, vy = ty - end.y, vv = vx * vx + vy * vy;
    std::vector<int> mask;
    bool inOuter = false;
    std::vector<int32_t> touched;
    for (int y = by0; y <= by1; ++y) {
        for (int x = bx0; x <= bx1; ++x) {
            const double px = x + 0.5 - end.x, py = y + 0.5 - end.y;
            const double f = vv > 0 ? std::clamp((px * vx + py * vy) / vv, 0.0, 1.0) : 0.0;
            // Distance to the segment from end to target; clamping f rounds off both ends. For a
            // line width of 6, `inner` is 3 - 1.5 = 1.5 pixels to either side.
            if (std::hypot(px - f * vx, py - f * vy) > inner) continue;
            const int p = y * width_ + x;
            // Pixels already under a line need no covering and belong to no area.
            if (area[p] < 0) continue;
            mask.push_back(p);
            // An id past the end of `outer` has no flag and is treated as outer, which also keeps
            // the lookup in range.
            inOuter = inOuter || static_cast<size_t>(area[p]) >= outer.size() || outer[area[p]];
            if (std::find(touched.begin(), touched.end(), area[p]) == touched.end()) touched.push_back(area[p]);
        }
    }
    // One outer area under the join is enough to reject it, so areas that reach the border are not
    // split here.
    if (mask.empty() || inOuter) return false;
    // The parts each touched area falls into without the join's pixels.
    for (int p : mask) part[p] = -2;
    std::vector<std::pair<int32_t, int>> parts;  // (area, pixels) per part
    // A part that the join cuts off must touch it, so filling from the neighbours of its pixels
    // finds the parts without a scan of the whole picture.
    for (int p : mask) {
        const int x = p % width_, y = p / width_;
        for (int q : {x > 0 ? p - 1 : -1, x + 1 < width_ ? p + 1 : -1, y > 0 ? p - width_ : -1, y + 1 < height_ ? p + width_ : -1}) {
            if (q < 0 || area[q] != area[p] || part[q] != -1) continue;
            const int32_t id = static_cast<int32_t>(parts.size());
            // floodFill takes any negative value as unvisited, so the -2 of the join's own pixels
            // has to be refused here, or the fill would leak across the join.
            const int32_t size = floodFill(width_, height_, q, id, part, stack, [&](int a, int b) {
                return area[b] == area[a] && part[b] != -2;
            });
            parts.emplace_back(area[p], size);
        }
    }
    bool separates = false;
    for (int32_t a : touched) {
        int large = 0;
        // With a gapMinArea of 400, parts of 900 and 500 pixels count as a separation, but 900 and
        // 120 do not.
        for (const auto& [pa, size] : parts) large += pa == a && size >= rules_.gapMinArea;
        separates = separates || large >= 2;
    }
    if (separates) {
        // Takes effect at once, so later candidates meet this join as a line.
        for (int p : mask) {
            line_[p] = 1;
            area[p] = -1;
        }
        // Only the centre path is marked, because drawLines() gives marks their width.
        for (int p : centre) toDraw[p] = 1;
        // Every part but the largest of its area becomes an area of its own.
        std::vector<int32_t> newArea(parts.size(), -1);
        for (size_t i = 0; i < parts.size(); ++i) {
            for (size_t j = 0; j < parts.size(); ++j) {
                // A part loses to a larger one of its area, or to an equal one with a lower index.
                // For sizes 500, 900, 500 the middle part keeps the old id and the other two get
                // new ones.
                if (j != i && parts[j].first == parts[i].first &&
                    (parts[j].second > parts[i].second || (parts[j].second == parts[i].second && j < i))) {
                    newArea[i] = nextArea++;
                    break;
                }
            }
        }
        for (int p = 0; p < n; ++p) {
            if (part[p] >= 0 && newArea[part[p]] >= 0) area[p] = newArea[part[p]];
        }
    }
    // Clear the scratch labels.
    for (int p = 0; p < n; ++p) {
        if (part[p] != -1) part[p] = -1;
    }
    return separates;
}

// Returns how many joins were made. The outer flags are computed once and stay right, since only
// areas that are not outer get split.
int RegionExtractor::joinStrokeEnds(std::vector<int32_t>& area, std::vector<uint8_t>& toDraw) {
    if (strokes_.empty() || strokeEnds_.empty()) return 0;
    const std::vector<char> outer = outerAreas(area);
    int32_t nextArea = 0;
    // New ids start above the highest in use, so a split-off part cannot take the id of an
    // existing area.
    for (int32_t a : area) nextArea = std::max(nextArea, a + 1);
    std::vector<int32_t> part(area.size(), -1);  // scratch for tryJoin
    int joined = 0;
    for (const JoinCandidate& c : joinCandidates()) joined += tryJoin(c, outer, area, toDraw, nextArea, part) ? 1 : 0;
    return joined;
}

// Meant to be called once per object: segmentPaint_ is appended to and background_ is carried on,
// neither being reset. The steps depend on their order, as each reads the labels, lines or marks
// left by the one before.
void RegionExtractor::run() {
    const int n = width_ * height_;
    std::vector<int> stack;
    std::vector<uint8_t> toDraw(n, 0);

    // Closed areas of the outline, small gaps closed, wider openings between strokes joined;
    // those touching the border are outer.
    std::vector<int32_t>& area = area_;
    {
        // These marks count only if no join is made. After a join the areas are worked out again
        // from the new lines, and the gaps still open are marked beside the joins' centres.
        std::vector<uint8_t> gapsOnly(n, 0);
        closeGaps(area, gapsOnly);
        stats_.endsJoined = joinStrokeEnds(area, toDraw);
        if (stats_.endsJoined > 0) {
            closeGaps(area, toDraw);
        } else {
            toDraw = std::move(gapsOnly);
        }
    }
    const std::vector<char> outer = outerAreas(area);

    // Segments: one area, one paint.
    segment_.assign(n, -1);
    std::vector<int32_t> segmentArea;
    std::vector<char> segmentIsBackground;
    const int32_t noShape = static_cast<int32_t>(paintLab_.size()) - 1;
    for (int p = 0; p < n; ++p) {
        if (line_[p] || segment_[p] >= 0) continue;
        const int32_t id = static_cast<int32_t>(segmentArea.size());
        segmentArea.push_back(floodFill(width_, height_, p, id, segment_, stack, [&](int a, int b) {
            return !line_[b] && area[b] == area[a] && paint_[b] == paint_[a];
        }));
        // Both conditions are needed: a painted shape that runs off the picture's edge is still a
        // region to colour, and an unpainted area enclosed by lines is one too.
        segmentIsBackground.push_back(outer[area[p]] && paint_[p] < 0);
        segmentPaint_.push_back(paint_[p] >= 0 ? paint_[p] : noShape);
    }
    groupArea_ = segmentArea;
    parent_.resize(segmentArea.size());
    std::iota(parent_.begin(), parent_.end(), 0);
    // Background segments are united even where they do not touch, so they act as one label in the
    // merges that follow.
    for (size_t s = 0; s < segmentArea.size(); ++s) {
        if (!segmentIsBackground[s]) continue;
        if (background_ < 0) {
            background_ = static_cast<int>(s);
        } else {
            unite(static_cast<int>(s), background_);
        }
    }
    int roots = 0;
    for (size_t s = 0; s < parent_.size(); ++s) roots += find(static_cast<int>(s)) == static_cast<int>(s);
    stats_.segments = roots;

    // Slivers go first so that they neither take part in the colour comparison nor earn a line.
    // Line pixels are handed out last, because the steps before them rely on segment_ being -1
    // under the lines.
    mergeThinSegments();
    settleColourEdges(toDraw);
    drawLines(toDraw);
    splitCutGroups();
    assignLinePixels();
}

// Returns, per root, the greatest distance from inside a segment to its edge, in units of 3 per
// pixel. A long strip 5 pixels wide reads 3, 6, 9, 6, 3 across and gives 9. Ids that are not roots
// stay at 0. label_ is refreshed on the way.
std::vector<int32_t> RegionExtractor::labelThickness() {
    const int n = width_ * height_;
    std::vector<int32_t> dist(n);
    computeLabels();
    // Chamfer (3-4) distance from each pixel to the edge of its own segment.
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const int p = y * width_ + x;
            if (label_[p] < 0) {
                dist[p] = 0;
                continue;
            }
            // The border tests come first and stop the evaluation, so the neighbour lookups stay
            // inside the picture.
            const bool edge = x == 0 || y == 0 || x + 1 == width_ || y + 1 == height_ ||
                              label_[p - 1] != label_[p] || label_[p + 1] != label_[p] ||
                              label_[p - width_] != label_[p] || label_[p + width_] != label_[p];
            dist[p] = edge ? 3 : kFar;
        }
    }
    auto relax = [&](int p, int q, int w) {
        // Distances pass only between pixels of one label, so a wide neighbour cannot make a
        // sliver look thick.
        if (label_[q] == label_[p] && dist[q] + w < dist[p]) dist[p] = dist[q] + w;
    };
    // Carries distances down and to the right; the pass after it carries them back up and to the
    // left. Border pixels are skipped, as they already hold their final 3.
    for (int y = 1; y + 1 < height_; ++y) {
        for (int x = 1; x + 1 < width_; ++x) {
            const int p = y * width_ + x;
            if (label_[p] < 0) continue;
            relax(p, p - 1, 3);
            relax(p, p - width_ - 1, 4);
            relax(p, p - width_, 3);
            relax(p, p - width_ + 1, 4);
        }
    }
    for (int y = height_ - 2; y >= 1; --y) {
        for (int x = width_ - 2; x >= 1; --x) {
            const int p = y * width_ + x;
            if (label_[p] < 0) continue;
            relax(p, p + 1, 3);
            relax(p, p + width_ + 1, 4);
            relax(p, p + width_, 3);
            relax(p, p + width_ - 1, 4);
        }
    }
    std::vector<int32_t> maxDist(parent_.size(), 0);
    for (int p = 0; p < n; ++p) {
        const int l = label_[p];
        if (l >= 0) maxDist[l] = std::max(maxDist[l], dist[p]);
    }
    return maxDist;
}

// Repeats because a merge changes shapes and sizes and may leave another group thin. It ends when
// nothing is thin, when nothing can be merged (a sliver shut in by lines has no neighbour to join
// yet), or after 16 rounds.
void RegionExtractor::mergeThinSegments() {
    for (int round = 0; round < 16; ++round) {
        const std::vector<int32_t> maxDist = labelThickness();
        std::vector<int> thin;
        for (size_t l = 0; l < parent_.size(); ++l) {
            if (find(static_cast<int>(l)) != static_cast<int>(l) || static_cast<int>(l) == background_) continue;
            // With a sliverRadius of 2 the limit is 6: a strip 4 pixels wide (3, 6, 6, 3) is thin,
            // one 5 wide reaches 9 and stays.
            if (maxDist[l] <= rules_.sliverRadius * 3.0 || groupArea_[l] < rules_.minArea) thin.push_back(static_cast<int>(l));
        }
        if (thin.empty()) return;
        const int merged = mergeLabels(thin);
        stats_.slivers += merged;
        if (merged == 0) return;
    }
}

// Decides which colour edges vanish by merging and marks the rest in `toDraw`. Both kinds of merge
// are repeated, since a merged group may carry another paint or have grown large enough to stay.
void RegionExtractor::settleColourEdges(std::vector<uint8_t>& toDraw) {
    for (int round = 0; round < 16; ++round) {
        computeLabels();
        countContacts();
        int merged = 0;
        // Paints that look alike: one region. Pairs in label order, the smaller group joins.
        for (size_t l = 0; l < contacts_.size(); ++l) {
            for (const Contact& c : contacts_[l]) {
                // Each pair is listed from both sides, so it is handled only from the lower label.
                // Without direct contact there is a line or gap between the two, and they stay
                // apart.
                if (c.direct == 0 || c.other < static_cast<int>(l)) continue;
                const int a = find(static_cast<int>(l)), b = find(c.other);
                // A shape against the background is the figure's edge, however alike the paints.
                if (a == b || a == background_ || b == background_) continue;
                // Uses the paint of the groups as they are now: after a merge earlier in this
                // loop, that is the paint of the larger part.
                if (colourDifference(paintLab_[segmentPaint_[a]], paintLab_[segmentPaint_[b]]) >= rules_.minContrast) continue;
                groupArea_[a] <= groupArea_[b] ? unite(a, b) : unite(b, a);
                ++merged;
            }
        }
        // Shapes too small or too thin for a line of their own join their neighbour.
        const std::vector<int32_t> maxDist = labelThickness();
        std::vector<int> small;
        for (size_t l = 0; l < parent_.size(); ++l) {
            if (find(static_cast<int>(l)) != static_cast<int>(l) || static_cast<int>(l) == background_) continue;
            // Unlike the sliver test this limit is exclusive: with a colourMinRadius of 3, a strip
            // 5 pixels wide reaches exactly 9 and is kept.
            if (groupArea_[l] < rules_.colourMinArea || maxDist[l] < rules_.colourMinRadius * 3.0) small.push_back(static_cast<int>(l));
        }
        merged += mergeLabels(small);
        stats_.colourJoined += merged;
        if (merged == 0) break;
    }
    // The colour edges left get a line.
    computeLabels();
    std::map<std::pair<int, int>, int> drawnPairs;
    const int n = width_ * height_;
    for (int p = 0; p < n; ++p) {
        if (label_[p] < 0) continue;
        const int x = p % width_;
        for (int q : {x + 1 < width_ ? p + 1 : -1, p + width_ < n ? p + width_ : -1}) {
            // Borders between different areas are skipped, since closeGaps() has already marked
            // them.
            if (q < 0 || label_[q] < 0 || label_[q] == label_[p] || area_[q] != area_[p]) continue;
            toDraw[p] = toDraw[q] = 1;
            // The map serves as a set, so colourDrawn counts pairs of regions, not separate
            // stretches of edge.
            drawnPairs[{std::min(label_[p], label_[q]), std::max(label_[p], label_[q])}] = 1;
        }
    }
    stats_.colourDrawn = static_cast<int>(drawnPairs.size());
}

// Fills drawn_ with the antialiased coverage of the new lines and turns its strong pixels into
// line pixels. Their segments are dropped, so groupArea_ is out of date until splitCutGroups()
// counts again.
void RegionExtractor::drawLines(const std::vector<uint8_t>& toDraw) {
    Grid<uint8_t> marks(width_, height_, 0);
    marks.cells.assign(toDraw.begin(), toDraw.end());
    drawn_ = Grid<uint8_t>(width_, height_, 0);
    // With no marks, drawn_ stays a blank picture of full size.
    if (std::find(toDraw.begin(), toDraw.end(), 1) == toDraw.end()) return;
    // Distances are measured to the pixels on both sides of an edge, so the edge itself lies
    // half a pixel further: a pixel whose centre is d from the marks is d + 0.5 from the edge.
    const Grid<float> d2 = squaredDistanceToMarked(marks);
    const double half = rules_.drawnLineWidth / 2.0;
    // The marks follow the crisp, stepped edge of the colour shapes; averaging the distance over
    // 5 × 5 pixels smooths those steps out of the line's sides (a distance that grows evenly, as
    // it does away from the middle of a line, stays as it is).
    const int w = width_, h = height_;
    // The cap does not disturb the line's sides: the averaging window reaches at most 2.83 pixels
    // diagonally, so a pixel nearer than `half` sees only distances below half + 4.
    const float far = static_cast<float>(half + 4.0);
    std::vector<float> dist(d2.cells.size()), rows(d2.cells.size()), smooth(d2.cells.size());
    for (size_t p = 0; p < dist.size(); ++p) dist[p] = std::min(far, std::sqrt(d2.cells[p]));
    constexpr int kReach = 2;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            // Averages along the rows first, then the columns, which equals the 5 × 5 mean at less
            // work. At the border the outermost pixel is repeated.
            for (int k = -kReach; k <= kReach; ++k) sum += dist[static_cast<size_t>(y) * w + std::clamp(x + k, 0, w - 1)];
            rows[static_cast<size_t>(y) * w + x] = sum / (2 * kReach + 1);
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int k = -kReach; k <= kReach; ++k) sum += rows[static_cast<size_t>(std::clamp(y + k, 0, h - 1)) * w + x];
            smooth[static_cast<size_t>(y) * w + x] = sum / (2 * kReach + 1);
        }
    }
    for (size_t p = 0; p < d2.cells.size(); ++p) {
        // Near the middle of a line the distance bends; the average would thin the line there.
        const double d = dist[p] <= kReach + 1 ? dist[p] : smooth[p];
        if (d >= half) continue;
        // A pixel at distance d spans d to d + 1 from the edge, so half - d of it is covered. For
        // a line width of 6, d = 2 gives full coverage, and d = 2.25 gives 0.75, stored as 191.
        const double coverage = std::clamp(half - d, 0.0, 1.0);
        drawn_.cells[p] = static_cast<uint8_t>(std::lround(coverage * 255.0));
        if (drawn_.cells[p] >= rules_.lineThreshold) {
            line_[p] = 1;
            segment_[p] = -1;  // goes to the nearest region with the other line pixels
        }
    }
}

void RegionExtractor::splitCutGroups() {
    // A drawn line can cut a region in two (where it crosses a narrow part), and the background
    // gathers every outer area: each part that the lines cut off, unless tiny, is a region of its own.
    computeLabels();
    const int n = width_ * height_;
    std::vector<int32_t> part(n, -1);
    std::vector<int> stack;
    std::vector<int32_t> partArea, partLabel, partFirst;
    for (int p = 0; p < n; ++p) {
        if (label_[p] < 0 || part[p] >= 0) continue;
        const int32_t id = static_cast<int32_t>(partArea.size());
        // Filled by label, not by raw segment id, so merged segments that touch form one part.
        partArea.push_back(floodFill(width_, height_, p, id, part, stack, [&](int a, int b) { return label_[b] == label_[a]; }));
        partLabel.push_back(label_[p]);
        partFirst.push_back(p);
    }
    // The largest part of each label keeps it (ties: the first in reading order).
    std::vector<int32_t> keeper(parent_.size(), -1);
    for (size_t i = 0; i < partArea.size(); ++i) {
        int32_t& k = keeper[partLabel[i]];
        // Strictly larger, so the earlier of two equal parts stays the keeper.
        if (k < 0 || partArea[i] > partArea[k]) k = static_cast<int32_t>(i);
    }
    std::vector<int32_t> newSegment(partArea.size(), -1);
    for (size_t i = 0; i < partArea.size(); ++i) {
        // With a minArea of 50, a label in parts of 900, 300 and 20 keeps the 900 and the 20,
        // while the 300 becomes a region of its own.
        if (keeper[partLabel[i]] == static_cast<int32_t>(i) || partArea[i] < rules_.minArea) continue;
        // The new id is the next index, and parent_, segmentPaint_ and groupArea_ grow together so
        // that they stay parallel.
        newSegment[i] = static_cast<int32_t>(parent_.size());
        parent_.push_back(newSegment[i]);
        segmentPaint_.push_back(segmentPaint_[partLabel[i]]);
        groupArea_.push_back(0);
        ++stats_.cut;
    }
    for (int p = 0; p < n; ++p) {
        // Pixels are moved one by one because two parts may share a segment id, and a union-find
        // can join groups but not divide them.
        if (part[p] >= 0 && newSegment[part[p]] >= 0) segment_[p] = newSegment[part[p]];
    }
    // A full recount, as drawn lines have taken pixels away and the new groups start at 0.
    std::fill(groupArea_.begin(), groupArea_.end(), 0);
    for (int p = 0; p < n; ++p) {
        if (segment_[p] >= 0) ++groupArea_[find(segment_[p])];
    }
}

// Spreads labels over the unlabelled pixels in two sweeps, with step costs 3 (straight) and 4
// (diagonal). groupArea_ is not raised for them, so it goes on counting free pixels only.
void RegionExtractor::assignLinePixels() {
    computeLabels();
    const int n = width_ * height_;
    std::vector<int32_t> dist(n);
    std::vector<int32_t> nearest(label_);
    for (int p = 0; p < n; ++p) dist[p] = label_[p] >= 0 ? 0 : kFar;
    auto relax = [&](int p, int q, int w) {
        // Strictly less, so at equal distance the neighbour tried first keeps the pixel.
        if (dist[q] + w < dist[p]) {
            dist[p] = dist[q] + w;
            nearest[p] = nearest[q];
        }
    };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const int p = y * width_ + x;
            if (dist[p] == 0) continue;
            if (x > 0) relax(p, p - 1, 3);
            if (y > 0) {
                if (x > 0) relax(p, p - width_ - 1, 4);
                relax(p, p - width_, 3);
                if (x + 1 < width_) relax(p, p - width_ + 1, 4);
            }
        }
    }
    // The first sweep brings labels from the left and from above; this one brings them from the
    // right and from below.
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = width_ - 1; x >= 0; --x) {
            const int p = y * width_ + x;
            if (dist[p] == 0) continue;
            if (x + 1 < width_) relax(p, p + 1, 3);
            if (y + 1 < height_) {
                if (x + 1 < width_) relax(p, p + width_ + 1, 4);
                relax(p, p + width_, 3);
                if (x > 0) relax(p, p + width_ - 1, 4);
            }
        }
    }
    for (int p = 0; p < n; ++p) {
        if (segment_[p] >= 0) continue;
        if (nearest[p] >= 0) {
            segment_[p] = nearest[p];
        } else {
            // Only when no pixel at all is free of the outline: everything is one region.
            if (parent_.empty()) {
                parent_.push_back(0);
                groupArea_.push_back(0);
                segmentPaint_.push_back(static_cast<int32_t>(paintLab_.size()) - 1);
            }
            segment_[p] = background_ >= 0 ? background_ : 0;
        }
    }
    // From here on regions touch under the lines, and bestNeighbour() may also choose a neighbour
    // across a line.
    linesAssigned_ = true;
    computeLabels();
}

// Counts, for each two labels, the pixel pairs that touch directly and those separated by a line
// or a closed gap. label_ must be up to date, as the counts are stored by its values.
void RegionExtractor::countContacts() {
    // Key: smaller label in the high half, larger in the low half.
    std::unordered_map<uint64_t, std::pair<int, int>> pairs;
    auto touch = [&](int p, int q) {
        const int a = label_[p];
        const int b = label_[q];
        if (a < 0 || b < 0 || a == b) return;
        const uint64_t key = (uint64_t(std::min(a, b)) << 32) | uint32_t(std::max(a, b));
        auto& c = pairs[key];
        // Direct needs both pixels free of lines and in one area; a border between two areas is a
        // gap and so counts as across.
        if (!line_[p] && !line_[q] && area_[p] == area_[q]) {
            ++c.first;
        } else {
            ++c.second;
        }
    };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const int p = y * width_ + x;
            if (x + 1 < width_) touch(p, p + 1);
            if (y + 1 < height_) touch(p, p + width_);
        }
    }
    contacts_.assign(parent_.size(), {});
    for (const auto& [key, c] : pairs) {
        const int a = static_cast<int>(key >> 32);
        const int b = static_cast<int>(key & 0xffffffffu);
        contacts_[a].push_back({b, c.first, c.second});
        contacts_[b].push_back({a, c.first, c.second});
    }
    // The hash map hands out its pairs in no fixed order; sorting makes later choices repeatable.
    for (auto& list : contacts_) {
        std::sort(list.begin(), list.end(), [](const Contact& l, const Contact& r) { return l.other < r.other; });
    }
}

// Returns the root of the group that `label` should join, or -1. Only the contacts counted for
// `label` itself at the start of the pass are used, not those of groups that have joined it since.
int RegionExtractor::bestNeighbour(int label, const std::vector<char>& avoid) const {
    // Sum the contacts per current root (earlier merges of this pass may have joined neighbours).
    const int self = find(label);
    std::map<int, std::pair<long, long>> sums;
    for (const Contact& c : contacts_[label]) {
        const int other = find(c.other);
        if (other == self) continue;
        auto& s = sums[other];
        s.first += c.direct;
        s.second += c.across;
    }
    int best = -1;
    std::tuple<bool, bool, long, long> bestKey{false, false, -1, -1};
    for (const auto& [other, s] : sums) {
        // Until the line pixels are assigned, only direct contact counts, so an early merge does
        // not jump over a line.
        if (!linesAssigned_ && s.first == 0) continue;
        // Across a line, the background (behind the figure's main contour) comes last.
        const bool detail = s.first > 0 || other != background_;
        // Compared from left to right: a neighbour that is not itself to be merged wins with 12
        // direct pairs over one that is with 40. Full ties go to the lower root.
        const std::tuple<bool, bool, long, long> key{!avoid[other], detail, s.first, s.second};
        if (best < 0 || key > bestKey) {
            best = other;
            bestKey = key;
        }
    }
    return best;
}

// Joins each given label to its best neighbour, smallest first, and returns how many were joined.
// Contacts are counted once for the whole pass; label_ is refreshed at the end.
int RegionExtractor::mergeLabels(std::vector<int> labels) {
    computeLabels();
    countContacts();
    std::vector<int32_t> areaOf(parent_.size(), 0);
    std::vector<int32_t> firstPixel(parent_.size(), -1);
    for (size_t p = 0; p < label_.size(); ++p) {
        const int l = label_[p];
        if (l < 0) continue;
        if (areaOf[l]++ == 0) firstPixel[l] = static_cast<int32_t>(p);
    }
    std::vector<char> avoid(parent_.size(), 0);
    for (int l : labels) avoid[l] = 1;
    std::sort(labels.begin(), labels.end(), [&](int a, int b) {
        return std::pair(areaOf[a], firstPixel[a]) < std::pair(areaOf[b], firstPixel[b]);
    });
    int merged = 0;
    for (int l : labels) {
        // A label listed twice is no longer a root the second time and is passed over. The
        // background is not merged away here.
        if (find(l) != l || l == background_) continue;
        const int target = bestNeighbour(l, avoid);
        if (target < 0) continue;
        unite(l, target);
        ++merged;
    }
    computeLabels();
    return merged;
}

// Returns the root labels in the order of their region numbers. Areas of 9000 for the background,
// 300 and 120 give the background 0, the 120 number 1 and the 300 number 2. Ties go to the region
// that starts first in reading order.
std::vector<int> RegionExtractor::numbering() const {
    std::vector<int32_t> areaOf(parent_.size(), 0);
    std::vector<int32_t> firstPixel(parent_.size(), -1);
    for (size_t p = 0; p < segment_.size(); ++p) {
        if (segment_[p] < 0) continue;
        const int l = find(segment_[p]);
        if (areaOf[l]++ == 0) firstPixel[l] = static_cast<int32_t>(p);
    }
    std::vector<int> order;
    for (size_t l = 0; l < parent_.size(); ++l) {
        if (areaOf[l] > 0 && static_cast<int>(l) != background_) order.push_back(static_cast<int>(l));
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return std::pair(areaOf[a], firstPixel[a]) < std::pair(areaOf[b], firstPixel[b]);
    });
    // The background is put in front whatever its size, so number 0 means the background whenever
    // there is one.
    if (background_ >= 0) order.insert(order.begin(), find(background_));
    return order;
}

// The numbers are those that map() would give just before the call. A merge renumbers the regions,
// so numbers meant for one state belong in one call.
void RegionExtractor::mergeRegions(const std::vector<int>& regions) {
    const std::vector<int> order = numbering();
    std::vector<int> labels;
    for (int r : regions) {
        // Numbers out of range and the background are passed over without a message.
        if (r < 0 || r >= static_cast<int>(order.size()) || (r == 0 && hasBackground())) continue;
        labels.push_back(order[r]);
    }
    stats_.requested += mergeLabels(labels);
}

// Repeats because a pass may merge fewer regions than asked, when some have no neighbour to join;
// it gives up once a pass merges none.
void RegionExtractor::limitRegionCount() {
    for (;;) {
        const std::vector<int> order = numbering();
        if (static_cast<int>(order.size()) <= rules_.maxRegions) return;
        // numbering() lists the background first, then by growing area.
        const size_t first = hasBackground() ? 1 : 0;
        // With 25 regions and a limit of 20, the 5 smallest after the background are merged. With
        // a background the limit must be at least 1, or the range below would run past the list.
        const size_t excess = order.size() - static_cast<size_t>(rules_.maxRegions);
        std::vector<int> smallest(order.begin() + first, order.begin() + first + excess);
        const int merged = mergeLabels(smallest);
        stats_.overLimit += merged;
        if (merged == 0) return;
    }
}

// Replaces the scattered root labels by numbers from 0 to count - 1. A pixel without a segment
// would get 0, but after run() there is none.
RegionMap RegionExtractor::map() const {
    const std::vector<int> order = numbering();
    std::vector<int32_t> number(parent_.size(), 0);
    for (size_t i = 0; i < order.size(); ++i) number[order[i]] = static_cast<int32_t>(i);
    RegionMap out;
    out.region = Grid<int32_t>(width_, height_, 0);
    for (size_t p = 0; p < segment_.size(); ++p) {
        out.region.cells[p] = segment_[p] >= 0 ? number[find(segment_[p])] : 0;
    }
    out.count = static_cast<int>(order.size());
    return out;
}

}  // namespace assetgen::pictures
