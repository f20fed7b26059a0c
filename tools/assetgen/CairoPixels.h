#pragma once
// Cairo's ARGB32 pixels (premultiplied alpha, one native-endian 0xAARRGGBB word a pixel) to and
// from straight RGBA8 (four bytes a pixel, as RgbaImage and encodePng hold them), a row at a time.
#include <cstdint>

namespace assetgen {

// `width` premultiplied pixels to straight RGBA8, each channel rounded to the nearest; a fully
// transparent pixel becomes (0, 0, 0, 0).
void straightRgbaRow(const uint32_t* argb, int width, uint8_t* rgba);

// `width` straight RGBA8 pixels to premultiplied ones, each channel rounded to the nearest.
void premultipliedRow(const uint8_t* rgba, int width, uint32_t* argb);

}  // namespace assetgen
