#pragma once
// UTF-8 decoding for text layout. Ill-formed input never fails: each maximal ill-formed
// subsequence becomes one U+FFFD (the replacement practice of Unicode and the WHATWG decoder),
// so overlong forms, surrogates, values above U+10FFFF and cut-off sequences are all replaced.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends the code points of `utf8` to `out`; when `byteOffsets` is given, appends for each code
// point the byte offset in `utf8` where it starts.
void decodeUtf8(std::string_view utf8, std::u32string& out, std::vector<uint32_t>* byteOffsets = nullptr);

// Encodes one code point (U+FFFD for surrogates and values above U+10FFFF).
void appendUtf8(char32_t codePoint, std::string& out);

}  // namespace engine
