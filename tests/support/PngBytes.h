#pragma once
// A PNG file's bytes in any of libpng's simple formats (PNG_FORMAT_RGBA, _RGB, _GA, ...), for tests
// of the readers that take other forms than the one Image writes, and writing bytes to a file.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

inline std::vector<uint8_t> encodePng(png_uint_32 format, int w, int h, const void* pixels) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(w);
    png.height = static_cast<png_uint_32>(h);
    png.format = format;
    std::vector<uint8_t> out(PNG_IMAGE_PNG_SIZE_MAX(png));
    png_alloc_size_t size = out.size();
    EXPECT_TRUE(png_image_write_to_memory(&png, out.data(), &size, 0, pixels, 0, nullptr)) << png.message;
    out.resize(size);
    return out;
}

inline std::vector<uint8_t> encodePng(png_uint_32 format, int w, int h, const std::vector<uint8_t>& pixels) {
    return encodePng(format, w, h, static_cast<const void*>(pixels.data()));
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testing_support
