/*
 * Looks up font faces by family name, by file path and from bytes in memory, and checks the ids,
 * details and glyph indices that come back. A family lookup gives an id, info() turns the id into
 * a path, and that path feeds the file and memory tests, so no font location is written down here.
 * All tests share one FontLibrary, so faces loaded by one test remain known to the next. The Inter
 * and Noto Sans families have to be available on the machine.
 */
#include "engine/text/FontLibrary.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "tests/support/LogCapture.h"

namespace {

using engine::FontLibrary;
using engine::kNoFontFace;

FontLibrary& fonts() { return FontLibrary::getInstance(); }

// The weight can be asked for through the bold flag or through a suffix in the requested name,
// such as "-Bold" or "-Medium".
struct FamilyCase {
    const char* requested;
    bool bold;
    const char* family;   // family of the face found
    const char* style;    // its style name
};
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.requested << (c.bold ? " bold" : ""); }

class FontFamilyTest : public ::testing::TestWithParam<FamilyCase> {};

// The game asks for iOS families; they fall back to Inter with the weight kept.
TEST_P(FontFamilyTest, FindsInstalledFamilyOrFallsBack) {
    const FamilyCase& c = GetParam();
    const engine::FontFaceId id = fonts().findFamily(c.requested, c.bold);
    ASSERT_NE(id, kNoFontFace) << c.requested;
    const engine::FontFaceInfo info = fonts().info(id);
    EXPECT_EQ(info.family, c.family) << c.requested;
    EXPECT_EQ(info.style, c.style) << c.requested;
    // The flag is set for the Bold style alone; "HelveticaNeue-Medium" finds Inter Medium and must
    // report false.
    EXPECT_EQ(info.bold, std::string(c.style) == "Bold") << c.requested;
}

INSTANTIATE_TEST_SUITE_P(Families, FontFamilyTest,
                         ::testing::Values(FamilyCase{"Inter", false, "Inter", "Regular"},
                                           FamilyCase{"Inter", true, "Inter", "Bold"},
                                           FamilyCase{"Noto Sans", false, "Noto Sans", "Regular"},
                                           FamilyCase{"NotoSans-Bold", false, "Noto Sans", "Bold"},
                                           FamilyCase{"HelveticaNeue", false, "Inter", "Regular"},
                                           FamilyCase{"HelveticaNeue-Bold", false, "Inter", "Bold"},
                                           FamilyCase{"HelveticaNeue-Medium", false, "Inter", "Medium"},
                                           FamilyCase{"Helvetica", true, "Inter", "Bold"},
                                           FamilyCase{"Helvetica-Bold", false, "Inter", "Bold"},
                                           FamilyCase{"", false, "Inter", "Regular"}));

// The library remembers which names it has reported, so this family must not be requested by
// another test: its one log line would be spent before the capture starts.
TEST(FontLibraryTest, UnknownFamilyIsLoggedOnce) {
    testing_support::LogCapture log;
    fonts().findFamily("NoSuchFamily-Regular");
    fonts().findFamily("NoSuchFamily-Regular");
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Font: family 'NoSuchFamily-Regular'") != std::string::npos; }),
              1);
}

TEST(FontLibraryTest, FileIsOpenedOnceAndGivesItsGlyphs) {
    const std::string path = fonts().info(fonts().findFamily("Inter")).path;
    ASSERT_FALSE(path.empty());
    const engine::FontFaceId a = fonts().loadFile(path);
    EXPECT_NE(a, kNoFontFace);
    // A second load of the same path must return the existing id instead of opening the face
    // again.
    EXPECT_EQ(fonts().loadFile(path), a);
    EXPECT_NE(fonts().glyphIndex(a, U'A'), 0u);
    EXPECT_EQ(fonts().glyphIndex(a, U'\u05D0'), 0u);  // Inter has no Hebrew
}

TEST(FontLibraryTest, MissingOrBrokenFontsGiveNoFaceAndALogLine) {
    testing_support::LogCapture log;
    EXPECT_EQ(fonts().loadFile("/no/such/dir/font.ttf"), kNoFontFace);
    EXPECT_TRUE(log.contains("Font: cannot read font file '/no/such/dir/font.ttf'"));
    // Empty and unreadable input gives kNoFontFace, and that id may be passed on: info() then
    // returns an empty path and glyphIndex() returns 0, the index for a missing glyph.
    EXPECT_EQ(fonts().loadFile(""), kNoFontFace);
    EXPECT_EQ(fonts().loadMemory("garbage", {1, 2, 3, 4, 5, 6, 7, 8}), kNoFontFace);
    EXPECT_TRUE(log.contains("Font: cannot open font 'garbage'"));
    EXPECT_EQ(fonts().loadMemory("empty", {}), kNoFontFace);
    EXPECT_EQ(fonts().info(kNoFontFace).path, "");
    EXPECT_EQ(fonts().glyphIndex(kNoFontFace, U'A'), 0u);
}

TEST(FontLibraryTest, LoadsAFontFromMemory) {
    const std::string path = fonts().info(fonts().findFamily("Noto Sans")).path;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const engine::FontFaceId id = fonts().loadMemory("notosans-in-memory", bytes);
    ASSERT_NE(id, kNoFontFace);
    EXPECT_EQ(fonts().info(id).family, "Noto Sans");
    EXPECT_NE(fonts().glyphIndex(id, U'\u0416'), 0u);  // Cyrillic Zhe
    // The name is already known, so the face is returned without looking at the bytes. An empty
    // buffer under a new name gives kNoFontFace, as the test above shows.
    EXPECT_EQ(fonts().loadMemory("notosans-in-memory", {}), id);
}

}  // namespace
