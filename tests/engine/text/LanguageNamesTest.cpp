// The language list of the parents' area shows every language's name in its own script with the
// system font; each must come out as real, correctly ordered letters.
#include <gtest/gtest.h>

#include "engine/text/TextLayout.h"
#include "engine/text/TextRasterizer.h"
#include "engine/text/Utf8.h"
#include "tests/engine/text/TextTestSupport.h"

namespace {

// One row of the table. The code also names the test and labels its failures, so it has to be
// unique.
struct LanguageName {
    const char* code;
    const char* native;
    const char* family;  // the face drawing its first letter
    bool rightToLeft;
};
// GoogleTest finds this by argument-dependent lookup and prints the code instead of the struct's
// raw bytes.
void PrintTo(const LanguageName& n, std::ostream* os) { *os << n.code; }

// Also expected for the Greek and Cyrillic names in the table, not just for Latin ones.
constexpr const char* kLatin = "Inter";

// The expected faces hold without a language hint. That is why the Han names expect the SC face
// even under "ja" and "zh-Hant", while the Hangul name expects KR; the hinted choice has its own
// test below.
const LanguageName kNames[] = {
    {"ar", "العربية", "Noto Sans Arabic", true},
    {"bg", "Български", kLatin, false},
    {"ca", "Català", kLatin, false},
    {"cs", "Čeština", kLatin, false},
    {"da", "Dansk", kLatin, false},
    {"de", "Deutsch", kLatin, false},
    {"el", "Ελληνικά", kLatin, false},
    {"en", "English", kLatin, false},
    {"es", "Español", kLatin, false},
    {"et", "Eesti", kLatin, false},
    {"fi", "Suomi", kLatin, false},
    {"fil", "Filipino", kLatin, false},
    {"fr", "Français", kLatin, false},
    {"he", "עברית", "Noto Sans Hebrew", true},
    {"hi", "हिन्दी", "Noto Sans Devanagari", false},
    {"hr", "Hrvatski", kLatin, false},
    {"hu", "Magyarul", kLatin, false},
    {"id", "Bahasa Indonesia", kLatin, false},
    {"it", "Italiano", kLatin, false},
    {"iw", "עִברִית", "Noto Sans Hebrew", true},
    {"ja", "日本語", "Noto Sans CJK SC", false},
    {"ko", "한국어", "Noto Sans CJK KR", false},
    {"lt", "Lietuvių", kLatin, false},
    {"lv", "Latviešu", kLatin, false},
    {"ml", "മലയാളം", "Noto Sans Malayalam", false},
    {"ms", "Melayu", kLatin, false},
    {"nb", "Norsk Bokmål", kLatin, false},
    {"nl", "Nederlands", kLatin, false},
    {"pl", "Polszczyzna", kLatin, false},
    {"pt", "Português", kLatin, false},
    {"pt-BR", "Português", kLatin, false},
    {"ro", "Română", kLatin, false},
    {"ru", "Русский", kLatin, false},
    {"sk", "Slovenčina", kLatin, false},
    {"sl", "Slovenščina", kLatin, false},
    {"sr", "Српски", kLatin, false},
    {"sv", "Svenska", kLatin, false},
    {"th", "ไทย", "Noto Sans Thai", false},
    {"tr", "Türkçe", kLatin, false},
    {"uk", "Українська", kLatin, false},
    {"vi", "Tiếng Việt", kLatin, false},
    {"zh", "中國傳統的", "Noto Sans CJK SC", false},
    {"zh-Hans", "简体中文", "Noto Sans CJK SC", false},
    {"zh-Hant", "中國傳統的", "Noto Sans CJK SC", false},
};

class LanguageNameTest : public ::testing::TestWithParam<LanguageName> {};

// Lays each name out in regular and in bold, then follows it from direction through faces and
// positions to rasterised ink.
TEST_P(LanguageNameTest, NameIsDrawnInItsOwnScript) {
    const LanguageName& n = GetParam();
    for (bool bold : {false, true}) {
        engine::TextStyle s;
        // The weight is asked for through the family name. Neither name is an expected face, so
        // the Latin rows also check that Helvetica resolves to Inter.
        s.font = engine::FontSpec::family(bold ? "Helvetica-Bold" : "Helvetica", 22);
        const engine::TextLayout l = engine::TextLayout::create(n.native, s);
        ASSERT_EQ(l.lines().size(), 1u) << n.code;
        EXPECT_EQ(l.lines()[0].rightToLeft, n.rightToLeft) << n.code;

        // Every glyph but the spaces is a real letter of a face that has it.
        const std::string text = n.native;
        for (const auto& g : l.glyphs()) {
            // textOffset is a byte index into the UTF-8 text. Bytes of multi-byte characters are
            // 0x80 or above, so this comparison matches real spaces only.
            if (text[g.textOffset] == ' ') continue;
            EXPECT_TRUE(text_test::drawsRealGlyph(g, l.fontSize()))
                << n.code << " glyph at byte " << g.textOffset << " is missing";
            // Fallback faces have to keep the requested weight too, so a bold name must not mix in
            // regular letters.
            EXPECT_EQ(engine::FontLibrary::getInstance().info(g.face).bold, bold) << n.code;
        }
        const auto* first = text_test::glyphAt(l, 0);
        ASSERT_TRUE(first) << n.code;
        EXPECT_EQ(text_test::familyOf(first->face), n.family) << n.code;

        // The first letter stands at the reading start: left, or right for right-to-left names.
        for (const auto& g : l.glyphs()) {
            // Glyphs at byte 0 belong to the first letter's own cluster, and its marks or vowel
            // signs may stand on either side of it.
            if (g.textOffset == 0) continue;
            if (n.rightToLeft) EXPECT_LE(g.x, first->x) << n.code;
            else EXPECT_GE(g.x, first->x) << n.code;
        }
        const auto ink = text_test::inkBounds(engine::TextRasterizer::rasterize(l));
        ASSERT_TRUE(ink) << n.code;
        // Positions alone would not show that anything was painted; the ink must also be wider
        // than a single thin stroke.
        EXPECT_GT(ink->maxX - ink->minX, 15) << n.code;
    }
}

// The same ideographs take the regional forms of the language they are written in.
TEST(LanguageNamesTest, LanguageHintPicksTheRegionalCjkFace) {
    struct Case { const char* language; const char* family; };
    // Plain "zh" with a hint selects the TC face, whereas the unhinted "zh" row in the table
    // expects SC.
    for (const Case& c : {Case{"ja", "Noto Sans CJK JP"}, Case{"zh-Hant", "Noto Sans CJK TC"},
                          Case{"zh", "Noto Sans CJK TC"}, Case{"zh-Hans", "Noto Sans CJK SC"},
                          Case{"ko", "Noto Sans CJK KR"}}) {
        engine::TextStyle s;
        s.font = engine::FontSpec::family("Helvetica", 22);
        s.language = c.language;
        const engine::TextLayout l = engine::TextLayout::create("中國", s);
        // One glyph for each ideograph, which also makes the index 0 below valid.
        ASSERT_EQ(l.glyphs().size(), 2u);
        EXPECT_EQ(text_test::familyOf(l.glyphs()[0].face), c.family) << c.language;
    }
}

INSTANTIATE_TEST_SUITE_P(All44, LanguageNameTest, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<LanguageName>& info) {
                             std::string name = info.param.code;
                             // GoogleTest allows only letters, digits and underscores in parameter
                             // names, so "pt-BR" becomes "pt_BR".
                             for (char& c : name) if (c == '-') c = '_';
                             return name;
                         });

// Catches a row lost or added by accident, and keeps the count in step with the All44 suite name.
TEST(LanguageNamesTest, ThereAreFortyFourNames) { EXPECT_EQ(std::size(kNames), 44u); }

}  // namespace
