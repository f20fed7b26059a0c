/*
 * Turns PNG bytes into a tightly packed RGBA8 buffer and back, and edits that buffer in place.
 * Loading goes from the file's bytes through checks on the header to libpng's decode, and ends in
 * initWithRawData, which takes the buffer only if its size matches the sides. Saving runs the
 * other way, through a straight-alpha form of the pixels. The premultiplied flag must change
 * together with the pixels, because encodePNG goes by it alone when it decides whether to convert.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <memory>


#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageSaver.h"

namespace engine {

namespace {

// Deflate packs at most about 1032 bytes into one, and one stored bit (1-bit grey) becomes at
// most 32 bits of RGBA8: a file cannot decode to more than this many bytes per byte it holds.
// A header that claims more (a 60-byte file of 16384 × 16384 pixels would cost 1 GB) is refused.
constexpr uint64_t kMaxDecodedBytesPerFileByte = uint64_t{32} * 1100;

}  // namespace

Image::Image(int width, int height, bool premultipliedAlpha) {
    if (width <= 0 || height <= 0) return;
    _width = width;
    _height = height;
    _premultiplied = premultipliedAlpha;
    // The cast comes first so that the product is computed in size_t: 32768 × 16384 × 4 is 2^31,
    // one more than an int holds.
    _pixels.assign(static_cast<size_t>(width) * height * 4, 0);
}

std::vector<uint8_t> Image::readImageFile(const std::string& path, const PixelBudget& budget) {
    ImageSaver::getInstance().waitFor(path);   // a save still writing it: the new pixels are read
    FileUtils* files = FileUtils::getInstance();
    if (path.empty() || !files->isFileExist(path)) {
        logAt(LogLevel::Warning, "Image: no file %s", path.c_str());
        return {};
    }
    // Checked before the read, so an oversized file never reaches memory. The default budget gives
    // 33554432 · 4 + 1048576 = 135266304 bytes.
    if (const int64_t size = files->getFileSize(path); size > budget.maxFileBytes()) {
        logAt(LogLevel::Warning, "Image: %s has %lld bytes, more than an image of at most %lld pixels needs",
              path.c_str(), static_cast<long long>(size), static_cast<long long>(budget.maxPixels));
        return {};
    }
    std::vector<uint8_t> bytes = files->getDataFromFile(path);
    if (bytes.empty()) logAt(LogLevel::Warning, "Image: %s is empty or cannot be read", path.c_str());
    return bytes;
}

// A 60-byte file claiming 16384 × 16384 gives 1073741824 / 35200 = 30504, more than 60, so it is
// refused. The division rounds down in the file's favour: a 1 × 1 image needs 0.
bool Image::canHold(size_t fileBytes, int64_t width, int64_t height) {
    return uint64_t(width) * uint64_t(height) * 4 / kMaxDecodedBytesPerFileByte <= fileBytes;
}

bool Image::initWithImageFile(const std::string& path, const PixelBudget& budget) {
    *this = Image();
    const std::vector<uint8_t> bytes = readImageFile(path, budget);
    if (bytes.empty()) return false;
    if (!initWithImageData(bytes.data(), bytes.size(), budget)) {
        // The decoder has already logged the reason but knows only bytes; this line adds which
        // file it was.
        logAt(LogLevel::Warning, "Image: cannot decode %s", path.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t size, const PixelBudget& budget) {
    *this = Image();
    if (data == nullptr || size == 0) {
        logAt(LogLevel::Warning, "Image: no data to decode");
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    // This step reads only the header. Both size checks below therefore run before the pixel
    // buffer is allocated, and each early return has to free libpng's state itself.
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        logAt(LogLevel::Warning, "Image: not a PNG: %s", png.message);
        png_image_free(&png);
        return false;
    }
    if (!budget.allows(png.width, png.height)) {
        logAt(LogLevel::Warning, "Image: %ux%u pixels are beyond the budget of this load (%d a side, %lld in all)",
              png.width, png.height, budget.maxSide, static_cast<long long>(budget.maxPixels));
        png_image_free(&png);
        return false;
    }
    // Makes libpng convert whatever the file holds to four 8-bit channels. PNG_IMAGE_SIZE computes
    // from this format, so it must be set before the buffer is sized.
    png.format = PNG_FORMAT_RGBA;
    if (!canHold(size, png.width, png.height)) {
        logAt(LogLevel::Warning, "Image: %zu bytes cannot hold %ux%u pixels", size, png.width, png.height);
        png_image_free(&png);
        return false;
    }
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means rows packed without gaps, top row first, which is the layout the
    // pixel indexing here expects.
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        logAt(LogLevel::Warning, "Image: corrupt PNG: %s", png.message);
        png_image_free(&png);
        return false;
    }
    // The budget has held both sides to maxSide, an int, so the casts cannot wrap.
    const int w = static_cast<int>(png.width), h = static_cast<int>(png.height);
    png_image_free(&png);
    return initWithRawData(std::move(pixels), w, h, false);
}

bool Image::initWithRawData(std::vector<uint8_t> pixels, int width, int height, bool premultipliedAlpha) {
    // The signs are tested first, so a negative side never reaches the unsigned product. The size
    // must match exactly (2 × 3 pixels need 24 bytes), because getPixel and setPixel check only
    // against the sides.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * 4) {
        logAt(LogLevel::Warning, "Image: raw data of %zu bytes does not make %dx%d RGBA pixels",
              pixels.size(), width, height);
        *this = Image();
        return false;
    }
    _width = width;
    _height = height;
    _premultiplied = premultipliedAlpha;
    _pixels = std::move(pixels);
    return true;
}

std::vector<uint8_t> Image::encodePNG() const {
    if (isEmpty()) {
        logAt(LogLevel::Warning, "Image: cannot encode an empty image");
        return {};
    }
    const Image* source = this;
    Image straight;
    // Converts a copy, so this const method leaves the image as it was; a straight image is
    // encoded directly, without the copy.
    if (_premultiplied) {
        straight = *this;
        straight.unpremultiplyAlpha();
        source = &straight;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(_width);
    png.height = static_cast<png_uint_32>(_height);
    png.format = PNG_FORMAT_RGBA;
    // Saved drawings are mostly flat colour: fast compression costs little size and saves a lot of time.
    png.flags = PNG_IMAGE_FLAG_FAST;
    // The worst case is larger than the raw pixels, the result a fraction of them: the buffer is left
    // uninitialised, so that only the pages the encoder writes become resident.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]);
    // `size` goes in as the buffer's capacity and comes back as the bytes written, so the returned
    // vector holds just the PNG.
    if (!png_image_write_to_memory(&png, buffer.get(), &size, 0, source->getData(), 0, nullptr)) {
        logAt(LogLevel::Error, "Image: cannot encode PNG: %s", png.message);
        png_image_free(&png);
        return {};
    }
    png_image_free(&png);
    return std::vector<uint8_t>(buffer.get(), buffer.get() + size);
}

bool Image::saveToFile(const std::string& path) const {
    const std::vector<uint8_t> bytes = encodePNG();
    // Empty bytes mean that encoding failed; returning here leaves a file already at that path
    // untouched.
    if (bytes.empty()) {
        logAt(LogLevel::Error, "Image: nothing written to %s", path.c_str());
        return false;
    }
    if (!FileUtils::getInstance()->writeDataToFile(bytes, path)) {
        logAt(LogLevel::Error, "Image: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B::TRANSPARENT_BLACK;
    // In an image 10 wide, pixel (3, 2) starts at byte (2 · 10 + 3) · 4 = 92.
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Stores the colour as given: the caller passes it in the alpha form the image currently holds.
void Image::setPixel(int x, int y, Color4B c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

void Image::fill(Color4B c) {
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = c.r; _pixels[i + 1] = c.g; _pixels[i + 2] = c.b; _pixels[i + 3] = c.a;
    }
}

// The flag keeps a second call from darkening the pixels again: at alpha 128 a channel of 200
// becomes 100, and another pass would make it 50.
void Image::premultiplyAlpha() {
    if (_premultiplied) return;
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        const Color4B c = premultiplied({_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]});
        _pixels[i] = c.r; _pixels[i + 1] = c.g; _pixels[i + 2] = c.b;
    }
    _premultiplied = true;
}

// Rounding can lose a step: the 100 that came from 200 at alpha 128 returns as 199. Where alpha is
// 0 the colour becomes black.
void Image::unpremultiplyAlpha() {
    if (!_premultiplied) return;
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        const Color4B c = unpremultiplied({_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]});
        _pixels[i] = c.r; _pixels[i + 1] = c.g; _pixels[i + 2] = c.b;
    }
    _premultiplied = false;
}

void Image::flipVertically() {
    const size_t stride = static_cast<size_t>(_width) * 4;
    // Swaps rows from both ends inwards; with 5 rows, 0 and 4 then 1 and 3 change places and row 2
    // stays. An empty image starts with bottom at -1, so nothing runs.
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(_pixels.begin() + top * stride, _pixels.begin() + (top + 1) * stride,
                         _pixels.begin() + bottom * stride);
    }
}

}  // namespace engine
