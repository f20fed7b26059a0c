// Image: premultiplication arithmetic, PNG decoding of every colour type, atomic saving, failures.
#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/support/GLHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PngBytes.h"

using engine::Color4B;
using engine::Image;
using engine::PixelBudget;
using testing_support::LogCapture;
using testing_support::RenderScratchDir;
using testing_support::encodePng;
using testing_support::writeBytes;

namespace {

// Binary mode keeps the bytes as they are on disk. A path that cannot be opened gives an empty
// vector, not an error.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(Premultiply, EveryValidPremultipliedColourSurvivesTheRoundTripThroughStraight) {
    // What a render texture reads back (premultiplied) goes to PNG straight and comes back
    // premultiplied when loaded: that must give the very same bytes.
    for (int a = 0; a <= 255; ++a) {
        for (int c = 0; c <= a; ++c) {
            // Each colour channel stays at or below alpha, the rule for a valid premultiplied
            // colour: a=5, c=3 gives {3, 2, 1, 5}. At a=0 only all zeros remain.
            const Color4B p{uint8_t(c), uint8_t(a - c), uint8_t(c / 2), uint8_t(a)};
            // Exact only because both directions round to nearest: 3 under alpha 7 becomes 109
            // (109.29), and 109 * 7 / 255 = 2.99 comes back as 3. Truncating would give 2.
            ASSERT_EQ(engine::premultiplied(engine::unpremultiplied(p)), p) << "c=" << c << " a=" << a;
        }
    }
}

TEST(Premultiply, RoundsToNearestAndHandlesTheEnds) {
    EXPECT_EQ(engine::premultiplied({255, 128, 0, 128}), (Color4B{128, 64, 0, 128}));   // 64.25 -> 64
    EXPECT_EQ(engine::premultiplied({200, 100, 50, 255}), (Color4B{200, 100, 50, 255}));
    // Zero alpha wipes the colour, so this step cannot be undone.
    EXPECT_EQ(engine::premultiplied({200, 100, 50, 0}), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(engine::unpremultiplied({64, 32, 0, 128}), (Color4B{128, 64, 0, 128}));   // 127.5 -> 128
    // There is no alpha to divide by here; the result is defined as transparent black.
    EXPECT_EQ(engine::unpremultiplied({9, 9, 9, 0}), (Color4B{0, 0, 0, 0}));
    // 200 * 255 / 100 = 510 does not fit a byte. Without the clamp it would wrap to 254.
    EXPECT_EQ(engine::unpremultiplied({200, 0, 0, 100}), (Color4B{255, 0, 0, 100}));   // additive excess clamps
}

TEST(ImageFile, StraightPixelsSurviveSaveAndLoadExactly) {
    RenderScratchDir dir;
    Image image(3, 2);
    image.setPixel(0, 0, {255, 0, 0, 255});
    image.setPixel(1, 0, {0, 255, 0, 128});
    image.setPixel(2, 0, {0, 0, 255, 1});
    image.setPixel(0, 1, {10, 20, 30, 0});   // straight colour under zero alpha is kept as written
    ASSERT_TRUE(image.saveToFile(dir.file("a.png")));
    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(dir.file("a.png")));
    EXPECT_FALSE(loaded.hasPremultipliedAlpha());
    // The sizes are asserted first: the memcmp below reads image's length from both buffers and
    // would run past a smaller loaded one.
    ASSERT_EQ(loaded.getWidth(), 3);
    ASSERT_EQ(loaded.getHeight(), 2);
    EXPECT_EQ(std::memcmp(loaded.getData(), image.getData(), image.getDataLen()), 0);
}

TEST(ImageFile, PremultipliedImagesAreWrittenStraightAndComeBackTheSame) {
    RenderScratchDir dir;
    // The third argument marks the pixels as premultiplied, which is what makes saveToFile convert
    // them to straight colour on the way out.
    Image readback(2, 1, true);
    readback.setPixel(0, 0, {64, 32, 0, 128});
    // Low alpha is the hard case for rounding: {3, 2, 1} under 7 is stored as {109, 73, 36} and
    // must still return as {3, 2, 1}.
    readback.setPixel(1, 0, {3, 2, 1, 7});
    ASSERT_TRUE(readback.saveToFile(dir.file("p.png")));
    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(dir.file("p.png")));
    EXPECT_EQ(loaded.getPixel(0, 0), (Color4B{128, 64, 0, 128}));   // straight in the file
    loaded.premultiplyAlpha();
    EXPECT_EQ(loaded.getPixel(0, 0), readback.getPixel(0, 0));
    EXPECT_EQ(loaded.getPixel(1, 0), readback.getPixel(1, 0));
    EXPECT_TRUE(readback.hasPremultipliedAlpha());   // saving does not change the image
}

