/*
 * Checks TextLayout::create() by feeding it text and a style and inspecting the lines, glyphs and
 * underlines it returns. The tests go from measuring and paragraph breaks through wrapping,
 * bidirectional order and alignment to font fallback and bad input. Glyphs are found by the byte
 * offset of their character in the UTF-8 source, so their x positions reveal the visual order
 * whatever order they are stored in. Most expectations are relations or tolerances between layouts
 * rather than exact font metrics. Layouts share no state here, so the tests can run in any order.
 */
#include "engine/text/TextLayout.h"

#include <cmath>
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "tests/engine/text/TextTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Size;
using engine::TextHAlignment;
using engine::TextLayout;
using engine::TextStyle;
using engine::TextVAlignment;
using text_test::glyphAt;
using text_test::style;

// The wrap widths below are chosen for this size; changing it moves the line breaks that the tests
// expect.
constexpr float kSize = 20;

TEST(TextLayoutTest, WiderTextIsWiderAndOneLineIsOneFontLineHigh) {
    const TextLayout a = TextLayout::create("Colour", style("Inter", kSize));
    const TextLayout b = TextLayout::create("Colour the zoo", style("Inter", kSize));
    ASSERT_EQ(a.lines().size(), 1u);
    EXPECT_GT(a.size().width, 30);
    EXPECT_GT(b.size().width, a.size().width + 30);
    // The height comes from the font, not from the letters, so both texts are equally high.
    EXPECT_EQ(a.size().height, b.size().height);
    EXPECT_NEAR(a.size().height, std::ceil(a.fontLineHeight()), 1.0f);
    EXPECT_GT(a.fontLineHeight(), kSize);           // ascent + descent exceed the em
    EXPECT_LT(a.fontLineHeight(), 1.5f * kSize);
    // Twice the font size gives about twice the width; the 3 pixels absorb rounding in both
    // layouts.
    const TextLayout big = TextLayout::create("Colour", style("Inter", 2 * kSize));
    EXPECT_NEAR(big.size().width, 2 * a.size().width, 3.0f);
}

TEST(TextLayoutTest, TrailingAndLeadingSpacesCountOnAnUnwrappedLine) {
    // Labels such as "Change " sit in a row next to an icon and rely on the space.
    const float plain = TextLayout::create("Change", style("Inter", kSize)).size().width;
    EXPECT_GT(TextLayout::create("Change ", style("Inter", kSize)).size().width, plain + 3);
    // Three leading spaces must add more than 9 pixels, the same 3 for each as the single trailing
    // space above.
    EXPECT_GT(TextLayout::create("   Change", style("Inter", kSize)).size().width, plain + 9);
}

// Without text the size is just the box: 0 by 0 when none is given, 120 by 40 when it is.
TEST(TextLayoutTest, EmptyTextHasNoLinesAndTheBoxSize) {
    EXPECT_EQ(TextLayout::create("", style("Inter", kSize)).size(), Size(0, 0));
    EXPECT_TRUE(TextLayout::create("", style("Inter", kSize)).lines().empty());
    EXPECT_EQ(TextLayout::create("", style("Inter", kSize, {120, 40})).size(), Size(120, 40));
}

TEST(TextLayoutTest, NewlinesStartParagraphsAndBlankLinesKeepTheirHeight) {
    const TextLayout one = TextLayout::create("a", style("Inter", kSize));
    // Both spellings give the lines a, b, blank and c. In the second, "\r\n" counts as one break
    // and each lone "\r" as another.
    for (const char* text : {"a\nb\n\nc", "a\r\nb\r\rc"}) {
        const TextLayout l = TextLayout::create(text, style("Inter", kSize));
        ASSERT_EQ(l.lines().size(), 4u) << text;
        EXPECT_EQ(l.lines()[2].glyphCount, 0u);
        EXPECT_NEAR(l.size().height, 4 * one.lines()[0].height, 2.0f);
        // Line breaks leave no glyphs behind, only the three letters do.
        EXPECT_EQ(l.glyphs().size(), 3u);
    }
}

