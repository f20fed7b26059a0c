// Single-channel textures (TextureForm::WhiteMask, BlackCoverage): drawn, they give exactly the
// pixels of the RGBA texture of the same image, whatever the tint, blend and filtering; an image
// that does not fit its form is never uploaded as one; batching keeps each texture's program; and
// what needs a colour-renderable texture refuses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/RenderTarget.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/support/GLHarness.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PngBytes.h"

using engine::AffineTransform;
using engine::BlendFunc;
using engine::Color3B;
using engine::Color4B;
using engine::Image;
using engine::Rect;
using engine::RefPtr;
using engine::RenderTarget;
using engine::Texture2D;
using engine::TextureCache;
using engine::TextureFilter;
using engine::TextureForm;
using testing_support::GLHarness;
using testing_support::LogCapture;
using testing_support::RenderScratchDir;

namespace {

// The unit rectangle of texture coordinates, so a quad drawn with it samples the full texture.
const Rect kWhole(0, 0, 1, 1);
// The source is weighted by the alpha already in the target and the target by what the source
// leaves uncovered. The outcome therefore depends on both alphas, and a wrong alpha from either
// texture shows up in the colour too.
constexpr BlendFunc kMasked{GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA};   // the page's masked drawing

// Straight-alpha image of the form's colour with every coverage from 0 to 255 somewhere. An odd
// width: alpha rows are not 4-byte aligned. Transparent pixels carry stray colour, which a
// premultiplied texture holds as nothing.
Image formImage(TextureForm form, int w = 37, int h = 23) {
    // The default 37x23 size is repeated as plain numbers in the tests (the width check, the
    // changed-pixel threshold, the fallback's rectangle), so they must change together.
    Image image(w, h);
    const uint8_t c = form == TextureForm::WhiteMask ? 255 : 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The product term keeps rows from being shifted copies of each other. For example,
            // pixel 3,2 gets 159 + 194 + 42 = 395, which wraps to 139.
            const auto a = static_cast<uint8_t>((x * 53 + y * 97 + x * y * 7) % 256);
            image.setPixel(x, y, a == 0 ? Color4B{12, 200, 56, 0} : Color4B{c, c, c, a});
        }
    // The formula alone would give pixel 0,0 alpha 0 and pixel 1,0 alpha 53. Overwriting them puts
    // a fully opaque and a fully transparent pixel side by side at any size at least two pixels
    // wide, whatever the formula yields there.
    image.setPixel(0, 0, {c, c, c, 255});
    image.setPixel(1, 0, {c, c, c, 0});
    return image;
}

// Draws `texture` (none: the background alone) at `toWorld` over a background that is not
// uniform, into a target, and reads it.
Image drawnInTarget(GLHarness& gl, Texture2D* texture, const AffineTransform& toWorld, Color4B colour, BlendFunc blend) {
    // An empty image stands for a target that could not be made. Callers must test for it before
    // comparing pixels.
    RefPtr<RenderTarget> target = RenderTarget::create(gl.renderer(), 64, 48, 1);
    if (!target) return {};
    target->beginWithClear(0.15f, 0.35f, 0.6f, 0.8f);
    // The rectangle covers the left 32 of 64 columns. Alpha there becomes 160 + 204 * 95/255 =
    // 236, against 204 on the right, so blends that read the target's alpha are tried with two
    // values.
    gl.renderer().addSolidRect(AffineTransform::identity(), Rect(0, 0, 32, 48), {120, 30, 0, 160},
                               BlendFunc::ALPHA_PREMULTIPLIED);
    // The quad has the texture's own pixel size, so with a pure translation one texel covers one
    // pixel, and any scaling or rotation comes from `toWorld` alone.
    if (texture)
        gl.renderer().addTexturedRect(texture, toWorld,
                                  Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())), kWhole,
                                  colour, blend);
    target->end();
    return target->newImage();
}

