/*
 * Checks the atlas writer by reading its output back: names, sizes, offsets and texture pixels
 * must match the frames that went in. Bad frames and malformed property lists must be refused, and
 * trimming must keep the placement in the source image. The rectangle packer under test is held to
 * the same spacing rule through overlapsWithPadding, which both groups of tests share.
 */
#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/RectPacker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace assetgen;

namespace {

// A w × h frame filled with a colour derived from `seed`, with a transparent first column.
AtlasFrame frame(const std::string& name, int w, int h, int seed, int sourceW, int sourceH, int tx, int ty) {
    // The transparent first column shows that the writer stores frames as given: a second trim
    // would make the width one less. Red tells frames apart, green and blue tell pixels apart;
    // green wraps at x = 256, which the 300-pixel frame reaches.
    AtlasFrame f;
    f.name = name;
    f.image = RgbaImage(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 1; x < w; ++x) {
            uint8_t* p = f.image.at(x, y);
            p[0] = static_cast<uint8_t>(seed * 40);
            p[1] = static_cast<uint8_t>(x);
            p[2] = static_cast<uint8_t>(y);
            p[3] = 255;
        }
    }
    f.sourceWidth = sourceW;
    f.sourceHeight = sourceH;
    f.trimX = tx;
    f.trimY = ty;
    return f;
}

// True when the gap between two rectangles is smaller than `padding` on both axes. With padding 2,
// a rectangle ending at x = 12 clears one starting at 14, but not one starting at 13.
bool overlapsWithPadding(const PixelRect& a, const PixelRect& b, int padding) {
    return a.x < b.x + b.width + padding && b.x < a.x + a.width + padding && a.y < b.y + b.height + padding &&
           b.y < a.y + a.height + padding;
}

}  // namespace

TEST(Atlas, WrittenFramesReadBackToTheirPixelsAndPlacement) {
    const std::vector<AtlasFrame> frames = {
        frame("img-1-1-1.png", 300, 200, 1, 400, 400, 0, 0),
        frame("img-1-1-2.png", 51, 17, 2, 400, 400, 349, 383),  // touches the bottom-right corner
        frame("img-1-1-3.png", 20, 120, 3, 400, 400, 7, 100),   // odd offsets: halves in `offset`
        frame("preview.png", 64, 64, 4, 64, 64, 0, 0),          // untrimmed
    };
    AtlasFile atlas;
    std::string error;
    ASSERT_TRUE(buildAtlas(frames, "image-1-1.png", AtlasOptions{}, atlas, error)) << error;

    AtlasIndex index;
    ASSERT_TRUE(parseAtlas(atlas.plist, index, error)) << error;
    EXPECT_EQ(index.format, 2);
    EXPECT_EQ(index.textureFileName, "image-1-1.png");
    EXPECT_EQ(index.width, atlas.texture.width);
    EXPECT_EQ(index.height, atlas.texture.height);
    ASSERT_EQ(index.frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const AtlasFrame& f = frames[i];
        const AtlasEntry& e = index.frames[i];
        SCOPED_TRACE(f.name);
        EXPECT_EQ(e.name, f.name);
        EXPECT_FALSE(e.rotated);
        EXPECT_EQ(e.frame.width, f.image.width);
        EXPECT_EQ(e.frame.height, f.image.height);
        EXPECT_EQ(e.sourceWidth, f.sourceWidth);
        EXPECT_EQ(e.sourceHeight, f.sourceHeight);
        EXPECT_EQ(e.sourceColorRect, (PixelRect{f.trimX, f.trimY, f.image.width, f.image.height}));
        // The offset places the trimmed pixels where they were in the untrimmed image (y up).
        EXPECT_DOUBLE_EQ(f.sourceWidth / 2.0 + e.offsetX - e.frame.width / 2.0, f.trimX);
        // The second frame works out as offsetX = 349 - 200 + 25.5 = 174.5 and offsetY = 200 - 8.5
        // - 383 = -191.5, so offsets must survive the text form with their halves.
        EXPECT_DOUBLE_EQ(f.sourceHeight / 2.0 - e.offsetY - e.frame.height / 2.0, f.trimY);
        // The texture holds the frame's pixels at its rectangle, padded from the edges.
        EXPECT_GE(e.frame.x, 2);
        EXPECT_GE(e.frame.y, 2);
        EXPECT_LE(e.frame.x + e.frame.width + 2, index.width);
        EXPECT_LE(e.frame.y + e.frame.height + 2, index.height);
        for (int y = 0; y < f.image.height; ++y) {
            // Rows are compared one at a time because the texture is wider than the frame.
            ASSERT_EQ(std::memcmp(atlas.texture.at(e.frame.x, e.frame.y + y), f.image.at(0, y), f.image.width * 4), 0);
        }
        // Looking only at earlier frames tests each pair once.
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(overlapsWithPadding(e.frame, index.frames[j].frame, 2));
    }
    // The same input gives the same bytes.
    AtlasFile again;
    // A second build catches any dependence on unordered containers or addresses, which would make
    // the output files change between runs.
    ASSERT_TRUE(buildAtlas(frames, "image-1-1.png", AtlasOptions{}, again, error));
    EXPECT_EQ(again.plist, atlas.plist);
    EXPECT_EQ(again.texture.pixels, atlas.texture.pixels);
}

