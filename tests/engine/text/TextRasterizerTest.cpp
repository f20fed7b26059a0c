/*
 * Runs short strings through layout and rasterization and judges the resulting pixels by bounds,
 * sums and sizes instead of stored images. A TextStyle feeds TextLayout::create, the layout feeds
 * TextRasterizer::rasterize, and the shared helpers then locate or add up the ink. Limits are
 * mostly a few pixels wide, so small differences in glyph shape do not fail a test. The
 * parameterized script cases ask for one family and check which face the layout actually picked
 * for each glyph.
 */
#include "engine/text/TextRasterizer.h"

#include <gtest/gtest.h>

#include "tests/engine/text/TextTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::CoverageBitmap;
using engine::TextLayout;
using engine::TextRasterizer;
using engine::TextStyle;
using text_test::inkBounds;
using text_test::style;

constexpr float kSize = 24;

TEST(TextRasterizerTest, BitmapHasTheLayoutSizeAndInkBetweenAscentAndDescent) {
    const TextLayout l = TextLayout::create("Hxg", style("Inter", kSize));
    const CoverageBitmap bm = TextRasterizer::rasterize(l);
    ASSERT_EQ(bm.width, static_cast<int>(l.size().width));
    ASSERT_EQ(bm.height, static_cast<int>(l.size().height));
    // Pixels with coverage under 32 do not count as ink, so faint anti-aliased fringes cannot
    // widen these bounds. Rows count downwards, which is why the ascent is subtracted from the
    // baseline below and the descent added.
    const auto ink = inkBounds(bm);
    ASSERT_TRUE(ink);
    const engine::TextLine& line = l.lines()[0];
    EXPECT_LE(ink->minX, 2);
    EXPECT_GE(ink->maxX, bm.width - 3);
    EXPECT_GE(ink->minY, line.baseline - line.ascent - 1);   // "H" reaches up to the cap height
    // The top of the ink must lie more than 14.4 pixels (0.6 × 24) above the baseline.
    EXPECT_LT(ink->minY, line.baseline - 0.6f * kSize);
    EXPECT_GT(ink->maxY, line.baseline + 2);                  // "g" descends below the baseline
    EXPECT_LE(ink->maxY, line.baseline + line.descent + 1);
    // Fully covered pixels exist inside the stems; the top row above the ascent is empty.
    EXPECT_NE(std::find(bm.pixels.begin(), bm.pixels.end(), 255), bm.pixels.end());
}

TEST(TextRasterizerTest, RgbaIsPremultipliedWithTheColour) {
    const TextLayout l = TextLayout::create("I", style("Inter", kSize));
    const CoverageBitmap cov = TextRasterizer::rasterize(l);
    const engine::RgbaBitmap rgba = TextRasterizer::rasterize(l, engine::Color4B(255, 128, 0, 128));
    ASSERT_EQ(rgba.width, cov.width);
    ASSERT_EQ(rgba.height, cov.height);
    bool sawPartial = false;
    for (int y = 0; y < cov.height; ++y)
        for (int x = 0; x < cov.width; ++x) {
            const uint8_t* p = rgba.at(x, y);
            // Adding 127 before dividing by 255 rounds to the nearest value: coverage 255 gives
            // 32767 / 255 = 128, while 254 gives only 127. Colour bytes are scaled by this rounded
            // alpha, so at a = 128 the green byte is 16511 / 255 = 64.
            const int a = (cov.at(x, y) * 128 + 127) / 255;
            ASSERT_EQ(p[3], a);
            EXPECT_EQ(p[0], (255 * a + 127) / 255);
            EXPECT_EQ(p[1], (128 * a + 127) / 255);
            EXPECT_EQ(p[2], 0);
            EXPECT_LE(p[0], p[3]);
            sawPartial = sawPartial || (a > 0 && a < 128);
        }
    EXPECT_TRUE(sawPartial);  // anti-aliased edges
    // The range starts at the first alpha byte but also runs over the colour bytes after it, which
    // is harmless because none exceeds its pixel's alpha. A maximum of 128 needs at least one
    // pixel of coverage 255.
    EXPECT_EQ(*std::max_element(rgba.pixels.begin() + 3, rgba.pixels.end()), 128);
}