// One combination of form, filter, placement, blend and tint. `name` also becomes the suffix of
// the test's name, so it must be unique within the suite and hold only characters GoogleTest
// accepts there.
struct DrawCase {
    const char* name;
    TextureForm form;
    TextureFilter filter;
    AffineTransform toWorld;
    BlendFunc blend;
    Color4B colour;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DrawCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.name; }

class SingleChannelDrawing : public ::testing::TestWithParam<DrawCase> {};

}  // namespace

// Uploads one image twice, as RGBA and in the case's form, draws both in the same way and demands
// exact equality, with no tolerance. A third drawing without a texture shows how many pixels the
// quad touched, so two equally blank results cannot pass.
TEST_P(SingleChannelDrawing, GivesThePixelsOfTheRgbaTexture) {
    const DrawCase& c = GetParam();
    GLHarness gl(4, 4);
    ASSERT_TRUE(gl.ok());
    const Image image = formImage(c.form);
    RefPtr<Texture2D> rgba = Texture2D::createWithImage(image);
    RefPtr<Texture2D> single = Texture2D::createWithImage(image, c.form);
    ASSERT_TRUE(rgba && single);
    EXPECT_EQ(rgba->getForm(), TextureForm::Rgba);
    EXPECT_EQ(single->getForm(), c.form);
    EXPECT_EQ(single->getPixelsWide(), 37);
    // Both textures need the same filter, otherwise a difference could come from the sampling and
    // not from the form.
    for (Texture2D* t : {rgba.get(), single.get()}) {
        if (c.filter == TextureFilter::Nearest) t->setAliasTexParameters();
        else t->setAntiAliasTexParameters();
    }
    const Image expected = drawnInTarget(gl, rgba.get(), c.toWorld, c.colour, c.blend);
    const Image actual = drawnInTarget(gl, single.get(), c.toWorld, c.colour, c.blend);
    const Image background = drawnInTarget(gl, nullptr, c.toWorld, c.colour, c.blend);
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_EQ(actual.getWidth(), expected.getWidth());
    int differing = 0, changed = 0;
    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x) {
            // The counter is only reached when the pixels differ, because && stops early. It
            // therefore counts each mismatch while only the first five are printed.
            if (!(actual.getPixel(x, y) == expected.getPixel(x, y)) && differing++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << testing_support::colorToString(actual.getPixel(x, y))
                              << " instead of " << testing_support::colorToString(expected.getPixel(x, y));
            if (!(expected.getPixel(x, y) == background.getPixel(x, y))) ++changed;
        }
    EXPECT_EQ(differing, 0);
    // The threshold is 851 / 2 = 425 pixels. Even the smallest scaling used, 0.73 by 0.81, leaves
    // about 503 pixels covered, so a correct drawing clears it.
    EXPECT_GT(changed, 37 * 23 / 2);   // the texture did draw something
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleChannelDrawing,
    ::testing::Values(
        DrawCase{"WhiteNearestUnscaled", TextureForm::WhiteMask, TextureFilter::Nearest, AffineTransform::translation(3, 2),
                 BlendFunc::ALPHA_PREMULTIPLIED, Color4B::WHITE},
        DrawCase{"WhiteLinearScaledTintedAdditive", TextureForm::WhiteMask, TextureFilter::Linear,
                 AffineTransform::scale(1.37f, 1.61f).then(AffineTransform::translation(0.3f, 0.45f)), BlendFunc::ADDITIVE,
                 engine::premultipliedColor(Color3B{200, 100, 50}, 180)},
        DrawCase{"WhiteLinearShrunkMasked", TextureForm::WhiteMask, TextureFilter::Linear,
                 AffineTransform::scale(0.73f, 0.81f).then(AffineTransform::translation(5.25f, 1.6f)), kMasked,
                 engine::premultipliedColor(Color3B{30, 220, 140}, 255)},
        DrawCase{"WhiteLinearRotatedStraightBlend", TextureForm::WhiteMask, TextureFilter::Linear,
                 AffineTransform::rotation(0.3f).then(AffineTransform::translation(20.5f, 3.2f)),
                 BlendFunc::ALPHA_NON_PREMULTIPLIED, engine::premultipliedColor(Color3B{255, 255, 255}, 99)},
        DrawCase{"BlackNearestUnscaledDisabledBlend", TextureForm::BlackCoverage, TextureFilter::Nearest,
                 AffineTransform::translation(3, 2), BlendFunc::DISABLE, Color4B::WHITE},
        DrawCase{"BlackLinearScaledTinted", TextureForm::BlackCoverage, TextureFilter::Linear,
                 AffineTransform::scale(1.37f, 1.61f).then(AffineTransform::translation(0.3f, 0.45f)),
                 BlendFunc::ALPHA_PREMULTIPLIED, engine::premultipliedColor(Color3B{200, 100, 50}, 180)},
        DrawCase{"BlackLinearShrunkMasked", TextureForm::BlackCoverage, TextureFilter::Linear,
                 AffineTransform::scale(0.73f, 0.81f).then(AffineTransform::translation(5.25f, 1.6f)), kMasked,
                 Color4B::WHITE}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.name); });

