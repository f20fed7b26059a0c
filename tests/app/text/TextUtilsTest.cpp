/*
 * Feeds the text helpers small tables of input and expected output, and checks single calls where
 * a table would not fit. The rows lean towards the edges: empty and null text, NUL bytes inside a
 * string, bytes above 0x7f and numbers at the limits of their type. Texts that hold a NUL are
 * written as std::string literals with the s suffix, because a conversion from const char* would
 * stop at it. Helpers that undo each other, such as merging and splitting, are also run one after
 * the other. The tests share no state and can run in any order.
 */
#include "app/text/TextUtils.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using namespace std::string_literals;

TEST(TextUtils, InttostrGivesPlainDecimalText) {
    const struct { long long value; const char* text; } cases[] = {
        {0, "0"}, {7, "7"}, {-7, "-7"}, {1000000, "1000000"},
        {LLONG_MAX, "9223372036854775807"},
        {LLONG_MIN, "-9223372036854775808"},  // 20 characters, no overflow in the negation
    };
    for (const auto& c : cases) EXPECT_EQ(inttostr(c.value), c.text) << c.value;
    EXPECT_EQ(inttostr(LLONG_MIN).size(), 20u);
}

// After a match the search goes on behind it. In "aaa" the first two letters become "b", the last
// "a" is too short to match and is copied, giving "ba". An empty search would match everywhere
// without moving forward, so it needs its own rule.
TEST(TextUtils, StringReplaceNeverRescansInsertedText) {
    const struct { const char* subject; const char* search; const char* replacement; const char* result; } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},       // ends: the inserted "aa" is not searched again
        {"aaaa", "aa", "a", "aa"},          // non-overlapping, left to right
        {"aaa", "aa", "b", "ba"},
        {"abcabc", "abc", "", ""},
        {"hello world", " ", "%20", "hello%20world"},
        {"x", "xyz", "q", "x"},             // search longer than subject
        {"", "a", "b", ""},
        {"unchanged", "", "zz", "unchanged"},  // an empty search changes nothing
        {"ab", "b", "bb", "abb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(string_replace(c.subject, c.search, c.replacement), c.result)
            << c.subject << " / " << c.search << " -> " << c.replacement;
}

TEST(TextUtils, TrimRemovesCLocaleWhitespaceOnly) {
    // In the last row the text is three characters long: "a", NUL and a space. rtrim takes the
    // space and stops at the NUL, which leaves two.
    const struct { std::string text, l, r, both; } cases[] = {
        {"   ", "", "", ""},
        {"", "", "", ""},
        {" \t\n\v\f\rx y\r\n", "x y\r\n", " \t\n\v\f\rx y", "x y"},
        {"\xa0x\xa0", "\xa0x\xa0", "\xa0x\xa0", "\xa0x\xa0"},  // a non-breaking byte is no space
        {"a\0"s + " ", "a\0 "s, "a\0"s, "a\0"s},                  // NUL is no space and ends nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ltrim(c.text), c.l);
        EXPECT_EQ(rtrim(c.text), c.r);
        EXPECT_EQ(trim(c.text), c.both);
    }
}

TEST(TextUtils, CaseChangesOnlyAsciiLetters) {
    // The bytes above 0x7f are negative where char is signed, and the two bytes of a UTF-8 letter
    // must stay as they are. The signs at the end are the direct neighbours of the letter ranges:
    // "`" and "{" around a-z, "@" and "[" around A-Z, so a range that is one too wide shows up.
    const std::string text = "aZ09 _\x80\xc3\xa9\xff{`@[";
    EXPECT_EQ(toupper(text), "AZ09 _\x80\xc3\xa9\xff{`@[");
    EXPECT_EQ(tolower(text), "az09 _\x80\xc3\xa9\xff{`@[");
    EXPECT_EQ(toupper("en-gb"), "EN-GB");
}