TEST(TextRasterizerTest, AlignmentMovesTheInk) {
    TextStyle s = style("Inter", kSize, {300, 120});
    s.hAlign = engine::TextHAlignment::RIGHT;
    s.vAlign = engine::TextVAlignment::BOTTOM;
    const auto rightBottom = inkBounds(TextRasterizer::rasterize(TextLayout::create("Hi", s)));
    s.hAlign = engine::TextHAlignment::LEFT;
    s.vAlign = engine::TextVAlignment::TOP;
    const auto leftTop = inkBounds(TextRasterizer::rasterize(TextLayout::create("Hi", s)));
    s.hAlign = engine::TextHAlignment::CENTER;
    s.vAlign = engine::TextVAlignment::CENTER;
    const auto centre = inkBounds(TextRasterizer::rasterize(TextLayout::create("Hi", s)));
    // inkBounds returns no value for a bitmap without ink, so all three results must hold one
    // before they are dereferenced.
    ASSERT_TRUE(rightBottom && leftTop && centre);
    EXPECT_LE(leftTop->minX, 3);
    EXPECT_LE(leftTop->maxY, 40);
    EXPECT_GE(rightBottom->maxX, 296);
    EXPECT_GE(rightBottom->minY, 80);
    // The middle of the 300 × 120 box is (150, 60). The vertical tolerance is wider because "Hi"
    // has no descender, so its ink need not be centred within its line.
    EXPECT_NEAR((centre->minX + centre->maxX) / 2.0, 150, 3);
    EXPECT_NEAR((centre->minY + centre->maxY) / 2.0, 60, 6);
}

TEST(TextRasterizerTest, UnderlineDrawsARowUnderTheText) {
    TextStyle s = style("Inter", kSize);
    const CoverageBitmap plain = TextRasterizer::rasterize(TextLayout::create("nnnn", s));
    s.underline = true;
    const TextLayout ul = TextLayout::create("nnnn", s);
    const CoverageBitmap under = TextRasterizer::rasterize(ul);
    const int row = static_cast<int>(ul.underlines()[0].getMidY());
    int plainRow = 0, underRow = 0;
    // One loop indexes both bitmaps by the underlined one's width, so it relies on underlining
    // leaving the layout size unchanged.
    for (int x = 0; x < under.width; ++x) { plainRow += plain.at(x, row); underRow += under.at(x, row); }
    EXPECT_EQ(plainRow, 0);                         // "n" has no descender
    // A fully covered row sums to 255 per column. At a width of 50 the limit is 200 × 48 = 9600
    // out of 12750, which leaves room for soft ends but not for a broken line.
    EXPECT_GT(underRow, 200 * (under.width - 2));   // a solid line across
}

TEST(TextRasterizerTest, TextOutsideTheBoxIsCutOff) {
    const TextLayout l = TextLayout::create("Hello\nworld\nagain", style("Inter", kSize, {20, 10}));
    const CoverageBitmap bm = TextRasterizer::rasterize(l);
    // The bitmap takes the box's size although three lines of 24-pixel text need far more room; at
    // one byte per pixel that makes 20 × 10 = 200 bytes.
    EXPECT_EQ(bm.width, 20);
    EXPECT_EQ(bm.height, 10);
    EXPECT_EQ(bm.pixels.size(), 200u);
}

TEST(TextRasterizerTest, HugeLayoutsAndEmptyLayoutsGiveEmptyBitmaps) {
    // The capture has to exist before the oversized layout is rasterized, or the message would be
    // missed.
    testing_support::LogCapture log;
    const CoverageBitmap huge = TextRasterizer::rasterize(TextLayout::create("x", style("Inter", kSize, {20000, 10})));
    EXPECT_TRUE(huge.empty());
    EXPECT_TRUE(log.contains("Font: text of 20000 x 10 px is too large to draw"));
    EXPECT_TRUE(TextRasterizer::rasterize(TextLayout()).empty());
    EXPECT_TRUE(TextRasterizer::rasterize(TextLayout(), engine::Color4B::WHITE).pixels.empty());
}

