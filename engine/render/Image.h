#pragma once
// A pixel image in memory: RGBA, 8 bits a channel, the first row is the top of the picture.
//
// Images loaded from PNG hold straight (non-premultiplied) alpha; render-texture readback gives
// premultiplied alpha. The image remembers which it holds, so `saveToFile` always writes straight
// alpha as PNG wants, whatever it holds. A value type: copies copy the pixels.
//
// Errors: loading or saving logs one line with the prefix "Image: " and answers false; a failed
// load leaves the image empty.
//
// Every decode has a pixel budget, set by its caller: a file or a header that asks for more is
// refused before anything is allocated for it (a small valid PNG can claim 16384 × 16384 pixels).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

// Straight to premultiplied: each colour channel becomes round(c · a / 255).
constexpr Color4B premultiplied(Color4B c) {
    auto mul = [](unsigned x, unsigned a) { return static_cast<uint8_t>((x * a + 127) / 255); };
    return {mul(c.r, c.a), mul(c.g, c.a), mul(c.b, c.a), c.a};
}
// Premultiplied to straight: each colour channel becomes round(c · 255 / a), at most 255; a = 0
// gives transparent black. premultiplied(unpremultiplied(p)) == p for every valid p (c <= a).
constexpr Color4B unpremultiplied(Color4B c) {
    if (c.a == 0) return {0, 0, 0, 0};
    auto div = [](unsigned x, unsigned a) {
        const unsigned v = (x * 510 + a) / (2 * a);
        return static_cast<uint8_t>(v > 255 ? 255 : v);
    };
    return {div(c.r, c.a), div(c.g, c.a), div(c.b, c.a), c.a};
}

// The most one decode may produce: each side at most maxSide pixels, width · height at most
// maxPixels. The file read before decoding is bounded by it too (4 bytes a pixel, plus room for
// headers and text chunks). The default fits any asset of the game with room to spare.
struct PixelBudget {
    int maxSide = 8192;
    int64_t maxPixels = int64_t{8192} * 8192 / 2;   // 32 Mpx: 128 MB of RGBA8

    bool allows(int64_t width, int64_t height) const {
        return width > 0 && height > 0 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
    }
    int64_t maxFileBytes() const { return maxPixels * 4 + (int64_t{1} << 20); }
};

class Image {
public:
    Image() = default;
    // A width × height image of transparent black (empty when either side is not positive).
    Image(int width, int height, bool premultipliedAlpha = false);

    // Decodes a PNG file of any colour type and depth into RGBA8 with straight alpha. The name goes
    // through FileUtils' search paths. Refused (logged, false) when beyond `budget`.
    [[nodiscard]] bool initWithImageFile(const std::string& path, const PixelBudget& budget = {});
    [[nodiscard]] bool initWithImageData(const uint8_t* data, size_t size, const PixelBudget& budget = {});
    // The bytes of an image file as initWithImageFile reads them (search paths, a save still
    // writing it waited for, no more bytes than `budget` can need). Empty, logged, on failure.
    static std::vector<uint8_t> readImageFile(const std::string& path, const PixelBudget& budget = {});
    // False when `fileBytes` of PNG cannot decode to width × height pixels (a header that lies).
    static bool canHold(size_t fileBytes, int64_t width, int64_t height);
    // Takes over `pixels` (width · height · 4 bytes, top row first).
    [[nodiscard]] bool initWithRawData(std::vector<uint8_t> pixels, int width, int height,
                                       bool premultipliedAlpha);

    // Writes a PNG with straight alpha through FileUtils: atomically (a crash never leaves a
    // half-written file), a relative path under the writable directory.
    [[nodiscard]] bool saveToFile(const std::string& path) const;
    // The PNG bytes that saveToFile would write (empty on failure).
    std::vector<uint8_t> encodePNG() const;

    bool isEmpty() const { return _width == 0 || _height == 0; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const uint8_t* getData() const { return _pixels.data(); }
    uint8_t* getData() { return _pixels.data(); }
    size_t getDataLen() const { return _pixels.size(); }
    bool hasPremultipliedAlpha() const { return _premultiplied; }

    // x from the left, y from the top (row 0 is the top row). Out of range: transparent black / no-op.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, Color4B c);
    void fill(Color4B c);

    void premultiplyAlpha();     // no-op when already premultiplied
    void unpremultiplyAlpha();   // no-op when already straight
    void flipVertically();       // turns a bottom-up readback into top-row-first order

private:
    int _width = 0, _height = 0;
    bool _premultiplied = false;
    std::vector<uint8_t> _pixels;
};

}  // namespace engine