TEST(TextLayoutTest, ControlCharactersAreDroppedAndTabsAreSpaces) {
    // The explicit length of 5 covers a, two control characters, b and DEL. The literal is split
    // because b is a hex digit and would otherwise be read as part of the escape before it.
    const TextLayout withControls = TextLayout::create(std::string("a\x01\x1b" "b\x7f", 5), style("Inter", kSize));
    EXPECT_EQ(withControls.glyphs().size(), 2u);
    EXPECT_EQ(TextLayout::create("a\tb", style("Inter", kSize)).size().width,
              TextLayout::create("a b", style("Inter", kSize)).size().width);
}

// 0xC0 cannot start a sequence and 0xAF is a stray continuation byte, so each gets its own
// replacement. The cut-off four-byte sequence at the end gets a single one.
TEST(TextLayoutTest, IllFormedUtf8ShowsReplacementGlyphs) {
    const TextLayout l = TextLayout::create("a\xC0\xAF" "b\xF0\x9F", style("Inter", kSize));
    ASSERT_EQ(l.glyphs().size(), 5u);  // a, two U+FFFD, b, one U+FFFD
    const engine::FontFaceId face = l.glyphs()[1].face;
    EXPECT_EQ(l.glyphs()[1].glyph, engine::FontLibrary::getInstance().glyphIndex(face, 0xFFFD));
    // Glyph 0 is a font's missing-glyph box, so this makes sure the face really has a replacement
    // character.
    EXPECT_NE(l.glyphs()[1].glyph, 0u);
    // Offsets refer to the original bytes: b is at 1 + 2 = 3, not at 7, where it would be if each
    // bad byte had become a three-byte U+FFFD.
    EXPECT_EQ(l.glyphs()[3].textOffset, 3u);
}

// The name becomes part of the test name, so it may hold only letters, digits and underscores. The
// width is in the layout's pixels.
struct WrapCase {
    const char* name;
    const char* text;
    float width;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class TextWrapTest : public ::testing::TestWithParam<WrapCase> {};

// Wrapping gives more lines than the unwrapped text, none wider than the width, and lines that
// together hold every character once, in order.
TEST_P(TextWrapTest, LinesFitTheWidthAndCoverTheText) {
    const WrapCase& c = GetParam();
    const TextLayout single = TextLayout::create(c.text, style("Inter", kSize));
    const TextLayout wrapped = TextLayout::create(c.text, style("Inter", kSize, {c.width, 0}));
    // A height of 0 leaves the height open, so the text can grow downwards as it wraps.
    ASSERT_EQ(single.lines().size(), 1u);
    EXPECT_GT(wrapped.lines().size(), 1u);
    // A wrapped layout reports the requested width, rounded up, even if its longest line is
    // shorter.
    EXPECT_EQ(wrapped.size().width, std::ceil(c.width));
    EXPECT_GT(wrapped.size().height, single.size().height);
    // Each line must begin at the byte where the one before it ended. Starting at 0 and ending at
    // the text's length, this rules out lost and repeated characters, including the spaces at
    // breaks.
    uint32_t expectedBegin = 0;
    for (const engine::TextLine& line : wrapped.lines()) {
        // The small margin only covers floating-point error in summed glyph widths.
        EXPECT_LE(line.width, c.width + 0.05f) << c.name;
        EXPECT_EQ(line.textBegin, expectedBegin) << c.name;
        EXPECT_GT(line.glyphCount, 0u) << c.name;
        expectedBegin = line.textEnd;
    }
    EXPECT_EQ(wrapped.lines().back().textEnd, std::strlen(c.text));
    for (size_t i = 1; i < wrapped.lines().size(); ++i)
        EXPECT_GT(wrapped.lines()[i].top, wrapped.lines()[i - 1].top);
}

// The cases differ in where a break is possible: between words, inside a word wider than the line,
// and between characters where the text has no spaces at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrapTest,
    ::testing::Values(
        WrapCase{"words", "If you have any questions please contact us", 120},
        WrapCase{"narrowerThanAWord", "Parents area settings", 30},
        WrapCase{"oneLongWord", "Donaudampfschifffahrtsgesellschaft", 90},
        WrapCase{"japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x81\x9F\xE3\x82\x81\xE3\x81\xAE\xE6\x96\x87\xE7\xAB\xA0", 70},
        WrapCase{"thai", "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2 \xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2 \xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2", 40},
        WrapCase{"arabic", "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9 \xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9", 70}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return std::string(info.param.name); });

