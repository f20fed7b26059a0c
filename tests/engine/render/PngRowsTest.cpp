// Row-by-row PNG reading: the asset tool's form (8-bit RGBA) gives exactly Image's pixels in any
// band size, every other form is left to Image, corrupt data fails with a log line, and a texture
// filled band by band holds the premultiplied image whatever the band boundaries.
#include "engine/render/PngRows.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"
#include "tests/support/GLHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PngBytes.h"

using engine::Image;
using engine::PngRows;
using testing_support::LogCapture;
using testing_support::encodePng;

namespace {

std::vector<uint8_t> noise(size_t bytes, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> v(bytes);
    for (auto& b : v) b = static_cast<uint8_t>(random());
    return v;
}

// The PNG with one more chunk right after its header (IHDR is 8 + 25 bytes long).
std::vector<uint8_t> withChunkAfterHeader(const std::vector<uint8_t>& png, const char* type,
                                          const std::vector<uint8_t>& data) {
    std::vector<uint8_t> chunk{uint8_t(data.size() >> 24), uint8_t(data.size() >> 16), uint8_t(data.size() >> 8),
                               uint8_t(data.size())};
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, chunk.data() + 4, static_cast<uInt>(data.size() + 4));
    for (int i = 0; i < 4; ++i) chunk.push_back(uint8_t(crc >> (24 - 8 * i)));
    std::vector<uint8_t> out(png.begin(), png.begin() + 33);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

// The PNG without its chunks of one type.
std::vector<uint8_t> withoutChunk(const std::vector<uint8_t>& png, const char* type) {
    std::vector<uint8_t> out(png.begin(), png.begin() + 8);
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
        if (std::memcmp(&png[at + 4], type, 4) != 0) out.insert(out.end(), png.begin() + at, png.begin() + at + 12 + length);
        at += 12 + length;
    }
    return out;
}

std::vector<uint8_t> be32(uint32_t v) { return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

}  // namespace

TEST(PngRows, RgbaRowsAreImagesPixelsInEveryBandSize) {
    const int w = 37, h = 29;
    const std::vector<uint8_t> png = encodePng(PNG_FORMAT_RGBA, w, h, noise(size_t(w) * h * 4, 7));
    Image image;
    ASSERT_TRUE(image.initWithImageData(png.data(), png.size()));
    for (const int band : {1, 4, 29}) {
        PngRows rows(png.data(), png.size());
        ASSERT_EQ(rows.form(), PngRows::Form::Rows);
        ASSERT_EQ(rows.width(), w);
        ASSERT_EQ(rows.height(), h);
        std::vector<uint8_t> all;
        for (int row = 0; row < h; row += band) {
            const int count = std::min(band, h - row);
            std::vector<uint8_t> part(size_t(w) * 4 * count);
            ASSERT_TRUE(rows.readRows(part.data(), count)) << "band " << band << " at row " << row;
            all.insert(all.end(), part.begin(), part.end());
        }
        EXPECT_EQ(0, std::memcmp(all.data(), image.getData(), all.size())) << "band " << band;
    }
}

TEST(PngRows, OtherFormsAreLeftToImage) {
    struct Case {
        const char* name;
        std::vector<uint8_t> png;
    };
    // As the asset tool writes them: no colour space chunk at all.
    const std::vector<uint8_t> rgba = withoutChunk(encodePng(PNG_FORMAT_RGBA, 4, 4, noise(64, 1)), "sRGB");
    ASSERT_EQ(PngRows(rgba.data(), rgba.size()).form(), PngRows::Form::Rows);
    const Case cases[] = {
        {"grey", encodePng(PNG_FORMAT_GRAY, 4, 4, noise(16, 2))},
        {"grey and alpha", encodePng(PNG_FORMAT_GA, 4, 4, noise(32, 3))},
        {"rgb", encodePng(PNG_FORMAT_RGB, 4, 4, noise(48, 4))},
        {"16-bit rgba", encodePng(PNG_FORMAT_LINEAR_RGB_ALPHA, 4, 4, noise(128, 5))},
        {"rgba with a gamma of its own", withChunkAfterHeader(rgba, "gAMA", be32(100000))},
        {"not a png", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        PngRows rows(c.png.data(), c.png.size());
        EXPECT_EQ(rows.form(), PngRows::Form::OtherForm) << c.name;
    }
    // An sRGB gamma is the default Image assumes: read row by row.
    const std::vector<uint8_t> srgb = withChunkAfterHeader(rgba, "gAMA", be32(45455));
    EXPECT_EQ(PngRows(srgb.data(), srgb.size()).form(), PngRows::Form::Rows);
}

TEST(PngRows, CorruptOrShortDataFailsWithALogLine) {
    const int w = 16, h = 16;
    const std::vector<uint8_t> png = encodePng(PNG_FORMAT_RGBA, w, h, noise(size_t(w) * h * 4, 9));
    LogCapture log;
    std::vector<uint8_t> out(size_t(w) * 4 * h);
    {
        const std::vector<uint8_t> cut(png.begin(), png.begin() + png.size() / 2);
        PngRows rows(cut.data(), cut.size());
        ASSERT_EQ(rows.form(), PngRows::Form::Rows);
        EXPECT_FALSE(rows.readRows(out.data(), h));
        EXPECT_EQ(rows.form(), PngRows::Form::Broken);
        EXPECT_TRUE(log.contains("PngRows: corrupt data"));
    }
    {
        PngRows rows(png.data(), png.size());
        EXPECT_FALSE(rows.readRows(out.data(), h + 1)) << "more rows than the image has";
        EXPECT_TRUE(log.contains("PngRows: cannot read"));
    }
    {
        const std::vector<uint8_t> header(png.begin(), png.begin() + 20);
        EXPECT_EQ(PngRows(header.data(), header.size()).form(), PngRows::Form::Broken);
        EXPECT_TRUE(log.contains("PngRows: corrupt header"));
    }
}

TEST(PngRows, ATextureFilledBandByBandHoldsThePremultipliedImage) {
    testing_support::GLHarness gl(8, 8);
    ASSERT_TRUE(gl.ok());
    const int w = 23, h = 130;   // two full bands of 64 rows and a short one
    const std::vector<uint8_t> png = encodePng(PNG_FORMAT_RGBA, w, h, noise(size_t(w) * h * 4, 11));
    Image expected;
    ASSERT_TRUE(expected.initWithImageData(png.data(), png.size()));
    expected.premultiplyAlpha();
    PngRows rows(png.data(), png.size());
    const engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::createWithPngRows(rows);
    ASSERT_TRUE(texture);
    // Copied pixel for pixel into a target and read back (the target's rows run bottom-up).
    auto target = engine::RenderTarget::create(gl.renderer(), w, h, 1.0f);
    ASSERT_TRUE(target);
    texture->setAliasTexParameters();
    target->begin();
    gl.renderer().addTexturedRect(texture.get(), engine::AffineTransform::identity(), engine::Rect(0, 0, w, h),
                                  engine::Rect(0, 0, 1, 1), {255, 255, 255, 255}, engine::BlendFunc::DISABLE);
    target->end();
    Image back = target->newImage();
    back.flipVertically();   // texture row 0 (the image's top) was drawn at the bottom
    ASSERT_EQ(back.getDataLen(), expected.getDataLen());
    EXPECT_EQ(0, std::memcmp(back.getData(), expected.getData(), back.getDataLen()));
}