// Puts one wrong pixel into an otherwise fitting image and checks the index reported, the null
// result and the logged position.
TEST(SingleChannelTexture, AnImageThatDoesNotFitItsFormIsNotUploadedAsIt) {
    GLHarness gl(4, 4);
    ASSERT_TRUE(gl.ok());
    struct Case {
        TextureForm form;
        Color4B stray;   // straight alpha
    };
    // Each form is broken in two ways. For the white mask: one channel a single step short of its
    // alpha, then black at half coverage. For black coverage: one channel a single step above
    // zero, then translucent white, which premultiplies to 40 in all channels.
    for (const Case& c : {Case{TextureForm::WhiteMask, {255, 255, 254, 255}}, Case{TextureForm::WhiteMask, {0, 0, 0, 128}},
                          Case{TextureForm::BlackCoverage, {1, 0, 0, 255}}, Case{TextureForm::BlackCoverage, {255, 255, 255, 40}}}) {
        Image image = formImage(c.form, 5, 4);
        image.setPixel(3, 2, c.stray);
        // The index counts row by row from 0, so pixel 3,2 of a 5-wide image is 13. The log line
        // turns it back into 13 % 5 = 3 and 13 / 5 = 2. Transparent pixels with stray colour come
        // earlier in the image and must not be reported.
        EXPECT_EQ(Texture2D::firstPixelNotIn(image, c.form), 2 * 5 + 3);
        LogCapture log;
        EXPECT_FALSE(Texture2D::createWithImage(image, c.form));
        EXPECT_TRUE(log.contains(std::string("Texture2D: the 5x4 image is not a ") + engine::textureFormName(c.form) +
                                 " (pixel 3,2)"))
            << engine::textureFormName(c.form);
    }
    // Premultiplied images are checked as they stand.
    Image premultiplied(2, 1, true);
    // Colour equal to alpha is what a premultiplied white mask holds. Multiplying it by alpha
    // again would give about 32 against an alpha of 90, and the check would wrongly refuse it.
    premultiplied.setPixel(0, 0, {90, 90, 90, 90});
    premultiplied.setPixel(1, 0, {0, 0, 0, 0});
    // -1 means that no pixel breaks the form. Black coverage fails at index 0, since its colour
    // channels must be zero.
    EXPECT_EQ(Texture2D::firstPixelNotIn(premultiplied, TextureForm::WhiteMask), -1);
    EXPECT_EQ(Texture2D::firstPixelNotIn(premultiplied, TextureForm::BlackCoverage), 0);
}