TEST(TextLayoutTest, WordsWrapAtSpacesWhenTheyFit) {
    const TextLayout l = TextLayout::create("ab cd ef", style("Inter", kSize, {55, 0}));
    ASSERT_EQ(l.lines().size(), 2u);
    EXPECT_EQ(l.lines()[0].textEnd, 6u);    // "ab cd " (the space hangs outside the width)
    EXPECT_EQ(l.lines()[1].textBegin, 6u);  // "ef"
    // The unwrapped text counts its trailing space but the wrapped line does not, so the wrapped
    // line must be narrower by more than 3 pixels.
    EXPECT_LT(l.lines()[0].width, TextLayout::create("ab cd ", style("Inter", kSize)).size().width - 3);
}

TEST(TextLayoutTest, AWordWiderThanTheLineBreaksWithinIt) {
    const TextLayout l = TextLayout::create("WWWWWWWW", style("Inter", kSize, {40, 0}));
    EXPECT_GE(l.lines().size(), 3u);
    for (const auto& line : l.lines()) EXPECT_GE(line.glyphCount, 1u);
    // Narrower than one letter: still one letter per line, never an empty line.
    const TextLayout tiny = TextLayout::create("WWW", style("Inter", kSize, {2, 0}));
    ASSERT_EQ(tiny.lines().size(), 3u);
    for (const auto& line : tiny.lines()) EXPECT_EQ(line.glyphCount, 1u);
}

TEST(TextLayoutTest, WrappingNeverSplitsAGrapheme) {
    // "e" + combining acute, "न्द" (a conjunct), a flag (two regional indicators), repeated.
    const std::string unit = "e\xCC\x81\xE0\xA4\xA8\xE0\xA5\x8D\xE0\xA4\xA6\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
    std::string text;
    for (int i = 0; i < 6; ++i) text += unit;
    // A width of 1 forces a break wherever one is allowed, which exposes any break inside a
    // grapheme.
    const TextLayout l = TextLayout::create(text, style("Inter", kSize, {1, 0}));
    ASSERT_GT(l.lines().size(), 6u);
    const size_t unitSize = unit.size();
    for (const auto& line : l.lines()) {
        // Reduces the line start to a position within its unit: byte 32 gives 32 % 20 = 12, the
        // start of the second flag.
        const size_t at = line.textBegin % unitSize;
        // Lines may only start at "e", at "न" or at the flag's first indicator.
        EXPECT_TRUE(at == 0 || at == 3 || at == 12) << "line starts inside a grapheme at byte " << line.textBegin;
    }
}

TEST(TextLayoutTest, CjkDoesNotStartALineWithClosingPunctuation) {
    // 日本語。日本語。 wrapped at about three ideographs: the full stop stays on its line.
    const std::string text = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x80\x82\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x80\x82";
    // 3.5 times 20 is 70 pixels. Three ideographs, about 60, fit but a fourth character does not,
    // so a plain width-based break would put the full stop at the start of a line.
    const TextLayout l = TextLayout::create(text, style("Inter", kSize, {3.5f * kSize, 0}));
    ASSERT_GE(l.lines().size(), 2u);
    for (const auto& line : l.lines())
        EXPECT_NE(text.substr(line.textBegin, 3), "\xE3\x80\x82") << "line starts with a full stop";
}

