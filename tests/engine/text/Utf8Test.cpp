/*
 * Checks UTF-8 decoding from a table of byte strings and encoding by a round trip through the
 * decoder. Each table row pairs its input with the expected code points and the byte offset where
 * each one starts, so both outputs of decodeUtf8 are compared. Ill-formed input must still yield
 * output, with U+FFFD in place of what cannot be decoded.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

using engine::decodeUtf8;

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::u32string expected;
    // One entry per decoded code point: sequences of two, three and four bytes start at 0, 2 and
    // 5.
    std::vector<uint32_t> offsets;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Utf8DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

// The number of replacements depends on where a sequence breaks. F0 9F 98 is a valid start cut
// short, so it gives one U+FFFD and "z" follows at offset 3; in ED A0 80 the second byte is
// already illegal, so each byte gives its own.
TEST_P(Utf8DecodeTest, DecodesAndReplacesIllFormedSequences) {
    const DecodeCase& c = GetParam();
    std::u32string out;
    std::vector<uint32_t> offsets;
    decodeUtf8(c.bytes, out, &offsets);
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(offsets, c.offsets);
}

// One U+FFFD per maximal ill-formed subpart, as the Unicode standard recommends.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8DecodeTest,
    ::testing::Values(
        DecodeCase{"ascii", "ab", U"ab", {0, 1}},
        DecodeCase{"twoThreeFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600", {0, 2, 5}},
        DecodeCase{"strayContinuation", "a\x80z", U"a\uFFFDz", {0, 1, 2}},
        DecodeCase{"overlongSlash", "\xC0\xAF", U"\uFFFD\uFFFD", {0, 1}},
        DecodeCase{"overlongThreeBytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", {0, 1, 2}},
        DecodeCase{"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", {0, 1, 2}},
        DecodeCase{"aboveMaximum", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", {0, 1, 2, 3}},
        DecodeCase{"truncatedAtEnd", "a\xE2\x82", U"a\uFFFD", {0, 1}},
        DecodeCase{"truncatedBeforeAscii", "\xF0\x9F\x98z", U"\uFFFDz", {0, 3}},
        DecodeCase{"invalidLeadBytes", "\xF5\xFF", U"\uFFFD\uFFFD", {0, 1}},
        DecodeCase{"nulKept", std::string("a\0b", 3), std::u32string(U"a\0b", 3), {0, 1, 2}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Utf8Test, EncodeRoundTripsAndReplacesInvalidValues) {
    std::string s;
    // These four values encode to one, two, three and four bytes, covering each UTF-8 length.
    for (char32_t c : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}) engine::appendUtf8(c, s);
    std::u32string back;
    decodeUtf8(s, back);
    EXPECT_EQ(back, U"a\u00E9\u20AC\U0001F600");

    std::string bad;
    // A surrogate and the first value past U+10FFFF cannot be encoded. Each appends the three
    // bytes of U+FFFD, and the second call keeps what the first wrote.
    engine::appendUtf8(0xD800, bad);
    engine::appendUtf8(0x110000, bad);
    EXPECT_EQ(bad, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
