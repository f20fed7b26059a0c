#pragma once
// Text drawn as pictures: the pack titles, captions, the gate's question, the digits and the logo's
// letters. The engine's own text library (engine/text) picks the fonts (the chosen family, then
// the Noto fonts of any script it lacks), shapes the words and orders right-to-left scripts;
// cairo turns the shaped glyphs into outlines that are filled with a gradient, ringed with
// outlines and given a soft shadow, like a sticker.
//
// The engine's font library is for one thread at a time, so layout and outline building hold a
// lock; filling, stroking and blurring run outside it. Safe to call from several threads.
#include <string>

#include "tools/assetgen/menuart/Paint.h"

namespace assetgen::menuart {

struct TextLook {
    std::string family = "Inter-Black";  // a family (with an optional style suffix) fontconfig knows
    double size = 64;                    // em size in pixels
    Rgb fillTop = rgb(0xffffff), fillBottom = rgb(0xffffff);
    // Rings around the letters, innermost first: width in pixels of each ring beyond the previous.
    double innerRing = 0;
    Rgb innerRingColor = rgb(0x000000);
    double outerRing = 0;
    Rgb outerRingColor = rgb(0xffffff);
    // Soft shadow under everything: offset down, blur radius, strength.
    double shadowDy = 0, shadowBlur = 0, shadowAlpha = 0;
    Rgb shadowColor = rgb(0x000000);
    // A light band across the upper half of the letters (0: none).
    double gloss = 0;
    // Fitting: the widest line may be at most maxWidth pixels (0: no limit). Long texts wrap into
    // up to maxLines lines first (where the language allows breaks), then the size shrinks, down
    // to minScale of `size`.
    double maxWidth = 0;
    double maxHeight = 0;                // the whole text's height limit (0: none)
    int maxLines = 1;
    double wrapBelowScale = 1.0;         // wrap only once a single line would need this scale or less
    double minScale = 0.35;
    std::string language;                // BCP 47 code for shaping and CJK forms ("" guesses)
};

// The rendered text, trimmed to its pixels. Empty (with a message on stderr) when no font can be
// found or the text is empty.
Surface renderText(const std::string& utf8, const TextLook& look);

}  // namespace assetgen::menuart
