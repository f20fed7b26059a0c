#include "tools/assetgen/pictures/OpenMojiSvg.h"

#include "tools/assetgen/SvgRenderer.h"

#include <gtest/gtest.h>

using namespace assetgen;
using namespace assetgen::pictures;

namespace {

// Colour shapes: a rectangle whose fill comes from its group, one whose fill is in a style, a half
// transparent one; the line group: a black frame, a dark grey stroke and a white highlight.
const char* const kSvg = R"(<svg id="emoji" viewBox="0 0 72 72" xmlns="http://www.w3.org/2000/svg">
  <g id="color">
    <g fill="#EA5A47"><rect x="4" y="4" width="30" height="30"/></g>
    <rect x="38" y="4" width="30" height="30" style="fill:#61b2e4;stroke:none"/>
    <rect x="4" y="38" width="30" height="30" fill="#FCEA2B" opacity="0.5"/>
    <rect x="40" y="40" width="1" height="1" fill="none" stroke="none"/>
  </g>
  <g id="skin"><circle cx="53" cy="53" r="6" fill="#FFFFFF"/></g>
  <g id="line">
    <rect x="4" y="4" width="64" height="64" fill="none" stroke="#000" stroke-width="2"/>
    <line x1="36" y1="10" x2="36" y2="60" stroke="#3F3F3F" stroke-width="0.5"/>
    <circle cx="20" cy="53" r="4" fill="#FFFFFF"/>
  </g>
</svg>)";

}  // namespace

TEST(OpenMojiSvg, SplitsColourShapesAndTheBlackOutline) {
    SvgLayers layers;
    std::string error;
    ASSERT_TRUE(splitOpenMojiSvg(kSvg, OutlineStyle{2.0}, layers, error)) << error;
    // Painter's order; the invisible rectangle is no shape; the white highlight of the line group last.
    EXPECT_EQ(layers.shapePaint, (std::vector<std::string>{"#ea5a47", "#61b2e4", "#fcea2b", "#ffffff", "#ffffff"}));

    // The label document: every pixel is transparent or exactly one shape's label colour.
    const RgbaImage labels = renderSvg(layers.labels, 144, 144, &error);
    ASSERT_FALSE(labels.empty()) << error;
    for (int y = 0; y < 144; ++y) {
        for (int x = 0; x < 144; ++x) {
            const uint8_t* p = labels.at(x, y);
            ASSERT_TRUE(p[3] == 0 || p[3] == 255) << x << "," << y;
            if (p[3] == 255) {
                ASSERT_LT(labelFromPixel(p), 5) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(labelFromPixel(labels.at(38, 38)), 0);    // (19, 19) in SVG units
    EXPECT_EQ(labelFromPixel(labels.at(106, 38)), 1);
    EXPECT_EQ(labelFromPixel(labels.at(20, 90)), 2);    // drawn opaque despite its opacity
    EXPECT_EQ(labelFromPixel(labels.at(106, 106)), 3);  // the skin group counts as colour
    EXPECT_EQ(labelFromPixel(labels.at(40, 106)), 4);   // the highlight sits on top
    EXPECT_EQ(labelFromPixel(labels.at(2, 2)), -1);

    // The outline: black only, the widened grey line included, the highlight left out.
    const RgbaImage outline = renderSvg(layers.outline, 144, 144, &error);
    ASSERT_FALSE(outline.empty()) << error;
    for (int y = 0; y < 144; ++y) {
        for (int x = 0; x < 144; ++x) {
            const uint8_t* p = outline.at(x, y);
            if (p[3] > 0) {
                ASSERT_EQ(p[0] + p[1] + p[2], 0) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(outline.at(8, 72)[3], 255);   // the frame at x = 4
    EXPECT_EQ(outline.at(72, 72)[3], 255);  // the 0.5-wide line, now 2 units (4 pixels) wide
    EXPECT_EQ(outline.at(75, 72)[3], 0);
    EXPECT_EQ(outline.at(40, 106)[3], 0);   // no highlight in the outline
}

TEST(OpenMojiSvg, RejectsWhatIsNotAnSvg) {
    for (const char* text : {"", "<html/>", "<svg><g></svg>"}) {
        SvgLayers layers;
        std::string error;
        EXPECT_FALSE(splitOpenMojiSvg(text, OutlineStyle{}, layers, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(OpenMojiSvg, NamesTheStrokeOfEveryLinePixelAndFindsTheOpenEnds) {
    // A closed frame, an open line inside a moved group, and a path whose data cannot be read.
    const char* const svg = R"svg(<svg viewBox="0 0 72 72" xmlns="http://www.w3.org/2000/svg">
  <g id="color"><rect x="4" y="4" width="64" height="64" fill="#EA5A47"/></g>
  <g id="line" fill="none" stroke="#000" stroke-width="2">
    <rect x="4" y="4" width="64" height="64"/>
    <g transform="translate(10,0)"><path d="M10,36 h20"/></g>
    <path d="M10,50 L20"/>
  </g>
</svg>)svg";
    SvgLayers layers;
    std::string error;
    ASSERT_TRUE(splitOpenMojiSvg(svg, OutlineStyle{2.0}, layers, error)) << error;
    EXPECT_EQ(layers.viewBox[2], 72.0);
    ASSERT_EQ(layers.lineEnds.size(), 2u);
    EXPECT_EQ(layers.lineEnds[0].shape, 1);
    EXPECT_NEAR(layers.lineEnds[0].end.x, 20.0, 1e-9);
    EXPECT_NEAR(layers.lineEnds[0].end.dx, -1.0, 1e-9);
    EXPECT_NEAR(layers.lineEnds[1].end.x, 40.0, 1e-9);
    EXPECT_NEAR(layers.lineEnds[1].end.dx, 1.0, 1e-9);
    ASSERT_EQ(layers.warnings.size(), 1u);
    EXPECT_NE(layers.warnings[0].find("line shape 2"), std::string::npos) << layers.warnings[0];

    // At 2 pixels a unit: the frame is stroke 0, the moved line stroke 1, both crisp.
    const RgbaImage strokes = renderSvg(layers.strokes, 144, 144, &error);
    ASSERT_FALSE(strokes.empty()) << error;
    EXPECT_EQ(labelFromPixel(strokes.at(8, 70)), 0);
    EXPECT_EQ(labelFromPixel(strokes.at(60, 72)), 1);
    EXPECT_EQ(labelFromPixel(strokes.at(60, 60)), -1);
}