// Runs the same steps for both file formats: load a fitting mask, compare its drawing with an RGBA
// texture of the same pixels, then load a file with one wrong pixel and expect RGBA with a log
// line.
TEST(SingleChannelTexture, TheCacheLoadsAFileInTheFormAskedForOrFallsBackToRgba) {
    // 8-bit RGBA files are read band by band, the other forms decoded whole: both check the pixels.
    struct FileCase {
        const char* name;
        png_uint_32 format;
    };
    for (const FileCase& c : {FileCase{"8-bit RGBA, band by band", PNG_FORMAT_RGBA}, FileCase{"RGB, decoded whole", PNG_FORMAT_RGB}}) {
        SCOPED_TRACE(c.name);
        GLHarness gl(40, 24);
        ASSERT_TRUE(gl.ok());
        RenderScratchDir dir;
        TextureCache& cache = TextureCache::getInstance();
        const bool rgb = c.format == PNG_FORMAT_RGB;
        Image mask = formImage(TextureForm::WhiteMask, 37, 23);
        // Dropping alpha would leave the transparent pixels' stray colour fully opaque in the
        // file, and it would no longer be a white mask. The fill has to come before the copy
        // below, so that both images differ in a single pixel.
        if (rgb) mask.fill(Color4B::WHITE);   // no alpha in the file
        Image notMask = mask;
        notMask.setPixel(2, 1, {255, 0, 0, 255});   // one red pixel in a white mask
        // Packs the pixels without row padding, three or four bytes each to match the PNG format,
        // and writes them into the scratch directory.
        auto write = [&](const Image& image, const std::string& name) {
            std::vector<uint8_t> pixels;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x) {
                    const Color4B p = image.getPixel(x, y);
                    pixels.insert(pixels.end(), {p.r, p.g, p.b});
                    if (!rgb) pixels.push_back(p.a);
                }
            const std::vector<uint8_t> png = testing_support::encodePng(c.format, image.getWidth(), image.getHeight(), pixels);
            testing_support::writeBytes(dir.file(name), png);
        };
        write(mask, "mask.png");
        write(notMask, "not-mask.png");

        LogCapture log;
        Texture2D* good = cache.addImage(dir.file("mask.png"), TextureForm::WhiteMask);
        ASSERT_NE(good, nullptr);
        EXPECT_EQ(good->getForm(), TextureForm::WhiteMask);
        EXPECT_FALSE(log.contains("TextureCache: "));
        // No form is given here, yet the texture already cached is returned and not a second one
        // in RGBA.
        EXPECT_EQ(cache.addImage(dir.file("mask.png")), good);   // cached in the form it has
        RefPtr<Texture2D> rgba = Texture2D::createWithImage(mask);
        good->setAliasTexParameters();
        rgba->setAliasTexParameters();
        const AffineTransform at = AffineTransform::translation(3, 2);
        const Image drawn = drawnInTarget(gl, good, at, Color4B::WHITE, BlendFunc::ALPHA_PREMULTIPLIED);
        const Image expected = drawnInTarget(gl, rgba.get(), at, Color4B::WHITE, BlendFunc::ALPHA_PREMULTIPLIED);
        ASSERT_FALSE(expected.isEmpty());
        // The four-iterator form of std::equal also compares the lengths, so images of different
        // sizes fail and are not read past their end.
        EXPECT_TRUE(std::equal(drawn.getData(), drawn.getData() + drawn.getDataLen(), expected.getData(),
                               expected.getData() + expected.getDataLen()))
            << "the mask draws the file's pixels";

        Texture2D* fallback = cache.addImage(dir.file("not-mask.png"), TextureForm::WhiteMask);
        ASSERT_NE(fallback, nullptr);
        EXPECT_EQ(fallback->getForm(), TextureForm::Rgba);
        // An opaque pixel is unchanged by premultiplying, which is why the log shows the same
        // numbers that were written.
        EXPECT_TRUE(log.contains("TextureCache: " + dir.file("not-mask.png") +
                                 " is not a white mask (pixel 2,1 is 255,0,0,255 premultiplied); loaded as RGBA"));
        // The fallback shows the red pixel: never other pixels than the file's.
        fallback->setAliasTexParameters();
        gl.renderer().addTexturedRect(fallback, AffineTransform::identity(), Rect(0, 0, 37, 23), kWhole, Color4B::WHITE,
                                      BlendFunc::DISABLE);
        EXPECT_TRUE(testing_support::pixelNear(gl.readScreen(), 2, 1, {255, 0, 0, 255}));
        // The cache is a singleton that outlives this pass's harness, so it is emptied while the
        // harness still exists. `good` and `fallback` are plain pointers and must not be used
        // after this.
        cache.removeAllTextures();
    }
}

