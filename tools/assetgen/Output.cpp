/*
 * Turns pixels into PNG bytes and puts bytes on disk, with file times as the record of what is
 * current. The two PNG encoders share one routine and differ in filter, strategy and choice of
 * level. File-system calls take an error code instead of throwing, so a problem comes back as
 * false or, in markRebuilt, passes silently.
 */
#include "tools/assetgen/Output.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace assetgen {

bool writeFileIfChanged(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    // Comparing sizes first avoids reading the old file when it cannot match.
    if (fs::exists(path, ec) && fs::file_size(path, ec) == bytes.size()) {
        std::ifstream in(path, std::ios::binary);
        std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == bytes) return true;
    }
    // The error code is not tested here: if the folder is still missing, the stream below fails to
    // open and that is reported.
    fs::create_directories(path.parent_path(), ec);
    const fs::path tmp = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, so the complete file is what moves
        // into place.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Without the flush, a failure to write buffered bytes would not yet show in the stream's
        // state.
        out.flush();
        if (!out) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", tmp.c_str());
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot rename %s: %s\n", tmp.c_str(), ec.message().c_str());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

void markRebuilt(const fs::path& path) {
    std::error_code ec;
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
}

bool isUpToDate(const fs::path& output, const std::vector<fs::path>& inputs) {
    std::error_code ec;
    const auto outTime = fs::last_write_time(output, ec);
    if (ec) return false;
    for (const auto& input : inputs) {
        const auto inTime = fs::last_write_time(input, ec);
        // An input with exactly the output's time does not force a rebuild.
        if (ec || inTime > outTime) return false;
    }
    return true;
}

namespace {
void appendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}
void noFlush(png_structp) {}

// Returns an empty string on failure; a successful encoding is never empty, since it holds at
// least the PNG signature.
std::string encodeWith(const uint8_t* rgba, int width, int height, bool flat, int level) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    // libpng reports a fatal error by jumping back here, so this must be set before the calls that
    // write.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, appendToString, noFlush);
    // A level outside 1..9 becomes 9, so 0 does not mean "uncompressed" here.
    png_set_compression_level(png, level < 1 || level > 9 ? 9 : level);
    if (flat) {
        // The "up" filter stores each byte's difference from the row above, so repeated rows turn
        // into runs of zeros, which Z_RLE matches cheaply.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
        png_set_compression_strategy(png, Z_RLE);
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(rgba + static_cast<size_t>(y) * width * 4));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}
}  // namespace

std::string encodePng(const uint8_t* rgba, int width, int height, int compressionLevel) {
    return encodeWith(rgba, width, height, false, compressionLevel);
}

std::string encodePngFlat(const uint8_t* rgba, int width, int height) { return encodeWith(rgba, width, height, true, 9); }

}  // namespace assetgen