TEST(Atlas, RejectsFramesItCannotWrite) {
    struct Case {
        const char* what;
        std::vector<AtlasFrame> frames;
        int maxSize;
    };
    // Each case breaks a single rule. In the third, trimX 1 plus width 4 reaches 5 in a source 4
    // wide; in the last, a width of 100 cannot fit a limit of 64.
    const Case cases[] = {
        {"repeated name", {frame("a.png", 4, 4, 1, 4, 4, 0, 0), frame("a.png", 4, 4, 2, 4, 4, 0, 0)}, 64},
        {"empty image", {AtlasFrame{"a.png", RgbaImage(), 4, 4, 0, 0}}, 64},
        {"outside its source", {frame("a.png", 4, 4, 1, 4, 4, 1, 0)}, 64},
        {"too large", {frame("a.png", 100, 10, 1, 100, 10, 0, 0)}, 64},
    };
    for (const Case& c : cases) {
        AtlasFile atlas;
        std::string error;
        EXPECT_FALSE(buildAtlas(c.frames, "t.png", AtlasOptions{2, c.maxSize}, atlas, error)) << c.what;
        // A refusal must also say why, since the message is all a caller can show.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(Atlas, ParseRejectsMalformedPropertyLists) {
    // The last text has both sections, but its frame holds one pair of numbers where a rectangle
    // needs two.
    const char* const texts[] = {
        "not xml <",
        "<plist><array/></plist>",
        "<plist><dict><key>frames</key><dict/></dict></plist>",  // no metadata
        "<plist><dict><key>frames</key><dict><key>a</key><dict><key>frame</key><string>{{1,2}}</string>"
        "</dict></dict><key>metadata</key><dict><key>size</key><string>{4,4}</string></dict></dict></plist>",
    };
    for (const char* text : texts) {
        AtlasIndex index;
        std::string error;
        EXPECT_FALSE(parseAtlas(text, index, error)) << text;
    }
}

TEST(Atlas, TrimmedFrameKeepsOnlyTheVisiblePixels) {
    // The two visible pixels span columns 3 to 6 and rows 2 to 5, hence a 4 × 4 frame in which (6,
    // 5) becomes (3, 3). An alpha of 7 is enough to count as visible.
    RgbaImage img(10, 8);
    img.at(3, 2)[3] = 255;
    img.at(6, 5)[3] = 7;
    const AtlasFrame f = trimmedFrame("x.png", img);
    EXPECT_EQ(f.trimX, 3);
    EXPECT_EQ(f.trimY, 2);
    EXPECT_EQ(f.image.width, 4);
    EXPECT_EQ(f.image.height, 4);
    EXPECT_EQ(f.image.at(3, 3)[3], 7);
    EXPECT_EQ(f.sourceWidth, 10);
    EXPECT_EQ(f.sourceHeight, 8);

    // A fully transparent image becomes a 1 × 1 frame rather than an empty one, which buildAtlas
    // would refuse.
    const AtlasFrame empty = trimmedFrame("e.png", RgbaImage(5, 5));
    EXPECT_EQ(empty.image.width, 1);
    EXPECT_EQ(empty.image.height, 1);
    EXPECT_EQ(empty.sourceWidth, 5);
}

namespace {

// Places must come back in the order of `sizes`, with no rotation. The helper returns void because
// ASSERT_FALSE needs that, and a failure there leaves only the helper, not the calling test.
void expectApartAndInside(const std::vector<PackSize>& sizes, const PackResult& r) {
    for (size_t i = 0; i < sizes.size(); ++i) {
        const PixelRect& a = r.places[i];
        EXPECT_EQ(a.width, sizes[i].width);
        EXPECT_EQ(a.height, sizes[i].height);
        EXPECT_GE(a.x, 2);
        EXPECT_GE(a.y, 2);
        EXPECT_LE(a.x + a.width + 2, r.width);
        EXPECT_LE(a.y + a.height + 2, r.height);
        for (size_t j = 0; j < i; ++j) ASSERT_FALSE(overlapsWithPadding(a, r.places[j], 2)) << i << " " << j;
    }
}

}  // namespace

TEST(RectPacker, ManyRectanglesFitWithoutTouching) {
    // The fixed seed makes a failure repeatable.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> side(1, 300);
    std::vector<PackSize> sizes(300);
    for (auto& s : sizes) s = {side(rng), side(rng)};
    const PackResult r = packRectangles(sizes, 2, 4096);
    ASSERT_TRUE(r.ok);
    EXPECT_LE(r.width, 4096);
    EXPECT_LE(r.height, 4096);
    expectApartAndInside(sizes, r);
    // Into a given width: exactly that wide, no higher than needed.
    for (int width : {1024, 2048}) {
        SCOPED_TRACE(width);
        const PackResult w = packRectanglesInWidth(sizes, 2, width, 8192);
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.width, width);
        expectApartAndInside(sizes, w);
        int lowest = 0;
        for (const PixelRect& p : w.places) lowest = std::max(lowest, p.y + p.height);
        // The height is the lowest bottom edge plus the padding below it, with no rounding up.
        EXPECT_EQ(w.height, lowest + 2);
    }
    EXPECT_FALSE(packRectanglesInWidth({{300, 10}}, 2, 256, 4096).ok) << "wider than the texture";
    // Sides averaging about 150 make 300 rectangles cover roughly 6.8 million pixels, far more
    // than the 1,048,576 available.
    EXPECT_FALSE(packRectanglesInWidth(sizes, 2, 1024, 1024).ok) << "higher than allowed";
    // The limit case: 2 + 252 + 2 = 256.
    EXPECT_TRUE(packRectanglesInWidth({{252, 10}}, 2, 256, 4096).ok) << "exactly as wide, padding on both sides";
    const PackResult again = packRectangles(sizes, 2, 4096);
    EXPECT_EQ(again.places, r.places);
    EXPECT_FALSE(packRectangles({{5000, 10}}, 2, 4096).ok);
}
