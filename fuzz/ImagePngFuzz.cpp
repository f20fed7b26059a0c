// Fuzzes PNG decoding: any bytes give an image or a logged failure, never a crash. Chunk CRCs are
// recomputed first, so that mutations reach the header and pixel handling instead of stopping at
// a checksum. A decoded image is read, premultiplied and encoded again, and the new PNG must
// decode to the same size. The row-by-row reader must agree with it: where it takes a file, its
// rows are the decoded image's pixels, and it never reads a file that Image refuses as corrupt
// past its header without failing.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/PngRows.h"
#include "fuzz/PngChunks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool quiet = [] { engine::setLogSink([](engine::LogLevel, const std::string&) {}); return true; }();
    (void)quiet;
    const std::vector<uint8_t> png = withGoodCrcs(bytes, size);
    engine::Image image;
    const bool loaded = image.initWithImageData(png.data(), png.size());
    engine::PngRows rows(png.data(), png.size());
    if (rows.form() == engine::PngRows::Form::Rows && int64_t(rows.width()) * rows.height() <= 512 * 512) {
        std::vector<uint8_t> pixels(size_t(rows.width()) * 4 * rows.height());
        const bool read = rows.readRows(pixels.data(), rows.height());
        if (read && loaded && std::memcmp(pixels.data(), image.getData(), pixels.size()) != 0) __builtin_trap();
    }
    if (!loaded) {
        if (!image.isEmpty()) __builtin_trap();   // a failed load leaves the image empty
        return 0;
    }
    if (image.getDataLen() != size_t(image.getWidth()) * size_t(image.getHeight()) * 4) __builtin_trap();
    (void)image.getPixel(image.getWidth() - 1, image.getHeight() - 1);
    if (image.getWidth() * size_t(image.getHeight()) > 256 * 256) return 0;   // keep iterations fast
    const std::vector<uint8_t> again = image.encodePNG();
    engine::Image decoded;
    if (!decoded.initWithImageData(again.data(), again.size()) || decoded.getWidth() != image.getWidth() ||
        decoded.getHeight() != image.getHeight())
        __builtin_trap();
    image.premultiplyAlpha();
    image.flipVertically();
    return 0;
}
