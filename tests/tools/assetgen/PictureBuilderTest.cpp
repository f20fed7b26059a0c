#include "tools/assetgen/pictures/PictureBuilder.h"

#include "tests/tools/assetgen/AssetgenTestSupport.h"

#include <gtest/gtest.h>

using namespace assetgen;
using namespace assetgen::pictures;

namespace {

// The fixture pictures (assets/fixture/README.md, whose tables these tests follow) are drawn on a
// 72-unit square; at 1080 pixels a unit is 15 pixels.
int px(double units) { return static_cast<int>(units * 15.0); }

PictureResult buildFixture(const char* file) {
    PictureResult result;
    std::string error;
    const std::string svg = assetgen_test::readFile(assetgen_test::repoDir() / "assets" / "fixture" / file);
    EXPECT_TRUE(buildPicture(svg, PictureSettings{}, result, error)) << file << ": " << error;
    return result;
}

int regionAt(const PictureResult& r, double ux, double uy) { return r.regions.region.at(px(ux), px(uy)); }

// Places every frame of a written atlas the way a reader does (offset, y up) and returns the map.
Grid<int32_t> readBack(const AtlasFile& atlas) {
    AtlasIndex index;
    std::string error;
    EXPECT_TRUE(parseAtlas(atlas.plist, index, error)) << error;
    const int n = index.frames.empty() ? 0 : index.frames[0].sourceWidth;
    Grid<int32_t> map(n, n, -1);
    for (size_t r = 0; r < index.frames.size(); ++r) {
        const AtlasEntry& e = index.frames[r];
        const int left = static_cast<int>(n / 2.0 + e.offsetX - e.frame.width / 2.0);
        const int top = static_cast<int>(n / 2.0 - e.offsetY - e.frame.height / 2.0);
        for (int y = 0; y < e.frame.height; ++y)
            for (int x = 0; x < e.frame.width; ++x)
                if (atlas.texture.at(e.frame.x + x, e.frame.y + y)[3] == 255) map.at(left + x, top + y) = static_cast<int32_t>(r);
    }
    return map;
}

}  // namespace

TEST(PictureBuilder, OverlappingSquaresGiveFourRegions) {
    const PictureResult r = buildFixture("squares.svg");
    ASSERT_EQ(r.regions.count, 4);
    EXPECT_EQ(regionAt(r, 4, 4), 0);
    EXPECT_EQ(regionAt(r, 66, 8), 0);
    EXPECT_EQ(regionAt(r, 35, 35), 1);  // the overlap, inside both outlines
    EXPECT_EQ(regionAt(r, 20, 20), 2);  // square A outside B
    EXPECT_EQ(regionAt(r, 55, 55), 3);  // square B outside A
    EXPECT_EQ(regionAt(r, 40, 20), 2);
    EXPECT_EQ(regionAt(r, 50, 35), 3);
    // Square A's left outline (x = 12) splits between the background and A at its centre line.
    EXPECT_EQ(r.regions.region.at(px(12) - 3, px(20)), 0);
    EXPECT_EQ(r.regions.region.at(px(12) + 3, px(20)), 2);
    // The outline is black, opaque on its lines and clear elsewhere.
    EXPECT_EQ(r.outline.width, 1080);
    EXPECT_EQ(r.outline.at(px(12), px(20))[3], 255);
    EXPECT_EQ(r.outline.at(px(20), px(20))[3], 0);
    EXPECT_EQ(r.outline.at(px(12), px(20))[0], 0);
    // The preview shows the colours at the slot size.
    EXPECT_EQ(r.preview.width, 232);
    EXPECT_EQ(r.preview.at(0, 0)[3], 0);
    EXPECT_EQ(r.preview.at(60, 60)[3], 255);
}

TEST(PictureBuilder, ColourClosesAGapInTheOutlineAndLinesCloseUncolouredAreas) {
    const PictureResult r = buildFixture("ring.svg");
    ASSERT_EQ(r.regions.count, 4);
    EXPECT_EQ(regionAt(r, 4, 4), 0);
    EXPECT_EQ(regionAt(r, 58, 10), 1);    // inside the empty square
    EXPECT_EQ(regionAt(r, 36, 40), 2);    // the inner disc
    EXPECT_EQ(regionAt(r, 36, 26), 3);    // the ring
    EXPECT_EQ(regionAt(r, 55.5, 40), 3);  // in the outline's gap, still inside the disc
    EXPECT_EQ(regionAt(r, 56.5, 40), 0);  // just outside it
    // The gap is drawn shut along the disc's edge, in the outline's width (2 units), so the
    // child sees where the ring's fill stops.
    EXPECT_EQ(r.outline.at(px(56), px(40))[3], 255);
    EXPECT_EQ(r.outline.at(px(55.2), px(40))[3], 255);
    EXPECT_EQ(r.outline.at(px(57.3), px(40))[3], 0);
    EXPECT_EQ(r.quality.unlinedPixels, 0);
}

TEST(PictureBuilder, ThinShapeJoinsTheShapeItLiesOn) {
    const PictureResult r = buildFixture("thin.svg");
    ASSERT_EQ(r.regions.count, 3);
    EXPECT_EQ(regionAt(r, 36, 26), 0);
    EXPECT_EQ(regionAt(r, 36, 14), 1);                      // the circle
    EXPECT_EQ(regionAt(r, 36, 50), 2);                      // the rectangle
    EXPECT_EQ(regionAt(r, 36, 45.4), regionAt(r, 36, 50));  // the stripe is part of it
    EXPECT_EQ(r.stats.slivers, 1);
    EXPECT_TRUE(regionsLostByHitTest(r.regions, referenceScreens()).empty());
}

