/*
 * Holds the colour tables of the palette and a few helpers for working with colours. One table
 * keeps everything that belongs to a palette position in a single row, and the accessors split it
 * into separate arrays, each built on first use and then shared by reference. The position lookups
 * search those arrays in the other direction, from a number back to its position. The remaining
 * functions blend, weigh and unpack colours and hand them to cairo.
 */
#include "tools/assetgen/drawart/Colours.h"

#include <cmath>

namespace assetgen::drawart {

namespace {
struct Row {
    Rgb palette, outline;
    // Each column holds every number from 0 to 48 exactly once, which is what lets
    // `patternPosition` and `shinePosition` give one answer. Keep that when changing a row: a
    // repeated number would hide the later position, and the number it replaced would no longer be
    // found.
    int pattern, shine;
};
// Position order; the same table as the colouring page's colour manager.
constexpr Row kRows[kPaletteSize] = {
    {{227, 75, 66}, {191, 63, 57}, 47, 43},     {{230, 110, 63}, {204, 98, 55}, 46, 37},
    {{238, 183, 76}, {211, 162, 67}, 45, 31},   {{142, 209, 67}, {125, 183, 59}, 34, 26},
    {{144, 243, 255}, {129, 219, 230}, 43, 20}, {{111, 110, 255}, {100, 99, 230}, 42, 15},
    {{225, 218, 211}, {201, 193, 187}, 41, 9},  {{156, 51, 44}, {127, 35, 33}, 40, 41},
    {{179, 84, 47}, {153, 72, 39}, 39, 35},     {{255, 156, 18}, {230, 140, 15}, 38, 30},
    {{109, 156, 47}, {91, 131, 41}, 37, 24},    {{90, 208, 219}, {80, 184, 193}, 36, 19},
    {{59, 58, 167}, {49, 49, 141}, 35, 13},     {{153, 139, 168}, {131, 117, 142}, 44, 7},
    {{237, 142, 139}, {190, 114, 112}, 33, 42}, {{238, 167, 135}, {204, 142, 116}, 32, 36},
    {{248, 213, 139}, {222, 191, 124}, 31, 47}, {{160, 217, 94}, {141, 191, 83}, 30, 25},
    {{168, 220, 229}, {149, 197, 205}, 29, 23}, {{185, 154, 227}, {163, 137, 202}, 28, 14},
    {{171, 189, 200}, {149, 166, 174}, 27, 8},  {{234, 136, 171}, {191, 111, 140}, 26, 46},
    {{232, 205, 170}, {204, 180, 149}, 25, 40}, {{255, 253, 129}, {230, 228, 115}, 24, 34},
    {{139, 232, 138}, {124, 206, 124}, 20, 29}, {{119, 203, 218}, {105, 179, 192}, 19, 21},
    {{234, 165, 243}, {209, 147, 217}, 18, 18}, {{177, 179, 181}, {152, 154, 155}, 17, 12},
    {{234, 65, 127}, {191, 53, 104}, 23, 44},   {{187, 145, 94}, {153, 118, 77}, 21, 38},
    {{255, 234, 94}, {230, 210, 84}, 16, 32},   {{103, 212, 104}, {91, 187, 91}, 15, 27},
    {{17, 160, 173}, {13, 136, 147}, 13, 22},   {{226, 117, 237}, {202, 104, 211}, 14, 16},
    {{132, 134, 135}, {107, 109, 109}, 12, 10}, {{171, 44, 92}, {153, 40, 82}, 11, 45},
    {{196, 148, 60}, {153, 116, 47}, 10, 39},   {{210, 208, 82}, {160, 158, 62}, 9, 33},
    {{62, 135, 73}, {49, 109, 58}, 8, 28},      {{32, 94, 117}, {26, 74, 91}, 22, 2},
    {{134, 85, 199}, {117, 74, 174}, 6, 17},    {{87, 88, 90}, {62, 63, 64}, 5, 11},
    {{135, 42, 77}, {102, 32, 58}, 4, 6},       {{138, 65, 36}, {111, 53, 29}, 3, 5},
    {{153, 151, 52}, {128, 126, 43}, 2, 4},     {{43, 94, 15}, {30, 68, 13}, 1, 3},
    {{29, 43, 87}, {21, 30, 62}, 0, 1},         {{84, 50, 120}, {66, 39, 95}, 48, 0},
    {{0, 0, 0}, {30, 30, 30}, 7, 48},
};

// Kept apart from `kRows`, so reordering the rows there does not move these colours. Some colours
// occur more than once, so a colour does not identify its index.
constexpr Rgb kParticles[kPaletteSize] = {
    {161, 123, 52}, {220, 166, 255}, {159, 166, 231}, {244, 143, 177}, {255, 185, 31},
    {152, 237, 237}, {250, 138, 175}, {110, 156, 49}, {37, 125, 119}, {142, 38, 77},
    {231, 125, 117}, {148, 94, 44}, {244, 143, 177}, {166, 245, 255}, {255, 218, 156},
    {255, 164, 215}, {168, 228, 255}, {50, 227, 232}, {144, 209, 67}, {242, 120, 114},
    {119, 231, 242}, {3, 169, 157}, {76, 133, 212}, {107, 222, 185}, {222, 149, 213},
    {244, 143, 177}, {239, 212, 91}, {248, 89, 121}, {222, 114, 145}, {207, 193, 255},
    {105, 205, 202}, {244, 131, 64}, {84, 50, 120}, {53, 54, 75}, {7, 98, 50},
    {255, 169, 17}, {88, 205, 166}, {125, 228, 125}, {255, 242, 152}, {254, 157, 45},
    {109, 180, 206}, {242, 183, 12}, {91, 131, 217}, {222, 109, 76}, {255, 255, 0},
    {255, 65, 161}, {246, 50, 44}, {153, 218, 208}, {255, 91, 108},
};

// Picks one field out of every row, in position order; `f` maps a row to the value wanted.
template <typename T, typename F>
std::array<T, kPaletteSize> column(F f) {
    std::array<T, kPaletteSize> out{};
    for (int i = 0; i < kPaletteSize; ++i) out[i] = f(kRows[i]);
    return out;
}
}  // namespace

const std::array<Rgb, kPaletteSize>& paletteColours() {
    // A function-local static is initialised once, even with several threads calling, and the
    // returned reference stays valid until the program ends.
    static const auto v = column<Rgb>([](const Row& r) { return r.palette; });
    return v;
}
const std::array<Rgb, kPaletteSize>& outlineColours() {
    static const auto v = column<Rgb>([](const Row& r) { return r.outline; });
    return v;
}
const std::array<int, kPaletteSize>& patternOrder() {
    static const auto v = column<int>([](const Row& r) { return r.pattern; });
    return v;
}
const std::array<int, kPaletteSize>& shineOrder() {
    static const auto v = column<int>([](const Row& r) { return r.shine; });
    return v;
}
const std::array<Rgb, kPaletteSize>& patternParticleColours() {
    // Copies the plain array into a `std::array`, the type the other accessors return too.
    static const auto v = [] {
        std::array<Rgb, kPaletteSize> out{};
        for (int i = 0; i < kPaletteSize; ++i) out[i] = kParticles[i];
        return out;
    }();
    return v;
}

// The inverse of `patternOrder`: the fourth row has pattern 34, so 34 gives position 3. A number
// not in the table gives 0, the same result as 47, which really is at position 0.
int patternPosition(int n) {
    for (int p = 0; p < kPaletteSize; ++p) if (patternOrder()[p] == n) return p;
    return 0;
}
// Works like `patternPosition` on the shine column: 26 gives 3. Here 43 is the number at position
// 0, which is also the answer for an unknown one.
int shinePosition(int n) {
    for (int p = 0; p < kPaletteSize; ++p) if (shineOrder()[p] == n) return p;
    return 0;
}

Rgb mix(Rgb a, Rgb b, double t) {
    const auto ch = [t](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (static_cast<double>(y) - x) * t));
    };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

// The weights add up to 1, so black gives 0 and white 1, while pure green gives 0.7152. They are
// applied to the stored channel values directly, without undoing any gamma.
double luminance(Rgb c) { return (0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b) / 255.0; }

// Reads 0xRRGGBB: 0xE5484D becomes 229, 72, 77. The casts keep the low 8 bits of each shift, so
// anything above bit 23 is ignored.
Rgb hex(uint32_t v) {
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

void setSource(cairo_t* cr, Rgb c, double alpha) {
    // Cairo expects channels from 0 to 1 and not multiplied by alpha, so only the colour is scaled
    // and `alpha` is passed on as it is.
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

}  // namespace assetgen::drawart
