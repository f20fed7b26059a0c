#include "tools/assetgen/pictures/RegionExtractor.h"

#include <algorithm>
#include <limits>
#include <map>
#include <numeric>
#include <tuple>
#include <unordered_map>

namespace assetgen::pictures {

namespace {

constexpr int32_t kFar = std::numeric_limits<int32_t>::max() / 2;

// Flood fill over 4-connected pixels for which `same(from, to)` holds; writes `id` into `out`.
template <class Same>
int32_t floodFill(int width, int height, int start, int32_t id, std::vector<int32_t>& out,
                  std::vector<int>& stack, Same&& same) {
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
        const int next[4] = {x > 0 ? p - 1 : -1, x + 1 < width ? p + 1 : -1, y > 0 ? p - width : -1,
                             y + 1 < height ? p + width : -1};
        for (int q : next) {
            if (q >= 0 && out[q] < 0 && same(p, q)) {
                out[q] = id;
                stack.push_back(q);
            }
        }
    }
    return area;
}

}  // namespace

RegionExtractor::RegionExtractor(const RegionSource& source, const RegionRules& rules)
    : rules_(rules), width_(source.shapes.width), height_(source.shapes.height) {
    const size_t n = source.shapes.cells.size();
    line_.resize(n);
    paint_.resize(n);
    // Shapes of equal paint share one paint id.
    std::map<std::string, int> paintIds;
    std::vector<int> paintOfShape(source.shapePaint.size());
    for (size_t i = 0; i < source.shapePaint.size(); ++i) {
        paintOfShape[i] = paintIds.emplace(source.shapePaint[i], static_cast<int>(paintIds.size())).first->second;
    }
    for (size_t p = 0; p < n; ++p) {
        line_[p] = source.lineAlpha.cells[p] >= rules_.lineThreshold ? 1 : 0;
        const int32_t s = source.shapes.cells[p];
        paint_[p] = (s >= 0 && static_cast<size_t>(s) < paintOfShape.size()) ? paintOfShape[s] : -1;
    }
}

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

void RegionExtractor::unite(int from, int into) {
    const int a = find(from);
    const int b = find(into);
    if (a == b) return;
    parent_[a] = b;
    if (a == background_) background_ = b;
}

void RegionExtractor::computeLabels() {
    label_.resize(segment_.size());
    for (size_t p = 0; p < segment_.size(); ++p) label_[p] = segment_[p] >= 0 ? find(segment_[p]) : -1;
}

void RegionExtractor::run() {
    const int n = width_ * height_;
    std::vector<int> stack;

    // Closed areas of the outline; those touching the border are outer.
    std::vector<int32_t> area(n, -1);
    std::vector<char> outer;
    for (int p = 0; p < n; ++p) {
        if (line_[p] || area[p] >= 0) continue;
        const int32_t id = static_cast<int32_t>(outer.size());
        floodFill(width_, height_, p, id, area, stack, [&](int, int q) { return !line_[q]; });
        outer.push_back(0);
    }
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

    // Segments: one area, one paint.
    segment_.assign(n, -1);
    std::vector<int32_t> segmentArea;
    std::vector<char> segmentIsBackground;
    for (int p = 0; p < n; ++p) {
        if (line_[p] || segment_[p] >= 0) continue;
        const int32_t id = static_cast<int32_t>(segmentArea.size());
        segmentArea.push_back(floodFill(width_, height_, p, id, segment_, stack, [&](int a, int b) {
            return !line_[b] && area[b] == area[a] && paint_[b] == paint_[a];
        }));
        segmentIsBackground.push_back(outer[area[p]] && paint_[p] < 0);
    }
    parent_.resize(segmentArea.size());
    std::iota(parent_.begin(), parent_.end(), 0);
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

    mergeThinSegments();
    assignLinePixels();
}