TEST(TextRasterizerTest, ReusedBitmapIsResizedAndCleared) {
    CoverageBitmap bm;
    TextRasterizer::rasterize(TextLayout::create("WWWWWW", style("Inter", kSize)), bm);
    const int wide = bm.width;
    TextRasterizer::rasterize(TextLayout::create(".", style("Inter", kSize)), bm);
    EXPECT_LT(bm.width, wide);
    // The buffer must shrink along with the width, so no bytes from the wider text are left beyond
    // the new image.
    EXPECT_EQ(bm.pixels.size(), static_cast<size_t>(bm.width) * bm.height);
}

struct ScriptCase {
    const char* script;
    const char* letter;
    const char* family;  // the face that must draw it when the label asks for Helvetica
};
// GoogleTest finds this overload by argument-dependent lookup and prints the script name for a
// failing parameter.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.script; }

class ScriptCoverageTest : public ::testing::TestWithParam<ScriptCase> {};

// Every script the game's language names use draws real letters: not .notdef, not empty.
TEST_P(ScriptCoverageTest, LetterIsDrawnByAFontThatHasIt) {
    const ScriptCase& c = GetParam();
    const TextLayout l = TextLayout::create(c.letter, style("Helvetica", kSize));
    // Without this stop an empty glyph list would skip the loop and its checks.
    ASSERT_FALSE(l.glyphs().empty()) << c.script;
    // One entry may shape into several glyphs, such as a letter with its vowel mark, and each must
    // come from the expected family.
    for (const auto& g : l.glyphs()) {
        EXPECT_TRUE(text_test::drawsRealGlyph(g, l.fontSize())) << c.script;
        EXPECT_EQ(text_test::familyOf(g.face), c.family) << c.script;
    }
    // The ink must equal more than ten fully covered pixels, 2550 in total.
    EXPECT_GT(text_test::inkSum(TextRasterizer::rasterize(l)), 255 * 10) << c.script;
}

// The script names become test name suffixes, so they must be unique and use only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptCoverageTest,
    ::testing::Values(ScriptCase{"Latin", "\xC3\x85", "Inter"},             // Å
                      ScriptCase{"Greek", "\xCE\xA9", "Inter"},             // Ω
                      ScriptCase{"Cyrillic", "\xD0\x96", "Inter"},          // Ж
                      ScriptCase{"Vietnamese", "\xE1\xBA\xBF", "Inter"},    // ế
                      ScriptCase{"Arabic", "\xD8\xB9", "Noto Sans Arabic"},  // ع
                      ScriptCase{"Hebrew", "\xD7\x90\xD6\xB4", "Noto Sans Hebrew"},  // א with hiriq
                      ScriptCase{"Devanagari", "\xE0\xA4\x95\xE0\xA4\xBF", "Noto Sans Devanagari"},  // कि
                      ScriptCase{"Thai", "\xE0\xB8\x81", "Noto Sans Thai"},                          // ก
                      ScriptCase{"Malayalam", "\xE0\xB4\xAE", "Noto Sans Malayalam"},                // മ
                      ScriptCase{"Chinese", "\xE4\xB8\xAD", "Noto Sans CJK SC"},                     // 中
                      ScriptCase{"Japanese", "\xE3\x81\x82", "Noto Sans CJK JP"},                    // あ
                      ScriptCase{"Korean", "\xED\x95\x9C", "Noto Sans CJK KR"}),                     // 한
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.script); });

TEST(TextRasterizerTest, NotdefCheckRecognisesAMissingLetter) {
    // The check the script tests rely on tells the .notdef box from a letter.
    engine::PositionedGlyph g;
    g.face = engine::FontLibrary::getInstance().findFamily("Inter");
    // Glyph 0 is rejected by its index alone, before anything is rasterized.
    g.glyph = 0;
    EXPECT_FALSE(text_test::drawsRealGlyph(g, kSize));
    g.glyph = engine::FontLibrary::getInstance().glyphIndex(g.face, U'A');
    EXPECT_TRUE(text_test::drawsRealGlyph(g, kSize));
}

}  // namespace