TEST(TextLayoutTest, RightToLeftWordsRunFromTheRight) {
    struct Case { const char* name; std::string text; };
    // Each text: first letter at byte 0 (two bytes each), last letter at the end.
    const Case cases[] = {{"hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},          // שלום
                          {"arabic", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"}};  // مرحبا
    for (const Case& c : cases) {
        const TextLayout l = TextLayout::create(c.text, style("Inter", kSize));
        ASSERT_EQ(l.lines().size(), 1u);
        EXPECT_TRUE(l.lines()[0].rightToLeft) << c.name;
        const auto* first = glyphAt(l, 0);
        // The last letter takes two bytes, so it starts at size - 2: byte 6 of the 8 byte word and
        // byte 8 of the 10 byte one.
        const auto* last = glyphAt(l, static_cast<uint32_t>(c.text.size() - 2));
        ASSERT_TRUE(first && last) << c.name;
        EXPECT_GT(first->x, last->x) << c.name;
        // The first letter has to be the rightmost of the whole word, not merely to the right of
        // the last one.
        for (const auto& g : l.glyphs()) EXPECT_LE(g.x, first->x) << c.name;
    }
}

// The characters are the same throughout, so different glyph indices can only come from contextual
// shaping.
TEST(TextLayoutTest, ArabicLettersJoin) {
    // Beh alone, and three behs: initial, medial and final forms, each different from alone.
    const TextLayout alone = TextLayout::create("\xD8\xA8", style("Inter", kSize));
    const TextLayout joined = TextLayout::create("\xD8\xA8\xD8\xA8\xD8\xA8", style("Inter", kSize));
    ASSERT_EQ(alone.glyphs().size(), 1u);
    ASSERT_EQ(joined.glyphs().size(), 3u);
    std::set<uint32_t> forms;
    for (const auto& g : joined.glyphs()) {
        EXPECT_NE(g.glyph, alone.glyphs()[0].glyph);
        forms.insert(g.glyph);
    }
    // A set drops duplicates, so three entries mean that the initial, medial and final glyphs all
    // differ.
    EXPECT_EQ(forms.size(), 3u);
}

TEST(TextLayoutTest, MixedLatinAndHebrewFollowTheParagraphDirection) {
    // "abc אבג def": Latin paragraph; the Hebrew word sits in the middle, reversed.
    const std::string text = "abc \xD7\x90\xD7\x91\xD7\x92 def";
    const TextLayout l = TextLayout::create(text, style("Inter", kSize));
    ASSERT_EQ(l.lines().size(), 1u);
    EXPECT_FALSE(l.lines()[0].rightToLeft);
    // Byte offsets: abc at 0 to 2, a space, three Hebrew letters of two bytes at 4, 6 and 8, a
    // space, and d at 11. From left to right the expected order is a, gimel, bet, alef, d.
    const float a = glyphAt(l, 0)->x, alef = glyphAt(l, 4)->x, bet = glyphAt(l, 6)->x, gimel = glyphAt(l, 8)->x;
    const float d = glyphAt(l, 11)->x;
    EXPECT_LT(a, gimel);
    EXPECT_LT(gimel, bet);
    EXPECT_LT(bet, alef);
    EXPECT_LT(alef, d);

    // Forced right to left, or a Hebrew first letter: "abc" now stands at the right.
    TextStyle rtl = style("Inter", kSize);
    // Overrides the direction that the first letter would give. The words swap sides, but each
    // still reads in its own direction.
    rtl.direction = engine::TextDirection::RTL;
    const TextLayout forced = TextLayout::create(text, rtl);
    EXPECT_TRUE(forced.lines()[0].rightToLeft);
    EXPECT_GT(glyphAt(forced, 0)->x, glyphAt(forced, 4)->x);
    EXPECT_LT(glyphAt(forced, 11)->x, glyphAt(forced, 8)->x);
    // The Hebrew letters fill bytes 0 to 5 and the space byte 6, so a is at 7.
    const std::string hebrewFirst = "\xD7\x90\xD7\x91\xD7\x92 abc";
    const TextLayout natural = TextLayout::create(hebrewFirst, style("Inter", kSize));
    EXPECT_TRUE(natural.lines()[0].rightToLeft);
    EXPECT_GT(glyphAt(natural, 0)->x, glyphAt(natural, 7)->x);
    // Forcing left to right puts the Hebrew word first (at the left).
    TextStyle ltr = style("Inter", kSize);
    ltr.direction = engine::TextDirection::LTR;
    EXPECT_LT(glyphAt(TextLayout::create(hebrewFirst, ltr), 0)->x, glyphAt(TextLayout::create(hebrewFirst, ltr), 7)->x);
}

TEST(TextLayoutTest, NumbersAndExplicitEmbeddingsKeepTheirOrder) {
    // "عدد 123": the number reads left to right and stands to the left of the Arabic word.
    const std::string arabic = "\xD8\xB9\xD8\xAF\xD8\xAF 123";
    const TextLayout l = TextLayout::create(arabic, style("Inter", kSize));
    EXPECT_TRUE(l.lines()[0].rightToLeft);
    // The three letters take bytes 0 to 5 and the space byte 6, so the digits are at 7, 8 and 9.
    // They must ascend among themselves yet all stay left of the letter at byte 0.
    EXPECT_LT(glyphAt(l, 7)->x, glyphAt(l, 8)->x);
    EXPECT_LT(glyphAt(l, 8)->x, glyphAt(l, 9)->x);
    EXPECT_LT(glyphAt(l, 9)->x, glyphAt(l, 0)->x);
    // Right-to-left override (U+202E ... U+202C) reverses Latin letters.
    const TextLayout over = TextLayout::create("\xE2\x80\xAE" "abc\xE2\x80\xAC", style("Inter", kSize));
    // The override mark takes three bytes, so a, b and c are at 3, 4 and 5. Their x positions must
    // fall as the offsets rise.
    EXPECT_GT(glyphAt(over, 3)->x, glyphAt(over, 4)->x);
    EXPECT_GT(glyphAt(over, 4)->x, glyphAt(over, 5)->x);
    // A left-to-right embedding inside Latin text (levels 0 and 2) changes nothing.
    const TextLayout embed = TextLayout::create("a \xE2\x80\xAA" "b c\xE2\x80\xAC d", style("Inter", kSize));
    // The two marks take three bytes each, which puts b at 5, c at 7 and d at 12.
    EXPECT_LT(glyphAt(embed, 0)->x, glyphAt(embed, 5)->x);
    EXPECT_LT(glyphAt(embed, 5)->x, glyphAt(embed, 7)->x);
    EXPECT_LT(glyphAt(embed, 7)->x, glyphAt(embed, 12)->x);
}

struct AlignCase {
    TextHAlignment h;
    TextVAlignment v;
};
// Prints the enumerators as numbers, so a failure shows which pair of alignments was in use.
void PrintTo(const AlignCase& c, std::ostream* os) { *os << "h" << static_cast<int>(c.h) << " v" << static_cast<int>(c.v); }

class TextAlignTest : public ::testing::TestWithParam<AlignCase> {};

// The box is larger than both lines, so free space is left on each axis, and the expected
// positions follow from how the alignment shares it out.
TEST_P(TextAlignTest, LinesSitWhereTheAlignmentSays) {
    const AlignCase c = GetParam();
    TextStyle s = style("Inter", kSize, {200, 100});
    s.hAlign = c.h;
    s.vAlign = c.v;
    const TextLayout l = TextLayout::create("Hi\nHello", s);
    ASSERT_EQ(l.size(), Size(200, 100));
    ASSERT_EQ(l.lines().size(), 2u);
    for (const auto& line : l.lines()) {
        const float expectedLeft = c.h == TextHAlignment::LEFT     ? 0
                                   : c.h == TextHAlignment::CENTER ? (200 - line.width) / 2
                                                                   : 200 - line.width;
        EXPECT_NEAR(line.left, expectedLeft, 0.01f);
        // Checks that the glyphs moved along with their line, not just the line's own record.
        EXPECT_NEAR(l.glyphs()[line.firstGlyph].x, expectedLeft, 0.01f);
    }
    const float textHeight = l.lines()[0].height + l.lines()[1].height;
    // The two lines move as one block: with 48 of text in the height of 100, the first top is 0,
    // 26 or 52.
    const float expectedTop = c.v == TextVAlignment::TOP      ? 0
                              : c.v == TextVAlignment::CENTER ? (100 - textHeight) / 2
                                                              : 100 - textHeight;
    EXPECT_NEAR(l.lines()[0].top, expectedTop, 0.01f);
    EXPECT_NEAR(l.lines()[1].top, expectedTop + l.lines()[0].height, 0.01f);
    // Baselines land on whole pixels, which is why tests that measure baseline distances allow a
    // pixel of difference.
    EXPECT_EQ(l.lines()[0].baseline, std::round(l.lines()[0].baseline));
}

// Covers each horizontal and each vertical value at least once; the mixed pairs show that the two
// axes work independently.
INSTANTIATE_TEST_SUITE_P(All, TextAlignTest,
                         ::testing::Values(AlignCase{TextHAlignment::LEFT, TextVAlignment::TOP},
                                           AlignCase{TextHAlignment::CENTER, TextVAlignment::CENTER},
                                           AlignCase{TextHAlignment::RIGHT, TextVAlignment::BOTTOM},
                                           AlignCase{TextHAlignment::RIGHT, TextVAlignment::TOP},
                                           AlignCase{TextHAlignment::LEFT, TextVAlignment::BOTTOM}));

TEST(TextLayoutTest, LineHeightSpacesTheLines) {
    TextStyle s = style("Inter", kSize);
    const TextLayout natural = TextLayout::create("a\nb\nc", s);
    s.lineHeight = 1.2f * natural.fontLineHeight();
    const TextLayout spaced = TextLayout::create("a\nb\nc", s);
    ASSERT_EQ(spaced.lines().size(), 3u);
    // The set height is the distance from baseline to baseline. Rounding the baselines can shift
    // it by up to a pixel.
    EXPECT_NEAR(spaced.lines()[1].baseline - spaced.lines()[0].baseline, s.lineHeight, 1.0f);
    EXPECT_NEAR(spaced.size().height, std::ceil(3 * s.lineHeight), 1.0f);
    EXPECT_GT(spaced.size().height, natural.size().height);
}

TEST(TextLayoutTest, UnderlineRunsUnderEachLineBelowTheBaseline) {
    // At a width of 70 the text breaks after the first word, so there must be two separate
    // underlines.
    TextStyle s = style("Inter", kSize, {70, 0});
    s.underline = true;
    const TextLayout l = TextLayout::create("Privacy policy", s);
    ASSERT_EQ(l.lines().size(), 2u);
    ASSERT_EQ(l.underlines().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // y grows downwards here, so getMinY() is the underline's upper edge and a larger value
        // lies lower on the page.
        const engine::Rect& u = l.underlines()[i];
        EXPECT_NEAR(u.getMinX(), l.lines()[i].left, 0.01f);
        // The underline is as wide as the line's measured width, so it does not run on under the
        // space hanging at the break.
        EXPECT_NEAR(u.size.width, l.lines()[i].width, 0.01f);
        EXPECT_GT(u.getMinY(), l.lines()[i].baseline);
        // Staying within the descent keeps the underline out of the next line's letters.
        EXPECT_LT(u.getMaxY(), l.lines()[i].baseline + l.lines()[i].descent + 0.5f);
        // A thinner line could fade or vanish when rasterised.
        EXPECT_GE(u.size.height, 1.0f);
    }
    EXPECT_TRUE(TextLayout::create("Privacy policy", style("Inter", kSize)).underlines().empty());
}

TEST(TextLayoutTest, AFontFileLaysOutWithItsOwnFace) {
    const std::string path = engine::FontLibrary::getInstance().info(
        engine::FontLibrary::getInstance().findFamily("Noto Sans", true)).path;
    TextStyle s;
    s.font = engine::FontSpec::file(path, kSize);
    const TextLayout l = TextLayout::create("Ok \xD7\x90", s);
    // O, k, the space and the Hebrew letter give one glyph each, which makes index 3 the fallback
    // glyph.
    ASSERT_EQ(l.glyphs().size(), 4u);
    EXPECT_EQ(engine::FontLibrary::getInstance().info(l.glyphs()[0].face).path, path);
    // The Hebrew letter comes from the chain, in bold like the file's face.
    const engine::FontFaceInfo hebrew = engine::FontLibrary::getInstance().info(l.glyphs()[3].face);
    EXPECT_EQ(hebrew.family, "Noto Sans Hebrew");
    EXPECT_TRUE(hebrew.bold);
}

TEST(TextLayoutTest, BadFontsAndSizesGiveAnEmptyLayoutAndALogLine) {
    testing_support::LogCapture log;
    TextStyle s;
    s.font = engine::FontSpec::file("/no/such/font.ttf", kSize);
    // A layout does not replace an unreadable file with another font; it comes back empty and the
    // caller decides what to do.
    EXPECT_TRUE(TextLayout::create("text", s).empty());
    EXPECT_TRUE(log.contains("Font: cannot read font file '/no/such/font.ttf'"));
    // NAN compares false with every number, so a plain "less than or equal to 0" check would let
    // it through. The last value is far too large rather than too small.
    for (float bad : {0.0f, -3.0f, NAN, 1.0e9f}) {
        // Without this, the message from the previous size would satisfy the check for the next
        // one.
        log.clear();
        const TextLayout l = TextLayout::create("text", style("Inter", bad));
        EXPECT_TRUE(l.empty());
        EXPECT_EQ(l.size(), Size(0, 0));
        EXPECT_TRUE(log.contains("Font: font size")) << bad;
    }
    // Nonsense dimensions are treated as "fit the text".
    const TextLayout fit = TextLayout::create("text", style("Inter", kSize, {NAN, -5}));
    EXPECT_EQ(fit.lines().size(), 1u);
    EXPECT_GT(fit.size().width, 0);
}

}  // namespace