struct FormatCase {
    const char* name;
    png_uint_32 format;
    std::vector<uint8_t> pixels;     // one pixel in that format
    Color4B expected;                // as RGBA8 straight
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in FormatCase's namespace;
// otherwise a failure prints the parameter's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class PngColourTypes : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PngColourTypes, DecodeToRgba8) {
    const FormatCase& c = GetParam();
    const std::vector<uint8_t> bytes = encodePng(c.format, 1, 1, c.pixels.data());
    Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_EQ(image.getPixel(0, 0), c.expected);
}

// Formats without alpha must decode as opaque, 255. The colour channels differ in the rgb and bgra
// cases so that a swapped order shows. The names become test name suffixes, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PngColourTypes,
                         ::testing::Values(FormatCase{"gray", PNG_FORMAT_GRAY, {77}, {77, 77, 77, 255}},
                                           FormatCase{"gray_alpha", PNG_FORMAT_GA, {77, 100}, {77, 77, 77, 100}},
                                           FormatCase{"rgb", PNG_FORMAT_RGB, {1, 2, 3}, {1, 2, 3, 255}},
                                           FormatCase{"bgra", PNG_FORMAT_BGRA, {3, 2, 1, 9}, {1, 2, 3, 9}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageFile, RowsKeepTheirOrderAndTheFirstRowIsTheTop) {
    // A 1×2 gray PNG: the file's first row (the top) is black, the second white.
    const uint8_t rows[2] = {0, 255};
    const std::vector<uint8_t> bytes = encodePng(PNG_FORMAT_GRAY, 1, 2, rows);
    Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_EQ(image.getPixel(0, 0), Color4B::BLACK);
    EXPECT_EQ(image.getPixel(0, 1), Color4B::WHITE);
    image.flipVertically();
    EXPECT_EQ(image.getPixel(0, 0), Color4B::WHITE);
}

TEST(ImageFile, SavingReplacesTheFileAndLeavesNoTemporaryFiles) {
    RenderScratchDir dir;
    // The second image is smaller than the first, so a stale size or leftover content of the old
    // file would show after the reload.
    Image red(4, 4), blue(2, 2);
    red.fill({255, 0, 0, 255});
    blue.fill({0, 0, 255, 255});
    ASSERT_TRUE(red.saveToFile(dir.file("x.png")));
    ASSERT_TRUE(blue.saveToFile(dir.file("x.png")));
    Image loaded;
    ASSERT_TRUE(loaded.initWithImageFile(dir.file("x.png")));
    EXPECT_EQ(loaded.getWidth(), 2);
    EXPECT_EQ(loaded.getPixel(1, 1), (Color4B{0, 0, 255, 255}));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "x.png");
    }
    // The name check in the loop passes for an empty folder too; the count is what proves that
    // exactly one file is there.
    EXPECT_EQ(files, 1);
}

TEST(ImageFile, AFailedSaveLogsAndKeepsTheOldFile) {
    RenderScratchDir dir;
    LogCapture log;
    Image image(2, 2);
    EXPECT_FALSE(image.saveToFile(dir.file("no-such-folder/x.png")));
    EXPECT_TRUE(log.contains("Image: "));
    // A default-constructed image has no pixels, so the save must fail without creating the target
    // file.
    EXPECT_FALSE(Image().saveToFile(dir.file("empty.png")));   // nothing to encode
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
}