TEST(TextUtils, SplitStringFollowsLineReadingRules) {
    using Pieces = std::vector<std::string>;
    // A delimiter ends a piece, as a line feed ends a line, so a last one opens no empty piece:
    // "a,,b," gives three pieces, "," gives one empty piece and the empty text gives none.
    const struct { std::string text; char delimiter; Pieces pieces; } cases[] = {
        {"a,,b,", ',', {"a", "", "b"}},
        {"", ',', {}},
        {",", ',', {""}},
        {",,", ',', {"", ""}},
        {",a", ',', {"", "a"}},
        {"abc", ',', {"abc"}},
        {"en\nde\n\nfr", '\n', {"en", "de", "", "fr"}},
        {"x\0y"s, '\0', {"x", "y"}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_string(c.text, c.delimiter), c.pieces) << c.text;

    // The overload with a list appends to it, keeps what is there and returns the same list.
    Pieces list{"keep"};
    Pieces& returned = split_string("1;2", ';', list);
    EXPECT_EQ(&returned, &list);
    EXPECT_EQ(list, (Pieces{"keep", "1", "2"}));
}

TEST(TextUtils, NumberRecognisers) {
    // Integers follow the prefix rules of C: "0x" means hexadecimal and a leading 0 octal, so "08"
    // is no integer although it is a double. Space is accepted before the number but not after it.
    const struct { const char* text; bool isInt; bool isDouble; } cases[] = {
        {"", false, false},     {"12", true, true},    {"-12", true, true},   {"0x1F", true, true},
        {"010", true, true},    {"08", false, true},   {"1.5", false, true},  {"1e3", false, true},
        {"12a", false, false},  {" 12", true, true},   {"12 ", false, false}, {"-", false, false},
        {"0x", false, false},   {"nan", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isintstr(c.text), c.isInt) << '"' << c.text << '"';
        EXPECT_EQ(isdblstr(c.text), c.isDouble) << '"' << c.text << '"';
    }
    EXPECT_FALSE(isintstr(nullptr));
    EXPECT_FALSE(isdblstr(nullptr));
}

TEST(TextUtils, NumberFormatting) {
    EXPECT_EQ(dbltostr(3.14159, 2), "3.14");
    EXPECT_EQ(dbltostr(2.5, 0), "2");  // the C library's round-half-even
    EXPECT_EQ(dbltostr(-0.5, 3), "-0.500");
    {
        // Lives in its own block, so it captures the log of this one call only.
        testing_support::LogCapture log;
        // A negative precision counts as 0, so 1.75 becomes "2". Passed on to printf it would
        // count as not given and yield six decimals.
        EXPECT_EQ(dbltostr(1.75, -1), "2");
        EXPECT_TRUE(log.contains("TextUtils: dbltostr precision -1"));
    }

    EXPECT_EQ(dectohex(0, 0), "0");
    EXPECT_EQ(dectohex(255, 0), "FF");
    EXPECT_EQ(dectohex(255, 4), "00FF");
    EXPECT_EQ(dectohex(0xABCDEF, 2), "ABCDEF");  // the width is a minimum
    // Two digits for each byte, so the expected text fits both 4-byte and 8-byte longs.
    EXPECT_EQ(dectohex(ULONG_MAX, 0), std::string(sizeof(unsigned long) * 2, 'F'));

    // Reading stops at the first character that is no hex digit, so "1g" gives 1 and an empty text
    // 0. Eight F digits fill 32 bits and come back as -1.
    const struct { const char* text; int value; } hex[] = {
        {"ff", 255}, {"FF", 255}, {"7fffffff", INT_MAX}, {"0", 0}, {"", 0}, {"1g", 1},
        {"FFFFFFFF", -1},
    };
    for (const auto& c : hex) EXPECT_EQ(hextodec(c.text), c.value) << c.text;
    EXPECT_EQ(hextodec(nullptr), 0);
}

TEST(TextUtils, RoundPrec) {
    // 1.25 with one place is scaled to 12.5, rounded to 13 and scaled back to 1.3. Halves differ
    // from dbltostr, which turns 2.5 into "2" where this gives 3. In the last row the scaled value
    // would be 1e320, beyond the range of a double, so the input must come back unchanged.
    const struct { double x; unsigned short n; double result; } cases[] = {
        {1.25, 1, 1.3},    {-1.25, 1, -1.3},  // halves away from zero
        {2.5, 0, 3.0},     {-2.5, 0, -3.0},
        {3.14159, 3, 3.142},
        {123.456, 9, 123.456},
        {0.123456789012345, 12, 0.123456789012},  // past 10^9 the factor must not overflow
        {1e300, 20, 1e300},                       // nothing left to round
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(round_prec(c.x, c.n), c.result) << c.x << " " << c.n;
}

TEST(TextUtils, EntityEncodingRoundTrips) {
    // A space is written as "%20", although the decoder also reads "+" as a space.
    EXPECT_EQ(html_entity_encode("a b&c\xff"), "a%20b%26c%FF");
    EXPECT_EQ(html_entity_encode(""), "");

    // Decoding is a single pass: in "%2541" the "%25" becomes "%" and the "41" behind it stays
    // plain text. A "%" without two hex digits after it is kept.
    const struct { const char* text; const char* decoded; } cases[] = {
        {"a%20b", "a b"},
        {"a+b", "a b"},      // a "+" near the end is a space too
        {"+", " "},
        {"%41%42", "AB"},
        {"%4%41", "%4A"},    // the decoded "A" does not form a new "%4A"
        {"%2541", "%41"},
        {"100%", "100%"},
        {"%zz", "%zz"},
        {"%4", "%4"},
        {"%e2%82%ac", "\xe2\x82\xac"},
    };
    for (const auto& c : cases) EXPECT_EQ(html_entity_decode(c.text), c.decoded) << c.text;

    const std::string bytes = "x=1&y=<\"two words\">\x01\xfe";
    EXPECT_EQ(html_entity_decode(html_entity_encode(bytes)), bytes);
}

TEST(TextUtils, SpecialCharactersAndQuoting) {
    // The NUL is added separately, and it too must come out as a numeric reference instead of
    // ending the text.
    EXPECT_EQ(htmlspecialchars("<a href='x'>\"&\" b</a>"s + '\0'),
              "&#60;a&#32;href=&#39;x&#39;&#62;&#34;&#38;&#34;&#32;b&#60;/a&#62;&#0;");
    EXPECT_EQ(htmlspecialchars("plain"), "plain");

    // A NUL gets a backslash in front and stays in the text as a raw byte.
    EXPECT_EQ(quote_string(".\\+*?[^]($)'\"x"s + '\0'),
              "\\.\\\\\\+\\*\\?\\[\\^\\]\\(\\$\\)\\'\\\"x\\"s + '\0');
    EXPECT_EQ(quote_string("a-b"), "a-b");
}

TEST(TextUtils, EscapeSequencesAreReadInOnePass) {
    // A backslash is read together with the character after it. Replacing one kind of sequence
    // after another would find a line feed in the third row. An unknown sequence or a lone
    // backslash at the end stays as it is.
    const struct { const char* text; const char* result; } cases[] = {
        {"a\\nb", "a\nb"},
        {"\\t\\v\\b", "\t\v\b"},
        {"C:\\\\new", "C:\\new"},   // an escaped backslash before "n" is not a line feed
        {"\\\\\\\\", "\\\\"},
        {"\\x", "\\x"},
        {"end\\", "end\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(replace_escape_sequences(c.text), c.result) << c.text;
}

TEST(TextUtils, MergeStrings) {
    EXPECT_EQ(merge_strings({"en", "de", "fr"}, ','), "en,de,fr");
    EXPECT_EQ(merge_strings({}, ','), "");
    EXPECT_EQ(merge_strings({"", ""}, '|'), "|");
    // This works because no piece holds the delimiter and the last is not empty. The two empty
    // pieces above would come back as one, since "|" splits into a single empty piece.
    EXPECT_EQ(split_string(merge_strings({"a", "b"}, ';'), ';'), (std::vector<std::string>{"a", "b"}));
}

TEST(TextUtils, RandomTokenUsesTheAlphabet) {
    EXPECT_EQ(random_token(0), "");
    const std::string token = random_token(4000);
    ASSERT_EQ(token.size(), 4000u);
    // Reduced to the distinct characters, which serve both checks below: that each is a letter or
    // digit, and that enough different ones turn up.
    std::set<char> seen(token.begin(), token.end());
    for (char c : seen) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << int(c);
    EXPECT_GT(seen.size(), 50u);  // 4000 draws from 62 symbols miss one with odds below 10^-25
    EXPECT_NE(random_token(32), random_token(32));
}

TEST(TextUtils, EmailValidation) {
    const struct { const char* text; bool valid; } cases[] = {
        {"support@zanzo.example", true},
        {"first.last@mail.example.org", true},
        {"first_last@mail.example", true},
        {"a@b.c", true},
        {"nobody@localhost", false},   // needs a dot in the domain
        {"@zanzo.example", false},
        {"a..b@zanzo.example", false},
        {"a b@zanzo.example", false},
        {"a@zanzo.example ", false},   // the whole text must match
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_email_valid(c.text), c.valid) << c.text;
    // A very long first part must simply be refused; a matcher that recurses for each character
    // could run out of stack here.
    EXPECT_FALSE(is_email_valid(std::string(100000, 'a') + "@zanzo.example"));
}
