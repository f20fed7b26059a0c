// Pattern and glitter tiles: they repeat across the page without seams, are opaque, and take the
// colours the colour catalogue gives them.
#include "tools/assetgen/drawart/Colours.h"
#include "tools/assetgen/drawart/Patterns.h"
#include "tools/assetgen/drawart/Shines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace assetgen::drawart {

namespace {

struct Difference {
    int worst = 0;       // largest channel difference
    double mean = 0;     // mean channel difference
};

// Compares `shifted` with `tile` rolled by (dx, dy): the same picture when the design is periodic.
Difference againstRolled(const Surface& tile, const Surface& shifted, int dx, int dy) {
    const int n = tile.width();
    Difference d;
    long sum = 0;
    for (int y = 0; y < n; ++y) {
        const uint32_t* s = shifted.row(y);
        const uint32_t* t = tile.row(((y - dy) % n + n) % n);
        for (int x = 0; x < n; ++x) {
            const uint32_t a = s[x], b = t[((x - dx) % n + n) % n];
            for (int c = 0; c < 32; c += 8) {
                const int diff = std::abs(static_cast<int>((a >> c) & 0xff) - static_cast<int>((b >> c) & 0xff));
                d.worst = std::max(d.worst, diff);
                sum += diff;
            }
        }
    }
    d.mean = static_cast<double>(sum) / (4.0 * n * n);
    return d;
}

bool opaque(const Surface& s) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if ((s.row(y)[x] >> 24) != 0xff) return false;
    return true;
}

// The mean colour of a tile, straight 0..255 per channel.
Rgb meanColour(const Surface& s) {
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const uint32_t p = s.row(y)[x];
            r += (p >> 16) & 0xff;
            g += (p >> 8) & 0xff;
            b += p & 0xff;
        }
    const double n = static_cast<double>(s.width()) * s.height();
    return {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n)};
}

double distance(Rgb a, Rgb b) {
    return std::sqrt(std::pow(a.r - b.r, 2.0) + std::pow(a.g - b.g, 2.0) + std::pow(a.b - b.b, 2.0));
}

// The share of pixels within a small distance of a tone of `c`: c mixed with up to half white
// or half black.
double shareOfTones(const Surface& s, Rgb c) {
    int hits = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const uint32_t p = s.row(y)[x];
            const Rgb px{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
            double best = 1e9;
            for (int k = 0; k <= 50; ++k) {
                best = std::min({best, distance(px, lighter(c, k / 100.0)), distance(px, darker(c, k / 100.0))});
            }
            if (best < 30) ++hits;
        }
    return static_cast<double>(hits) / (s.width() * s.height());
}

using Render = std::function<Surface(int number, int px, int dx, int dy)>;

struct TileKind {
    const char* name;
    int count;
    Render render;
};

const TileKind kKinds[] = {
    {"pattern", kPatternCount, [](int n, int px, int dx, int dy) { return renderPatternTile(n, px, dx, dy); }},
    {"shine", kShineCount, [](int n, int px, int dx, int dy) { return renderShineTile(n, px, dx, dy); }},
};

}  // namespace

TEST(DrawArtTiles, EveryTileIsOpaqueAndJoinsItselfWithoutASeam) {
    // A tile whose motif is cut at an edge, or whose background is not periodic, looks different
    // once its design is shifted: the cut edge moves into the middle.
    for (const auto& kind : kKinds) {
        for (int n = 0; n < kind.count; ++n) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(n + 1));
            const int px = 64;
            const Surface tile = kind.render(n, px, 0, 0);
            ASSERT_TRUE(opaque(tile));
            for (auto [dx, dy] : {std::pair{16, 0}, {0, 16}, {21, 43}}) {
                const Difference d = againstRolled(tile, kind.render(n, px, dx, dy), dx, dy);
                EXPECT_LE(d.worst, 24) << "shift " << dx << ", " << dy;
                EXPECT_LT(d.mean, 0.2) << "shift " << dx << ", " << dy;
            }
        }
    }
}

TEST(DrawArtTiles, RollingATileThatIsNotSeamlessIsNoticed) {
    // The comparison itself: a tile against a different tile, or against itself unrolled.
    const Surface a = renderPatternTile(2, 64), b = renderPatternTile(3, 64);
    EXPECT_GT(againstRolled(a, b, 0, 0).mean, 1.0);
    EXPECT_GT(againstRolled(a, a, 16, 0).mean, 1.0);
}

TEST(DrawArtTiles, TilesTakeTheColoursTheCatalogueSuggests) {
    // A pattern is drawn in tones of its particle colour (the colour itself, lighter or darker),
    // often small motifs on a pale ground, so a fair share of its pixels are such tones.
    for (int n = 0; n < kPatternCount; ++n) {
        SCOPED_TRACE("pattern " + std::to_string(n + 1));
        EXPECT_GE(shareOfTones(renderPatternTile(n, 64), patternParticleColours()[n]), 0.04);
    }
    // Glitter is lighter and darker flakes on the colour, so a shine is told by its nearest
    // palette colour: its own or one a child would call the same.
    for (int n = 0; n < kShineCount; ++n) {
        SCOPED_TRACE("shine " + std::to_string(n + 1));
        const Rgb mean = meanColour(renderShineTile(n, 128));
        double own = distance(mean, shineColour(n)), nearest = 1e9;
        for (const Rgb& c : paletteColours()) nearest = std::min(nearest, distance(mean, c));
        EXPECT_LT(own, 70);
        EXPECT_LT(own, nearest + 25);
    }
}

TEST(DrawArtTiles, TileSizeFollowsTheFolderScale) {
    EXPECT_EQ(patternTileSize(0.5), 64);
    EXPECT_EQ(patternTileSize(0.75), 96);
    EXPECT_EQ(patternTileSize(1.0), 128);
    EXPECT_EQ(patternTileSize(1.3), 166);
    EXPECT_EQ(renderPatternTile(0, patternTileSize(1.3)).width(), 166);
}

}  // namespace assetgen::drawart

namespace assetgen::drawart {

TEST(DrawArtTiles, APatternStandsOutOnTheWhitePage) {
    // A pattern shows through a stroke about half a tile wide on a white page: a tile that is
    // mostly white or a whisper of colour leaves only slivers of its motifs there, so most of
    // every tile is clearly coloured.
    for (int n = 0; n < kPatternCount; ++n) {
        SCOPED_TRACE("pattern " + std::to_string(n + 1));
        const Surface tile = renderPatternTile(n, 128);
        int pale = 0;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x) {
                const uint32_t p = tile.row(y)[x];
                const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
                if (std::min({r, g, b}) >= 232) ++pale;
            }
        EXPECT_LT(pale, tile.width() * tile.height() / 2);
    }
}

}  // namespace assetgen::drawart