// Draws RGBA, single-channel and RGBA quads in a row. If the middle one were drawn with its
// neighbours' program, or they with its program, the colours would be wrong.
TEST(SingleChannelTexture, BatchingKeepsEachTexturesProgram) {
    GLHarness gl(12, 4);
    ASSERT_TRUE(gl.ok());
    Image red(4, 4);
    red.fill({255, 0, 0, 255});
    Image mask(4, 4), coverage(4, 4);
    mask.fill({255, 255, 255, 128});
    coverage.fill({0, 0, 0, 64});
    RefPtr<Texture2D> rgba = Texture2D::createWithImage(red);
    RefPtr<Texture2D> white = Texture2D::createWithImage(mask, TextureForm::WhiteMask);
    RefPtr<Texture2D> black = Texture2D::createWithImage(coverage, TextureForm::BlackCoverage);
    ASSERT_TRUE(rgba && white && black);
    auto draw = [&](Texture2D* t, float x) {
        gl.renderer().addTexturedRect(t, AffineTransform::translation(x, 0), Rect(0, 0, 4, 4), kWhole, Color4B::WHITE,
                                      BlendFunc::DISABLE);
    };
    struct Case {
        Texture2D* middle;
        Color4B shown;
    };
    // With blending off, the screen shows the premultiplied texel as the shader expands it: white
    // at alpha 128 gives 128 in all channels, black at alpha 64 gives zero colour and alpha 64.
    for (const Case& c : {Case{white.get(), {128, 128, 128, 128}}, Case{black.get(), {0, 0, 0, 64}}}) {
        // The counter runs on across both passes, so only the difference is compared.
        const uint64_t before = gl.renderer().getCurrentStats().drawCalls;
        draw(rgba.get(), 0);
        draw(c.middle, 4);
        draw(rgba.get(), 8);
        // Quads are queued, so the screen is read before the draw calls are counted; the read
        // makes sure they have been drawn.
        const Image shown = gl.readScreen();
        EXPECT_EQ(gl.renderer().getCurrentStats().drawCalls - before, 3u);
        EXPECT_TRUE(testing_support::regionNear(shown, 0, 0, 4, 4, {255, 0, 0, 255}));
        EXPECT_TRUE(testing_support::regionNear(shown, 4, 0, 4, 4, c.shown));
        EXPECT_TRUE(testing_support::regionNear(shown, 8, 0, 4, 4, {255, 0, 0, 255}));
    }
}

// Both calls are otherwise valid: the 2x2 region lies inside the 6x4 texture, and the update uses
// the very image the texture was made from. The form is the only reason left to refuse.
TEST(SingleChannelTexture, CopiesAndUpdatesRefuseItWithALogLine) {
    GLHarness gl(4, 4);
    ASSERT_TRUE(gl.ok());
    const Image image = formImage(TextureForm::BlackCoverage, 6, 4);
    RefPtr<Texture2D> coverage = Texture2D::createWithImage(image, TextureForm::BlackCoverage);
    ASSERT_TRUE(coverage);
    LogCapture log;
    EXPECT_FALSE(Texture2D::createCopyOf(*coverage, 0, 0, 2, 2));
    EXPECT_TRUE(log.contains("Texture2D: cannot copy from a black coverage texture (6x4); only RGBA ones"));
    EXPECT_FALSE(coverage->updateWithImage(image));
    EXPECT_TRUE(log.contains("Texture2D: cannot update a black coverage texture (6x4) with an RGBA image"));
    // A render target makes RGBA textures of its own, which can be copied.
    RefPtr<RenderTarget> target = RenderTarget::create(gl.renderer(), 4, 4, 1);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->getTexture()->getForm(), TextureForm::Rgba);
    EXPECT_TRUE(Texture2D::createCopyOf(*target->getTexture(), 0, 0, 2, 2));
}