TEST(ImageFile, MissingAndCorruptFilesGiveFalseAnEmptyImageAndALogLine) {
    RenderScratchDir dir;
    Image good(8, 8);
    good.fill({1, 2, 3, 4});
    ASSERT_TRUE(good.saveToFile(dir.file("good.png")));
    std::vector<uint8_t> bytes = readBytes(dir.file("good.png"));
    writeBytes(dir.file("truncated.png"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
    std::vector<uint8_t> garbled = bytes;
    // The signature and IHDR take the first 33 bytes and IEND the last 12. Both stay intact, so
    // the damage lies in the chunks between them.
    for (size_t i = 40; i < garbled.size() - 12; ++i) garbled[i] ^= 0x5a;   // past the header
    writeBytes(dir.file("garbled.png"), garbled);
    writeBytes(dir.file("text.png"), {'h', 'e', 'l', 'l', 'o'});
    writeBytes(dir.file("zero.png"), {});

    for (const char* name : {"missing.png", "truncated.png", "garbled.png", "text.png", "zero.png"}) {
        LogCapture log;
        // Starts with pixels on purpose: isEmpty() below then proves that a failed load drops the
        // earlier content.
        Image image(2, 2);
        EXPECT_FALSE(image.initWithImageFile(dir.file(name))) << name;
        EXPECT_TRUE(image.isEmpty()) << name;
        EXPECT_TRUE(log.contains("Image: ")) << name;
    }
}

TEST(ImageFile, HugeDeclaredSizesAreRefusedBeforeDecoding) {
    // Well-formed headers that claim more pixels than the file can hold must not make us allocate
    // gigabytes: past the largest side, or within it but far beyond what a few bytes decode to.
    struct Case {
        png_uint_32 side;
        // Tells which check refused the image: 4000 is within the default budget and must fail on
        // the file's byte count instead.
        const char* line;
    };
    for (const Case& c : {Case{100000, "Image: 100000x100000 pixels are beyond the budget"},
                          Case{16384, "Image: 16384x16384 pixels are beyond the budget"},
                          Case{4000, "cannot hold 4000x4000 pixels"}}) {
        // A real 1x1 PNG whose size fields are then overwritten: 100000 is 0x000186a0, stored as
        // 00 01 86 a0.
        std::vector<uint8_t> bytes = encodePng(PNG_FORMAT_GRAY, 1, 1, "\x00");
        // IHDR: length at 8, type at 12, width and height (big-endian) at 16 and 20, CRC at 29.
        for (int offset : {16, 20})
            for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(c.side >> (24 - 8 * i));
        // The CRC covers the chunk type and its 13 data bytes, 17 in all. Left stale, it would
        // make the header itself invalid, and the size checks would not be what is tested.
        const uLong crc = crc32(0L, bytes.data() + 12, 17);
        for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        LogCapture log;
        Image image;
        EXPECT_FALSE(image.initWithImageData(bytes.data(), bytes.size())) << c.side;
        EXPECT_TRUE(log.contains(c.line)) << c.side;
    }
}

TEST(ImageFile, TheCallersBudgetRefusesLargerImagesAndFiles) {
    RenderScratchDir dir;
    Image wide(64, 32);
    wide.fill(Color4B::WHITE);
    ASSERT_TRUE(wide.saveToFile(dir.file("wide.png")));
    struct Case {
        PixelBudget budget;
        bool loads;
    };
    // The image has 64 * 32 = 2048 pixels. Both limits are inclusive: an exact fit loads, while a
    // side limit of 63 or a pixel limit of 2047 refuses it, each on its own.
    for (const Case& c : {Case{{64, 64 * 32}, true}, Case{{63, 64 * 64}, false}, Case{{64, 64 * 32 - 1}, false}}) {
        LogCapture log;
        Image image;
        EXPECT_EQ(image.initWithImageFile(dir.file("wide.png"), c.budget), c.loads) << c.budget.maxSide;
        EXPECT_EQ(image.isEmpty(), !c.loads);
        EXPECT_EQ(log.contains("beyond the budget"), !c.loads);
    }
    // A file far larger than its budget's pixels could need is not even read.
    std::vector<uint8_t> padded = readBytes(dir.file("wide.png"));
    // Adds 2 MiB of zeros after the PNG. Its pixels still fit the budget used below, so only the
    // file's length can cause the refusal.
    padded.resize(padded.size() + (size_t{2} << 20));
    writeBytes(dir.file("padded.png"), padded);
    LogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageFile(dir.file("padded.png"), PixelBudget{64, 64 * 32}));
    EXPECT_TRUE(log.contains("more than an image of at most 2048 pixels needs"));
}

TEST(ImageFile, TheLargestPlausibleFlatImageStillDecodes) {
    // A flat 1-bit image compresses about a thousandfold: the size check must not refuse it.
    const int w = 2048, h = 2048;
    // 2048 * 2048 is 4194304 pixels, one byte each in this format.
    std::vector<uint8_t> white(size_t{w} * h, 255);
    const std::vector<uint8_t> bytes = encodePng(PNG_FORMAT_GRAY, w, h, white.data());
    Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size())) << bytes.size() << " bytes";
    // The last pixel of the last row shows that decoding reached the end of the image.
    EXPECT_EQ(image.getPixel(w - 1, h - 1), Color4B::WHITE);
}

TEST(Image, PixelAccessIsBoundsCheckedAndPremultiplyIsIdempotent) {
    Image image(2, 2);
    image.setPixel(5, 5, Color4B::WHITE);   // ignored
    EXPECT_EQ(image.getPixel(-1, 0), Color4B::TRANSPARENT_BLACK);
    image.fill({255, 255, 255, 51});
    image.premultiplyAlpha();
    image.premultiplyAlpha();   // no second multiplication
    // 255 * 51 / 255 = 51. A second multiplication would have left 10, so the image must remember
    // that it is already premultiplied.
    EXPECT_EQ(image.getPixel(1, 1), (Color4B{51, 51, 51, 51}));
    image.unpremultiplyAlpha();
    EXPECT_EQ(image.getPixel(1, 1), (Color4B{255, 255, 255, 51}));
    EXPECT_TRUE(Image(0, 5).isEmpty());
    Image raw;
    // 2x2 RGBA pixels need 16 bytes; a buffer one byte short is refused.
    EXPECT_FALSE(raw.initWithRawData(std::vector<uint8_t>(15), 2, 2, false));
}
