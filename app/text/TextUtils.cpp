/*
 * Builds each result in a fresh string, mostly in one left-to-right pass over the input, so text
 * already written is not read again. The character tests at the top serve the trimming,
 * hexadecimal and percent-coding functions. Those tests take unsigned char, and callers cast
 * first, because a plain char may be negative for bytes from 0x80 up. The functions taking a C
 * string accept null and treat it as not a number or as 0.
 */
#include "app/text/TextUtils.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "engine/base/Log.h"

namespace {

// The C locale's classes, spelled out so that a locale set by the process changes nothing.
bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isAlnum(unsigned char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
// The -1 doubles as the stop signal in hextodec and as the validity test in html_entity_decode. It
// covers NUL too, so a scan ends at the terminator.
int hexValue(unsigned char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Indexed by a value from 0 to 15, so callers mask or shift down to four bits first.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// The first snprintf only measures, the second writes, so no length is too long for a fixed
// buffer. A formatting error gives an empty string.
std::string formatted(const char* format, double value) {
    const int n = std::snprintf(nullptr, 0, format, value);
    if (n < 0) return {};
    std::string text(static_cast<size_t>(n), '\0');
    // The size passed is one more than the text because snprintf also writes a terminator, which
    // lands on the string's own.
    std::snprintf(text.data(), text.size() + 1, format, value);
    return text;
}

}  // namespace

std::string inttostr(long long value) {
    // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no terminator,
    // so the string is built from the end pointer it returns.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string string_replace(const std::string& subject, const std::string& search,
                           const std::string& replacement) {
    // An empty search is found at every position without moving forward, so the loop below would
    // never end.
    if (search.empty()) return subject;
    std::string result;
    result.reserve(subject.size());
    size_t from = 0;
    // Searches the subject, not the result, so a replacement containing the search text cannot
    // loop: "a" to "aa" in "aba" gives "aabaa". Matches do not overlap: "aa" to "b" in "aaa" gives
    // "ba".
    for (size_t at = subject.find(search); at != std::string::npos; at = subject.find(search, from)) {
        result.append(subject, from, at - from);
        result += replacement;
        from = at + search.size();
    }
    result.append(subject, from, std::string::npos);
    return result;
}

std::string ltrim(const std::string& text) {
    size_t first = 0;
    while (first < text.size() && isSpace(static_cast<unsigned char>(text[first]))) ++first;
    // For text that is all white space, first equals the size, which substr accepts and answers
    // with an empty string.
    return text.substr(first);
}

std::string rtrim(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && isSpace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(0, end);
}

std::string trim(const std::string& text) { return ltrim(rtrim(text)); }

// Bytes from 0x80 up fall outside the range tested, so UTF-8 sequences pass through intact.
std::string toupper(const std::string& text) {
    std::string result = text;
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

std::string tolower(const std::string& text) {
    std::string result = text;
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::vector<std::string> split_string(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    split_string(text, delimiter, pieces);
    return pieces;
}

// Reads the pieces the way lines are read from a string stream whose line end is the delimiter:
// every delimiter ends a piece, and text after the last delimiter is a piece only when not empty.
std::vector<std::string>& split_string(const std::string& text, char delimiter,
                                       std::vector<std::string>& pieces) {
    size_t start = 0;
    for (size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, start)) {
        pieces.emplace_back(text, start, at - start);
        start = at + 1;
    }
    // When the text ends in a delimiter, start equals the size and no piece is added. Existing
    // entries in pieces are kept.
    if (start < text.size()) pieces.emplace_back(text, start, std::string::npos);
    return pieces;
}

bool isintstr(const char* text) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    (void)std::strtol(text, &end, 0);
    // Base 0 lets the prefix choose the base: "0x1F" and "017" pass, while "08" fails because
    // octal reading stops at the 8. Leading white space passes, trailing does not. A number too
    // large for long is still consumed and passes.
    return end != text && *end == '\0';
}

bool isdblstr(const char* text) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    (void)std::strtod(text, &end);
    // Accepts whatever strtod does, so "1e5", "inf" and "nan" count as numbers.
    return end != text && *end == '\0';
}

std::string dbltostr(double value, int precision) {
    if (precision < 0) {
        engine::log("TextUtils: dbltostr precision %d is negative, using 0", precision);
        precision = 0;
    }
    char format[32];
    // The doubled percent sign leaves a literal one: precision 2 builds "%0.2f", which turns
    // 3.14159 into "3.14".
    std::snprintf(format, sizeof format, "%%0.%df", precision);
    return formatted(format, value);
}

std::string dectohex(unsigned long value, unsigned short width) {
    std::string digits;
    // Runs at least once so that 0 gives "0". Digits come lowest first and go in at the front: 255
    // with width 4 gives "FF", then "00FF". A number wider than width is not cut.
    do {
        digits.insert(digits.begin(), kHexDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

int hextodec(const char* text) {
    if (text == nullptr) return 0;
    // Unsigned, so that overflow wraps instead of being undefined. "1fz" gives 1 * 16 + 15 = 31,
    // "FFFFFFFF" gives -1, and "0x10" gives 0 because the scan stops at the x.
    uint32_t value = 0;
    for (; hexValue(static_cast<unsigned char>(*text)) >= 0; ++text)
        value = value * 16u + static_cast<uint32_t>(hexValue(static_cast<unsigned char>(*text)));
    return static_cast<int>(value);
}

// A space becomes "%20" and a plus "%2B", never a bare "+", so html_entity_decode restores the
// exact bytes.
std::string html_entity_encode(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isAlnum(byte)) {
            result += c;
        } else {
            result += '%';
            result += kHexDigits[byte >> 4];
            result += kHexDigits[byte & 0xF];
        }
    }
    return result;
}

std::string html_entity_decode(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            result += ' ';
        } else if (c == '%' && i + 2 < text.size() &&
                   hexValue(static_cast<unsigned char>(text[i + 1])) >= 0 &&
                   hexValue(static_cast<unsigned char>(text[i + 2])) >= 0) {
            result += static_cast<char>(hexValue(static_cast<unsigned char>(text[i + 1])) * 16 +
                                        hexValue(static_cast<unsigned char>(text[i + 2])));
            // Skips the two digits just used; the loop's own step passes the percent sign. Thus
            // "%2541" gives "%41", not "A".
            i += 2;
        } else {
            result += c;
        }
    }
    return result;
}

