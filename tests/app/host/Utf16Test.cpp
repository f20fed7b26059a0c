#include "app/host/jni/Utf16.h"

#include <gtest/gtest.h>

namespace {

const std::string kReplacement = "\xef\xbf\xbd";

}  // namespace

TEST(Utf16, ConvertsEveryPlaneBothWays) {
    const struct { std::string utf8; std::u16string utf16; } cases[] = {
        {"", u""},
        {"Ok", u"Ok"},
        {"Gr\xc3\xbc\xc3\x9f" "e", u"Gr\u00fc\u00dfe"},                     // two-byte forms
        {"\xe2\x82\xac \xe3\x81\x82", u"\u20ac \u3042"},                     // three-byte forms
        {"\xf0\x9f\x8e\xa8", std::u16string{char16_t(0xD83C), char16_t(0xDFA8)}},  // U+1F3A8, a pair
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},               // NUL travels as itself
        {"\xf4\x8f\xbf\xbf", std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)}},  // U+10FFFF
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    const struct { std::string utf8; std::u16string utf16; } bad[] = {
        {"\xff", u"\uFFFD"},
        {"a\x80" "b", u"a\uFFFDb"},                 // a lone continuation byte
        {"\xc3", u"\uFFFD"},                        // cut short at the end
        {"\xc0\xaf", u"\uFFFD\uFFFD"},              // overlong "/"
        {"\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},    // an encoded surrogate
        {"\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (const auto& c : bad) EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(c.utf8);

    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xD83C)}), kReplacement);               // a lone high half
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xDFA8), u'x'}), kReplacement + "x");  // a lone low half
}
