// Stroke stamps: each kind has the look of what it is (a soft round marker, a grainy pencil, a
// soft wet brush, a hard round pattern stamp, a small soft spray dot) at every brush folder size.
#include "tools/assetgen/drawart/Stamps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen::drawart {

namespace {

double alphaAt(const Surface& s, int x, int y) { return static_cast<double>(s.row(y)[x] >> 24); }

// Mean alpha (0..255) of the pixels whose centres lie in rings of a tenth of the radius each,
// from the centre out: ring k holds distances [k, k + 1) × R / 10.
std::vector<double> radialProfile(const Surface& s) {
    const double c = s.width() / 2.0, R = s.width() / 2.0;
    std::vector<double> sum(10, 0), count(10, 0);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const int k = static_cast<int>(std::hypot(x + 0.5 - c, y + 0.5 - c) / R * 10);
            if (k >= 10) continue;
            sum[k] += alphaAt(s, x, y);
            count[k] += 1;
        }
    for (int k = 0; k < 10; ++k) sum[k] = count[k] ? sum[k] / count[k] : 0;
    return sum;
}

// Alpha values of the pixels within `fraction` of the radius from the centre.
std::vector<double> coreAlphas(const Surface& s, double fraction) {
    const double c = s.width() / 2.0, R = s.width() / 2.0;
    std::vector<double> out;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (std::hypot(x + 0.5 - c, y + 0.5 - c) < fraction * R) out.push_back(alphaAt(s, x, y));
    return out;
}

double mean(const std::vector<double>& v) {
    double sum = 0;
    for (double a : v) sum += a;
    return v.empty() ? 0 : sum / v.size();
}

double spread(const std::vector<double>& v) {
    const double m = mean(v);
    double sum = 0;
    for (double a : v) sum += (a - m) * (a - m);
    return v.empty() ? 0 : std::sqrt(sum / v.size());
}

// The largest alpha on the outermost ring of pixels: a stamp must not show a square edge.
double borderAlpha(const Surface& s) {
    double worst = 0;
    const int n = s.width();
    for (int i = 0; i < n; ++i)
        worst = std::max({worst, alphaAt(s, i, 0), alphaAt(s, i, n - 1), alphaAt(s, 0, i), alphaAt(s, n - 1, i)});
    return worst;
}

// Pixels with partial alpha (neither empty nor full) along the stamp's radius, as a share of it.
double edgeWidth(const Surface& s) {
    const int n = s.width(), mid = n / 2;
    int partial = 0;
    for (int x = mid; x < n; ++x) {
        const double a = alphaAt(s, x, mid);
        if (a > 12 && a < 243) ++partial;
    }
    return partial / (n / 2.0);
}


// Alpha (0..1) of the stamp at a point of its image, bilinear, transparent outside.
double sampleAlpha(const Surface& s, double x, double y) {
    const int n = s.width();
    const double fx = x - 0.5, fy = y - 0.5;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    auto at = [&](int px, int py) { return px < 0 || py < 0 || px >= n || py >= n ? 0.0 : alphaAt(s, px, py) / 255; };
    const double tx = fx - x0, ty = fy - y0;
    return (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) + (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
}

// A straight stroke of `s` stamped every `spacing` pixels, as the page draws it (each stamp over
// the last): the largest change of its alpha along the stroke at any distance from its middle
// line, over one spacing. The alpha is first averaged over 3 × 3 pixels, so a fine grain does not
// count; a stamp whose rim shows draws a row of bumps or rings along the stroke: a large value.
double alongStrokeRipple(const Surface& s, double spacing) {
    const double c = s.width() / 2.0, step = 0.5;
    const int columns = std::max(1, static_cast<int>(std::lround(spacing / step)));
    const int rows = static_cast<int>(c / step) + 4;
    const double reach = std::ceil(c / spacing) + 1;
    std::vector<double> field(static_cast<size_t>(rows) * columns);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            double clear = 1;
            for (double k = -reach; k <= reach; ++k) clear *= 1 - sampleAlpha(s, c + i * spacing / columns + k * spacing, c + j * step);
            field[static_cast<size_t>(j) * columns + i] = 1 - clear;
        }
    const int half = static_cast<int>(1.5 / step);
    double worst = 0;
    for (int j = half; j + half < rows; ++j) {
        double lo = 1, hi = 0;
        for (int i = 0; i < columns; ++i) {
            double sum = 0;
            int n = 0;
            for (int dj = -half; dj <= half; ++dj)
                for (int di = -half; di <= half; ++di, ++n)
                    sum += field[static_cast<size_t>(j + dj) * columns + ((i + di) % columns + columns) % columns];
            lo = std::min(lo, sum / n);
            hi = std::max(hi, sum / n);
        }
        worst = std::max(worst, hi - lo);
    }
    return worst;
}

}  // namespace

