/*
 * Converts strictly between UTF-8 and UTF-16 by way of single code points. Each direction decodes
 * one character at a time, puts U+FFFD in place of what it cannot decode, and appends the result
 * with the encoder for the other form. The encoders check nothing themselves and rely on the
 * decoders to pass only valid code points.
 */
#include "app/host/jni/Utf16.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Picks the shortest form. U+20AC takes three bytes: E2 from its top 4 bits, 82 from the middle 6
// and AC from the low 6.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The remaining 20 bits are split into two halves of 10: U+1F600 leaves 0xF600, which
        // gives D83D and DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for any input: no byte yields more than one unit, and a four-byte character yields
    // two.
    out.reserve(text.size());
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        // Bytes that cannot start a character (80 to C1 and F5 to FF) match no branch and keep
        // length 0, which makes them invalid below.
        if (lead < 0x80) { length = 1; c = lead; }
        else if (lead >= 0xC2 && lead <= 0xDF) { length = 2; c = lead & 0x1F; minimum = 0x80; }
        else if (lead >= 0xE0 && lead <= 0xEF) { length = 3; c = lead & 0x0F; minimum = 0x800; }
        else if (lead >= 0xF0 && lead <= 0xF4) { length = 4; c = lead & 0x07; minimum = 0x10000; }

        // The length is checked first, so a sequence cut off at the end of the text is never read
        // past it.
        bool valid = length != 0 && i + length <= size;
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (valid && (c < minimum || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)) valid = false;

        if (valid) {
            appendUtf16(out, c);
            i += length;
        } else {
            appendUtf16(out, kReplacement);
            // Skips only the one byte, so a good character behind a broken sequence survives: E2
            // 82 41 becomes U+FFFD, U+FFFD, "A".
            ++i;
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A pair needs a high surrogate directly followed by a low one. The index test comes
        // before the read of the next unit.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            // Only this unit is consumed; D83D followed by 0041 gives U+FFFD and then "A".
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}