void RegionExtractor::mergeThinSegments() {
    const int n = width_ * height_;
    std::vector<int32_t> dist(n);
    for (int round = 0; round < 16; ++round) {
        computeLabels();
        // Chamfer (3-4) distance from each pixel to the edge of its own segment.
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const int p = y * width_ + x;
                if (label_[p] < 0) {
                    dist[p] = 0;
                    continue;
                }
                const bool edge = x == 0 || y == 0 || x + 1 == width_ || y + 1 == height_ ||
                                  label_[p - 1] != label_[p] || label_[p + 1] != label_[p] ||
                                  label_[p - width_] != label_[p] || label_[p + width_] != label_[p];
                dist[p] = edge ? 3 : kFar;
            }
        }
        auto relax = [&](int p, int q, int w) {
            if (label_[q] == label_[p] && dist[q] + w < dist[p]) dist[p] = dist[q] + w;
        };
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
        std::vector<int32_t> areaOf(parent_.size(), 0);
        for (int p = 0; p < n; ++p) {
            const int l = label_[p];
            if (l < 0) continue;
            ++areaOf[l];
            maxDist[l] = std::max(maxDist[l], dist[p]);
        }
        std::vector<int> thin;
        for (size_t l = 0; l < parent_.size(); ++l) {
            if (areaOf[l] == 0 || static_cast<int>(l) == background_) continue;
            if (maxDist[l] <= rules_.sliverRadius * 3.0 || areaOf[l] < rules_.minArea) thin.push_back(static_cast<int>(l));
        }
        if (thin.empty()) return;
        const int merged = mergeLabels(thin);
        stats_.slivers += merged;
        if (merged == 0) return;
    }
}

void RegionExtractor::assignLinePixels() {
    computeLabels();
    const int n = width_ * height_;
    std::vector<int32_t> dist(n);
    std::vector<int32_t> nearest(label_);
    for (int p = 0; p < n; ++p) dist[p] = label_[p] >= 0 ? 0 : kFar;
    auto relax = [&](int p, int q, int w) {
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
            if (parent_.empty()) parent_.push_back(0);
            segment_[p] = background_ >= 0 ? background_ : 0;
        }
    }
    linesAssigned_ = true;
    computeLabels();
}

void RegionExtractor::countContacts() {
    // Key: smaller label in the high half, larger in the low half.
    std::unordered_map<uint64_t, std::pair<int, int>> pairs;
    auto touch = [&](int p, int q) {
        const int a = label_[p];
        const int b = label_[q];
        if (a < 0 || b < 0 || a == b) return;
        const uint64_t key = (uint64_t(std::min(a, b)) << 32) | uint32_t(std::max(a, b));
        auto& c = pairs[key];
        if (!line_[p] && !line_[q]) {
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
    for (auto& list : contacts_) {
        std::sort(list.begin(), list.end(), [](const Contact& l, const Contact& r) { return l.other < r.other; });
    }
}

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
    std::tuple<bool, long, long> bestKey{false, -1, -1};
    for (const auto& [other, s] : sums) {
        if (!linesAssigned_ && s.first == 0) continue;
        const std::tuple<bool, long, long> key{!avoid[other], s.first, s.second};
        if (best < 0 || key > bestKey) {
            best = other;
            bestKey = key;
        }
    }
    return best;
}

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
        if (find(l) != l || l == background_) continue;
        const int target = bestNeighbour(l, avoid);
        if (target < 0) continue;
        unite(l, target);
        ++merged;
    }
    computeLabels();
    return merged;
}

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
    if (background_ >= 0) order.insert(order.begin(), find(background_));
    return order;
}

void RegionExtractor::mergeRegions(const std::vector<int>& regions) {
    const std::vector<int> order = numbering();
    std::vector<int> labels;
    for (int r : regions) {
        if (r < 0 || r >= static_cast<int>(order.size()) || (r == 0 && hasBackground())) continue;
        labels.push_back(order[r]);
    }
    stats_.requested += mergeLabels(labels);
}

void RegionExtractor::limitRegionCount() {
    for (;;) {
        const std::vector<int> order = numbering();
        if (static_cast<int>(order.size()) <= rules_.maxRegions) return;
        // numbering() lists the background first, then by growing area.
        const size_t first = hasBackground() ? 1 : 0;
        const size_t excess = order.size() - static_cast<size_t>(rules_.maxRegions);
        std::vector<int> smallest(order.begin() + first, order.begin() + first + excess);
        const int merged = mergeLabels(smallest);
        stats_.overLimit += merged;
        if (merged == 0) return;
    }
}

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
