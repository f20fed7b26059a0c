// Stroke stamps: each kind has the look of what it is (a soft round marker, a grainy pencil, a
// bristly brush, a hard round pattern stamp, a small soft spray dot) at every brush folder size.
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

        // Brush: bristle tips with paint between them: the head is covered but uneven.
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

}  // namespace assetgen::drawart
