/*
 * Runs a one-dimensional minimum along each column and then along each row of the column results,
 * which adds the two squared offsets into one squared distance. Marked cells start at 0 and the
 * others at kInfinity. Both passes share the scratch vectors v and z, which transform1d resizes to
 * the current line length.
 */
#include "tools/assetgen/pictures/DistanceField.h"

#include <algorithm>

namespace assetgen::pictures {

namespace {

// Finite, so that two unmarked cells subtract to 0 in meet; a true infinity would give NaN there.
constexpr float kInfinity = 1e20f;

// One dimension: d[i] = min over j of (i - j)² + f[j], by the lower envelope of parabolas.
void transform1d(const float* f, int n, float* d, std::vector<int>& v, std::vector<float>& z) {
    v.resize(n);
    z.resize(n + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -kInfinity;
    z[1] = kInfinity;
    for (int q = 1; q < n; ++q) {
        const auto meet = [&](int p) { return ((f[q] + float(q) * q) - (f[p] + float(p) * p)) / (2.0f * (q - p)); };
        float s = meet(v[k]);
        while (s <= z[k]) {  // z[0] is below every meeting point, so this stops at k = 0
            --k;
            s = meet(v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = kInfinity;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        const float dq = float(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

}  // namespace

Grid<float> squaredDistanceToMarked(const Grid<uint8_t>& marked) {
    const int w = marked.width;
    const int h = marked.height;
    Grid<float> out(w, h, kInfinity);
    if (w == 0 || h == 0) return out;
    for (size_t i = 0; i < marked.cells.size(); ++i) out.cells[i] = marked.cells[i] ? 0.0f : kInfinity;
    std::vector<float> f(std::max(w, h)), d(std::max(w, h));
    std::vector<int> v;
    std::vector<float> z;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = out.at(x, y);
        transform1d(f.data(), h, d.data(), v, z);
        for (int y = 0; y < h; ++y) out.at(x, y) = d[y];
    }
    for (int y = 0; y < h; ++y) {
        float* row = &out.at(0, y);
        std::copy(row, row + w, f.begin());
        // The row can take the output directly because f holds a copy of its input.
        transform1d(f.data(), w, row, v, z);
    }
    return out;
}

}  // namespace assetgen::pictures