TEST(PictureBuilder, RegionAtlasReadsBackOntoTheRegions) {
    const PictureResult r = buildFixture("squares.svg");
    const std::vector<AtlasFrame> frames = regionFrames(r.regions, 0, 0);
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[0].name, "img-1-1-1.png");
    EXPECT_EQ(frames[3].name, "img-1-1-4.png");
    // The background surrounds everything: its frame is the whole square.
    EXPECT_EQ(frames[0].image.width, 1080);
    // The overlap's frame is trimmed to it: from B's left outline to A's right one (centre lines).
    EXPECT_NEAR(frames[1].trimX, px(28), 1);
    EXPECT_NEAR(frames[1].trimX + frames[1].image.width, px(42), 1);

    AtlasFile atlas;
    std::string error;
    ASSERT_TRUE(buildAtlas(frames, "image-1-1.png", AtlasOptions{}, atlas, error)) << error;
    EXPECT_TRUE(checkRegionAtlas(atlas, 0, 0, 4, 1080, error)) << error;
    EXPECT_EQ(readBack(atlas).cells, r.regions.region.cells);

    // The check catches a frame that a reader would put in the wrong place, or a missing frame.
    AtlasFile moved = atlas;
    const size_t at = moved.plist.find("<key>offset</key>", moved.plist.find("img-1-1-2.png"));
    const size_t open = moved.plist.find("{", at);
    moved.plist.replace(open, moved.plist.find("}", open) - open + 1, "{0,0}");
    EXPECT_FALSE(checkRegionAtlas(moved, 0, 0, 4, 1080, error));
    EXPECT_FALSE(checkRegionAtlas(atlas, 0, 0, 5, 1080, error));
    EXPECT_FALSE(checkRegionAtlas(atlas, 0, 1, 4, 1080, error));  // frames named for another level

    // Frame 1 must be the background.
    std::vector<AtlasFrame> swapped = frames;
    std::swap(swapped[0].image, swapped[3].image);
    std::swap(swapped[0].trimX, swapped[3].trimX);
    std::swap(swapped[0].trimY, swapped[3].trimY);
    AtlasFile wrong;
    ASSERT_TRUE(buildAtlas(swapped, "image-1-1.png", AtlasOptions{}, wrong, error)) << error;
    EXPECT_FALSE(checkRegionAtlas(wrong, 0, 0, 4, 1080, error));
    EXPECT_NE(error.find("background"), std::string::npos) << error;
}

TEST(PictureBuilder, RegionsTheHitTestCannotReachAreMergedAndReported) {
    // A band along the top edge, 1.4 units (21 pixels) high: wide enough to be kept as a region,
    // but the colouring page's 7% canvas cuts off the picture's top rows on some screens.
    const char* const svg = R"(<svg viewBox="0 0 72 72" xmlns="http://www.w3.org/2000/svg">
      <g id="color"><rect x="0" y="0" width="72" height="1.4" fill="#EA5A47"/>
        <rect x="20" y="20" width="32" height="32" fill="#61B2E4"/></g>
      <g id="line"><rect x="20" y="20" width="32" height="32" fill="none" stroke="#000" stroke-width="2"/></g>
    </svg>)";
    PictureResult r;
    std::string error;
    PictureSettings settings;
    settings.rules.colourMinRadius = 5.0;  // keep the band (with a line drawn along it) until the hit test
    ASSERT_TRUE(buildPicture(svg, settings, r, error)) << error;
    EXPECT_EQ(r.regions.count, 2);
    EXPECT_EQ(r.regions.region.at(540, 10), 0);
    ASSERT_FALSE(r.hitTestLosses.empty());
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_NE(r.notes[0].find("7%"), std::string::npos);
}

TEST(PictureBuilder, AnOpenLineIsJoinedAcrossAWideOpeningUnlessItsPathCannotBeRead) {
    // A frame and a line from its left side to 5 units short of its right side: an opening of
    // 4 units (60 pixels) between the line's round end and the frame, wider than the gap rule
    // closes. Where the path data cannot be read the line is drawn as far as it goes, but has no
    // ends to join: the picture builds as it would without the rule, and the log says why.
    struct Case {
        const char* d;
        bool joined;
    };
    for (const Case& c : {Case{"M12,36 H54", true}, Case{"M12,36 H54 L", false}}) {
        const std::string svg = std::string(R"(<svg viewBox="0 0 72 72" xmlns="http://www.w3.org/2000/svg">
          <g id="color"><rect x="12" y="12" width="48" height="48" fill="#61B2E4"/></g>
          <g id="line" fill="none" stroke="#000" stroke-width="2" stroke-linecap="round">
            <rect x="12" y="12" width="48" height="48"/><path d=")") + c.d + R"("/></g></svg>)";
        PictureResult r;
        std::string error;
        ASSERT_TRUE(buildPicture(svg, PictureSettings{}, r, error)) << c.d << ": " << error;
        EXPECT_EQ(r.stats.endsJoined, c.joined ? 1 : 0) << c.d;
        EXPECT_EQ(r.regions.count, c.joined ? 3 : 2) << c.d;
        EXPECT_EQ(regionAt(r, 56, 30) != regionAt(r, 56, 42), c.joined) << c.d;
        EXPECT_EQ(r.outline.at(px(57), px(36))[3] == 255, c.joined) << c.d;  // the join, drawn black
        EXPECT_EQ(r.quality.unlinedPixels, 0) << c.d;
        EXPECT_EQ(r.notes.size(), c.joined ? 0u : 1u) << c.d;
        if (!c.joined && !r.notes.empty()) {
            EXPECT_NE(r.notes[0].find("unreadable geometry"), std::string::npos) << r.notes[0];
        }
    }
}
