#pragma once
// The colour catalogue the drawing art is painted in: the 49 palette colours with their outline
// colours, the palette-position → image-number orders of patterns and shines, and the particle
// colour of each pattern number. These are the colouring page's own tables (the game's colour
// manager holds the same values); image numbers are 0-based, file names add 1.
#include <cairo.h>

#include <array>
#include <cstdint>

namespace assetgen::drawart {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr int kPaletteSize = 49;

const std::array<Rgb, kPaletteSize>& paletteColours();
const std::array<Rgb, kPaletteSize>& outlineColours();
const std::array<int, kPaletteSize>& patternOrder();   // palette position -> pattern number
const std::array<int, kPaletteSize>& shineOrder();     // palette position -> shine number
const std::array<Rgb, kPaletteSize>& patternParticleColours();  // by pattern number

// The palette position that shows pattern / shine number n (the inverse of the orders).
int patternPosition(int patternNumber);
int shinePosition(int shineNumber);

// Colour arithmetic in 8-bit sRGB, rounded.
Rgb mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b
inline Rgb lighter(Rgb c, double t) { return mix(c, Rgb{255, 255, 255}, t); }
inline Rgb darker(Rgb c, double t) { return mix(c, Rgb{0, 0, 0}, t); }
double luminance(Rgb c);  // 0..1, Rec. 709 weights on the 8-bit values
Rgb hex(uint32_t rrggbb);

void setSource(cairo_t* cr, Rgb c, double alpha = 1.0);

}  // namespace assetgen::drawart