std::string htmlspecialchars(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '<': case '>': case '\'': case '"': case '&': case ' ': case '\0':
                result += "&#";
                // The code is the decimal byte value, so '<' becomes "&#60;". The ampersand
                // written above goes to the result only and is not escaped again.
                result += inttostr(static_cast<unsigned char>(c));
                result += ';';
                break;
            default:
                result += c;
        }
    }
    return result;
}

std::string quote_string(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '.': case '\\': case '+': case '*': case '?': case '[': case '^': case ']':
            case '(': case '$': case ')': case '\'': case '"': case '\0':
                // Adds only the backslash; the character itself follows after the switch, for both
                // cases.
                result += '\\';
                break;
            default:
                break;
        }
        result += c;
    }
    return result;
}

std::string replace_escape_sequences(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            // Zero means no known sequence, which works because none of them decodes to NUL. An
            // unknown pair such as "\q", or a lone backslash at the end, is copied unchanged.
            char decoded = 0;
            switch (text[i + 1]) {
                case '\\': decoded = '\\'; break;
                case 'b': decoded = '\b'; break;
                case 'n': decoded = '\n'; break;
                case 't': decoded = '\t'; break;
                case 'v': decoded = '\v'; break;
                default: break;
            }
            if (decoded != 0) {
                result += decoded;
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

double round_prec(double x, unsigned short n) {
    // Up to 10^9 the factor is a 32-bit integer; beyond, a 32-bit factor would overflow, so the
    // double power of ten takes its place.
    double factor = 0;
    if (n <= 9) {
        int32_t power = 1;
        for (unsigned short i = 0; i < n; ++i) power *= 10;
        factor = power;
    } else {
        factor = std::pow(10.0, n);
    }
    const double scaled = x * factor;
    // Also catches a factor that pow made infinite, where the division would give NaN.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9007199254740992.0) return x;  // 2^53
    // For example, 1.26 with n = 1 scales to 12.6, rounds to 13 and returns 1.3.
    return std::round(scaled) / factor;
}

std::string merge_strings(const std::vector<std::string>& parts, char separator) {
    std::string result;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Tests the index rather than an empty result, so an empty first part still gets its
        // separator: "" and "a" give ",a".
        if (i > 0) result += separator;
        result += parts[i];
    }
    return result;
}

std::string random_token(unsigned short length) {
    static constexpr char kAlphabet[] =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::string token(length, '\0');
    // 62 is the alphabet's length without its terminating NUL; change both together.
    for (char& c : token) c = kAlphabet[arc4random() % 62];
    return token;
}

bool is_email_valid(const std::string& text) {
    // std::regex matches recursively, so an unbounded text could exhaust the stack.
    if (text.size() > 254) return false;
    // Static, so the expression is compiled once, on the first call that gets past the length
    // check.
    static const std::regex pattern(R"((\w+)(\.|_)?(\w*)@(\w+)(\.(\w+))+)", std::regex::ECMAScript);
    return std::regex_match(text, pattern);
}
