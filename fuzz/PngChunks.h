#pragma once
// For the PNG fuzz targets: a copy of the input with every chunk's CRC recomputed, so that
// mutations reach the header and pixel handling instead of stopping at a checksum.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> withGoodCrcs(const uint8_t* bytes, size_t size) {
    std::vector<uint8_t> png(bytes, bytes + size);
    size_t at = 8;   // past the signature
    while (at + 12 <= png.size()) {
        const uint32_t length = uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 |
                                png[at + 3];
        if (length > png.size() - at - 12) break;
        const uLong crc = crc32(0L, png.data() + at + 4, static_cast<uInt>(length + 4));
        for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
    return png;
}
