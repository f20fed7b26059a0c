/*
 * Converts between UTF-8 bytes and code points, one direction per function, with no state kept
 * between calls. Decoding walks the bytes once: the lead byte fixes the sequence length and the
 * range of the second byte, and a sequence that breaks off turns into the replacement character.
 * Encoding chooses one to four bytes by the size of the code point.
 */
#include "engine/text/Utf8.h"

namespace engine {

void decodeUtf8(std::string_view utf8, std::u32string& out, std::vector<uint32_t>* byteOffsets) {
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    out.reserve(out.size() + n);
    // A code point takes at least one byte, so n more entries are enough and the loop never
    // reallocates.
    if (byteOffsets) byteOffsets->reserve(byteOffsets->size() + n);
    size_t i = 0;
    while (i < n) {
        const size_t start = i;
        const unsigned char b = s[i++];
        char32_t cp = b;
        if (b >= 0x80) {
            // The second byte's allowed range excludes overlong forms, surrogates and > U+10FFFF.
            int more = 0;
            unsigned char lo = 0x80, hi = 0xBF;
            if (b >= 0xC2 && b <= 0xDF) { more = 1; cp = b & 0x1F; }
            else if (b == 0xE0) { more = 2; cp = b & 0x0F; lo = 0xA0; }
            else if (b == 0xED) { more = 2; cp = b & 0x0F; hi = 0x9F; }
            else if (b >= 0xE1 && b <= 0xEF) { more = 2; cp = b & 0x0F; }
            else if (b == 0xF0) { more = 3; cp = b & 0x07; lo = 0x90; }
            else if (b >= 0xF1 && b <= 0xF3) { more = 3; cp = b & 0x07; }
            else if (b == 0xF4) { more = 3; cp = b & 0x07; hi = 0x8F; }
            else { cp = kReplacementCharacter; }  // stray continuation byte, C0, C1, F5..FF
            for (; more > 0; --more) {
                // The byte that breaks a sequence is not consumed and starts the next code point:
                // E2 82 41 gives U+FFFD, then "A".
                if (i >= n || s[i] < lo || s[i] > hi) { cp = kReplacementCharacter; break; }
                // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. The
                // narrowed range holds for the second byte only.
                cp = (cp << 6) | (s[i++] & 0x3F);
                lo = 0x80; hi = 0xBF;
            }
        }
        out.push_back(cp);
        if (byteOffsets) byteOffsets->push_back(static_cast<uint32_t>(start));
    }
}

void appendUtf8(char32_t cp, std::string& out) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace engine
