/*
 * Decodes PNG data through libpng's simplified API, with the file reader loading all bytes and
 * handing them to the memory decoder.
 */
#include "tools/assetgen/PngReader.h"

#include <png.h>

#include <fstream>
#include <iterator>

namespace assetgen {

RgbaImage decodePng(const std::string& bytes, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        if (error) *error = std::string("not a readable PNG: ") + image.message;
        return {};
    }
    // Set between the two read calls: the first fills in the file's own format, and the second
    // converts to whatever is requested here.
    image.format = PNG_FORMAT_RGBA;
    RgbaImage out(static_cast<int>(image.width), static_cast<int>(image.height));
    // A row stride of 0 means tightly packed rows, top first, which is how RgbaImage stores them.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        if (error) *error = std::string("PNG decoding failed: ") + image.message;
        png_image_free(&image);
        return {};
    }
    return out;
}

RgbaImage readPngFile(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return {};
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodePng(bytes, error);
}

}  // namespace assetgen
