#pragma once
// Internal to the layout: where a paragraph may be split. Both functions fill one flag per code
// point; flag i describes the boundary before code point i (flag 0 is always set).
//
// Graphemes follow the extended grapheme cluster rules of Unicode (marks, spacing marks, ZWJ
// sequences, regional-indicator pairs, Hangul jamo, Indic virama conjuncts), so a user-perceived
// letter is never split. Line breaks are allowed after a run of spaces, between CJK characters
// (except before closing and after opening punctuation), and after a hyphen between letters.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::textbreaks {

void findGraphemeStarts(std::u32string_view text, std::vector<uint8_t>& starts);
void findLineBreaks(std::u32string_view text, const std::vector<uint8_t>& graphemeStarts,
                    std::vector<uint8_t>& allowed);
bool isBreakingSpace(char32_t c);  // a space a line may end after (hangs at the line's end)

}  // namespace engine::textbreaks