TEST(DrawArtStamps, EveryFolderHasEveryStampSizedForItsScale) {
    ASSERT_EQ(brushFolders().size(), 15u);
    EXPECT_EQ(brushFolders().front(), "0.6");
    EXPECT_EQ(brushFolders().back(), "2.0");
    for (const auto& info : stampKinds()) {
        SCOPED_TRACE(info.file);
        int previous = 0;
        for (const auto& folder : brushFolders()) {
            const Surface s = renderStamp(info.kind, brushFolderScale(folder));
            ASSERT_TRUE(s.valid()) << folder;
            EXPECT_EQ(s.width(), s.height());
            EXPECT_EQ(s.width() % 2, 0) << folder << ": an even side keeps the centre on a pixel corner";
            EXPECT_GE(s.width(), previous) << folder;
            EXPECT_LE(borderAlpha(s), 8) << folder;
            previous = s.width();
        }
        const int at1 = renderStamp(info.kind, 1.0).width(), at2 = renderStamp(info.kind, 2.0).width();
        EXPECT_NEAR(at2, 2 * at1, 2);
    }
}

TEST(DrawArtStamps, EachKindHasTheSoftnessOfWhatItIs) {
    for (double scale : {0.6, 1.0, 2.0}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        // Marker: a solid felt tip with a soft rim.
        const Surface marker = renderStamp(Stamp::Marker, scale);
        const auto m = radialProfile(marker);
        EXPECT_GE(m[0], 250);
        EXPECT_GE(m[5], 245);
        EXPECT_LT(m[9], 120);
        EXPECT_GE(edgeWidth(marker), 0.12);
        EXPECT_LE(edgeWidth(marker), 0.45);

        // Pattern stamp: hard and opaque, it punches clean holes; only the antialiased rim is partial.
        const Surface pattern = renderStamp(Stamp::Pattern, scale);
        EXPECT_GE(radialProfile(pattern)[8], 254);
        EXPECT_LE(edgeWidth(pattern) * pattern.width() / 2, 2.0);

        // Spray dot: opaque only in the middle, fading over a wide rim.
        const Surface spray = renderStamp(Stamp::Spray, scale);
        const auto sp = radialProfile(spray);
        EXPECT_GE(sp[0], 245);
        EXPECT_GE(edgeWidth(spray), 0.3);
        EXPECT_GT(edgeWidth(spray), edgeWidth(marker));
        EXPECT_TRUE(std::is_sorted(sp.rbegin(), sp.rend())) << "alpha falls from the centre out";

        // Pencil: light graphite with grain, never a solid disc.
        const Surface pencil = renderStamp(Stamp::Pencil, scale);
        const auto pencilCore = coreAlphas(pencil, 0.4);
        EXPECT_LT(*std::max_element(pencilCore.begin(), pencilCore.end()), 0.75 * 255);
        EXPECT_GT(mean(pencilCore), 25);
        if (pencil.width() >= 16) {
            EXPECT_GT(spread(pencilCore), 10) << "grain";
        }

        // Brush: translucent paint, thicker and thinner across the head: covered but uneven.
        const Surface brush = renderStamp(Stamp::Brush, scale);
        const auto head = coreAlphas(brush, 0.7);
        EXPECT_GT(mean(head), 60);
        EXPECT_GT(spread(head), 20) << "bristles";
        EXPECT_GT(std::count_if(head.begin(), head.end(), [](double a) { return a > 20; }), 0.9 * head.size());
    }
}

TEST(DrawArtStamps, ThePencilDrawsAThinnerLineThanTheMarkerAndTheSprayDotIsSmall) {
    const int marker = renderStamp(Stamp::Marker, 1.0).width();
    EXPECT_LT(renderStamp(Stamp::Pencil, 1.0).width(), marker);
    EXPECT_LT(renderStamp(Stamp::Spray, 1.0).width(), marker);
}

TEST(DrawArtStamps, StrokesDrawnAtThePagesSpacingHaveSmoothEdges) {
    // The page stamps the marker, pencil and pattern every 2 points and the brush every 0.2 stamp
    // widths, never turning the stamp: a stroke must read as one line, not as a chain of stamps.
    for (double scale : {0.6, 1.0, 2.0}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        for (Stamp kind : {Stamp::Marker, Stamp::Brush, Stamp::Pattern}) {
            const Surface s = renderStamp(kind, scale);
            const double spacing = kind == Stamp::Brush ? 0.2 * s.width() : 2.0;
            EXPECT_LT(alongStrokeRipple(s, spacing), 0.08) << static_cast<int>(kind);
        }
    }
}

}  // namespace assetgen::drawart
