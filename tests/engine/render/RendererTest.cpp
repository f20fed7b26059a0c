// The renderer's arithmetic on real pixels: blend functions, clearing, readback orientation, tint
// and opacity, submission order, batching and its counters, scissors.
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/render/Texture2D.h"
#include "tests/support/GLHarness.h"
#include "tests/support/LogCapture.h"

using engine::AffineTransform;
using engine::BlendFunc;
using engine::Color3B;
using engine::Color4B;
using engine::Color4F;
using engine::Image;
using engine::Rect;
using testing_support::GLHarness;
using testing_support::pixelNear;
using testing_support::regionNear;

namespace {

const AffineTransform kIdentity = AffineTransform::identity();
// Texture coordinates of the full image. The textures drawn with it are a single colour, so the
// sampled texel is the same at every pixel, whatever the filter or quad size.
const Rect kWholeTexture(0, 0, 1, 1);

Color4F toColor4F(Color4B c) { return Color4F(c); }

// The colour goes in straight, as an image file would hold it. TintAndOpacity expects the texture
// to sample as the premultiplied colour, so callers must not premultiply first or the alpha would
// be applied twice.
engine::RefPtr<engine::Texture2D> solidTexture(int w, int h, Color4B straight) {
    Image image(w, h);
    image.fill(straight);
    return engine::Texture2D::createWithImage(image);
}

// The blend factor of one channel as a multiple of 1/255.
int factor(GLenum f, Color4B src, Color4B dst, int channel) {
    // Channels are indexed 0 to 3 as r, g, b, a, so the colour factors below can pick the channel
    // being blended. The alpha factors ignore the channel and give all four the same weight.
    const int s[4] = {src.r, src.g, src.b, src.a}, d[4] = {dst.r, dst.g, dst.b, dst.a};
    switch (f) {
        case GL_ZERO: return 0;
        case GL_ONE: return 255;
        case GL_SRC_ALPHA: return src.a;
        case GL_ONE_MINUS_SRC_ALPHA: return 255 - src.a;
        case GL_DST_ALPHA: return dst.a;
        case GL_ONE_MINUS_DST_ALPHA: return 255 - dst.a;
        case GL_SRC_COLOR: return s[channel];
        case GL_DST_COLOR: return d[channel];
        // A factor outside this model fails the test instead of quietly yielding a wrong
        // reference. A new blend function in the cases may need its factor added here.
        default: ADD_FAILURE() << "factor not modelled"; return 0;
    }
}

// One channel is (s·Fs + d·Fd) / 255 with s, d, Fs, Fd in 0..255 (each standing for x/255),
// clamped to 255. `exact` says whether every channel is a whole number, so no rounding is involved.
Color4B referenceBlend(Color4B src, Color4B dst, BlendFunc blend, bool& exact) {
    const int s[4] = {src.r, src.g, src.b, src.a}, d[4] = {dst.r, dst.g, dst.b, dst.a};
    uint8_t out[4];
    exact = true;
    for (int c = 0; c < 4; ++c) {
        // Worked case, masked {0,51,0,51} over {0,0,128,128}: the source factor is 128 and the
        // destination factor 204. Green is 51·128 = 6528, or 25.6, which rounds to 26; blue is
        // 128·204 = 26112, or 102.4, which rounds to 102; alpha is 6528 + 26112 = 32640, exactly
        // 128.
        const int sum = s[c] * factor(blend.src, src, dst, c) + d[c] * factor(blend.dst, src, dst, c);
        // A remainder matters only below the clamp: from 255·255 up the channel saturates at 255
        // whatever the fraction. One inexact channel makes the whole colour inexact.
        if (sum % 255 != 0 && sum < 255 * 255) exact = false;
        // The clamp comes before the narrowing, since a sum of 355 would otherwise wrap to 99. The
        // literal is 255L because lround returns long and std::min needs both arguments of one
        // type.
        out[c] = static_cast<uint8_t>(std::min(255L, std::lround(sum / 255.0)));
    }
    return {out[0], out[1], out[2], out[3]};
}

}  // namespace

// One row of the blend table. Both colours are raw channel values handed to the blend unchanged;
// the expected result is not stored but computed by referenceBlend.
struct BlendCase {
    // Serves both as failure text and, with punctuation replaced by underscores, as the test's
    // name. It must therefore stay unique after that replacement.
    const char* name;
    Color4B destination;   // premultiplied, what the target is cleared to
    Color4B source;        // premultiplied colour of the quad
    BlendFunc blend;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by name instead
// of dumping its bytes.
void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

class BlendArithmetic : public ::testing::TestWithParam<BlendCase> {};

// The source is weighted by the alpha already in the target, so nothing lands where that is 0.
// Destination alpha is preserved: s·d + d·(255 − s) = 255·d, whatever the source alpha s.
constexpr BlendFunc kMasked{GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
// The source's colour has no effect, only its alpha: each destination channel is scaled by 255
// minus that alpha. An alpha of 51 leaves 204/255 of what was there, and 255 leaves nothing.
constexpr BlendFunc kErase{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};

// Both the solid path and the textured path (white texture × colour) must give the blend's result.
TEST_P(BlendArithmetic, SolidAndTexturedQuadsGiveTheBlendResult) {
    const BlendCase& c = GetParam();
    GLHarness gl(8, 4);
    ASSERT_TRUE(gl.ok());
    bool exact = true;
    const Color4B expected = referenceBlend(c.source, c.destination, c.blend, exact);
    // Whole-number results must match exactly. Where a fraction has to be rounded, one step of
    // difference is allowed, because the GL implementation may round differently from lround.
    const int tolerance = exact ? 0 : 1;
    auto white = solidTexture(4, 4, Color4B::WHITE);
    ASSERT_TRUE(white);

    // The clear colour is the blend's destination. The two quads sit side by side without
    // overlapping, so each blends against it exactly once.
    gl.renderer().clear(toColor4F(c.destination));
    gl.renderer().addSolidRect(kIdentity, Rect(0, 0, 4, 4), c.source, c.blend);
    gl.renderer().addTexturedRect(white.get(), kIdentity, Rect(4, 0, 4, 4), kWholeTexture, c.source, c.blend);
    const Image screen = gl.readScreen();
    EXPECT_TRUE(regionNear(screen, 0, 0, 4, 4, expected, tolerance)) << c.name << " (solid)";
    EXPECT_TRUE(regionNear(screen, 4, 0, 4, 4, expected, tolerance)) << c.name << " (textured)";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlendArithmetic,
    ::testing::Values(
        BlendCase{"premultiplied opaque over white", {255, 255, 255, 255}, {200, 0, 0, 255}, BlendFunc::ALPHA_PREMULTIPLIED},
        BlendCase{"premultiplied half red over blue", {0, 0, 255, 255}, {128, 0, 0, 128}, BlendFunc::ALPHA_PREMULTIPLIED},
        BlendCase{"premultiplied onto transparent", {0, 0, 0, 0}, {51, 102, 0, 153}, BlendFunc::ALPHA_PREMULTIPLIED},
        BlendCase{"premultiplied transparent source keeps destination", {10, 20, 30, 40}, {0, 0, 0, 0}, BlendFunc::ALPHA_PREMULTIPLIED},
        BlendCase{"masked lands on opaque destination", {255, 255, 255, 255}, {0, 255, 0, 255}, kMasked},
        BlendCase{"masked half source on opaque destination", {255, 255, 255, 255}, {0, 0, 102, 102}, kMasked},
        BlendCase{"masked never lands on transparent", {0, 0, 0, 0}, {0, 255, 0, 255}, kMasked},
        BlendCase{"masked keeps destination alpha", {0, 0, 0, 0}, {90, 0, 0, 90}, kMasked},
        // A region's soft edge: the masked stroke lands in proportion to the edge's alpha, the
        // eraser thins it by its own alpha, and neither touches colour the edge does not have.
        BlendCase{"masked on a half-opaque edge", {0, 0, 128, 128}, {255, 0, 0, 255}, kMasked},
        BlendCase{"masked faint source on a half-opaque edge", {0, 0, 128, 128}, {0, 51, 0, 51}, kMasked},
        BlendCase{"erase opaque punches a hole", {255, 255, 255, 255}, {255, 255, 255, 255}, kErase},
        BlendCase{"erase half source on a half-opaque edge", {0, 128, 0, 128}, {51, 51, 51, 51}, kErase},
        BlendCase{"erase faint source thins", {255, 255, 255, 255}, {51, 51, 51, 51}, kErase},
        BlendCase{"erase transparent source keeps", {255, 0, 0, 255}, {0, 0, 0, 0}, kErase},
        BlendCase{"disable replaces", {255, 255, 255, 255}, {0, 0, 0, 0}, BlendFunc::DISABLE},
        BlendCase{"non-premultiplied over", {0, 0, 0, 255}, {255, 255, 255, 128}, BlendFunc::ALPHA_NON_PREMULTIPLIED},
        BlendCase{"additive", {100, 0, 0, 255}, {255, 0, 0, 255}, BlendFunc::ADDITIVE}),
    [](const ::testing::TestParamInfo<BlendCase>& info) {
        std::string n = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in parameter names, so
        // "non-premultiplied over" becomes "non_premultiplied_over". The cast is needed because
        // isalnum is undefined for a negative char.
        for (char& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Renderer, ClearSetsEveryPixelOfTheTargetAsGiven) {
    GLHarness gl(16, 8);
    ASSERT_TRUE(gl.ok());
    gl.renderer().clear(Color4F(1, 0, 0, 1));
    EXPECT_TRUE(regionNear(gl.readScreen(), 0, 0, 16, 8, {255, 0, 0, 255}));
    // A clear ignores the scissor: it is the whole target that starts again.
    gl.renderer().pushScissor(Rect(0, 0, 4, 4));
    // These components times 255 are whole numbers (51, 102, 153, 204), so the comparison needs no
    // rounding allowance. Were the scissor applied, everything outside the 4×4 corner would still
    // be red from the first clear.
    gl.renderer().clear(Color4F(0.2f, 0.4f, 0.6f, 0.8f));
    gl.renderer().popScissor();
    EXPECT_TRUE(regionNear(gl.readScreen(), 0, 0, 16, 8, {51, 102, 153, 204}));
}

TEST(Renderer, ReadbackGivesTheTopRowFirst) {
    GLHarness gl(8, 4);
    ASSERT_TRUE(gl.ok());
    gl.renderer().clear(Color4F(0, 0, 0, 0));
    // World points have their origin at the bottom-left: this square is in the bottom-left corner.
    gl.renderer().addSolidRect(kIdentity, Rect(0, 0, 2, 2), {255, 0, 0, 255}, BlendFunc::ALPHA_PREMULTIPLIED);
    const Image screen = gl.readScreen();
    // getPixel counts rows from the top, so world row y is image row 3 − y in this 4-pixel-high
    // target. regionNear, as used in these tests, takes y from the bottom like the world.
    EXPECT_EQ(screen.getPixel(0, 3), (Color4B{255, 0, 0, 255}));   // last row of the image
    EXPECT_EQ(screen.getPixel(1, 2), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(screen.getPixel(0, 0), Color4B::TRANSPARENT_BLACK);  // first row is the top
    EXPECT_EQ(screen.getPixel(2, 3), Color4B::TRANSPARENT_BLACK);
}

// Tint and opacity are kept apart from the texel here because the test combines them into one
// premultiplied vertex colour before drawing.
struct TintCase {
    const char* name;
    Color4B texel;      // straight, as in the image file
    Color3B tint;
    uint8_t opacity;
};

void PrintTo(const TintCase& c, std::ostream* os) { *os << c.name; }

class TintAndOpacity : public ::testing::TestWithParam<TintCase> {};

// The fragment is premultiplied texel × premultiplied (tint, opacity), drawn over transparent black.
TEST_P(TintAndOpacity, MultiplyThePremultipliedTexel) {
    const TintCase& c = GetParam();
    GLHarness gl(4, 4);
    ASSERT_TRUE(gl.ok());
    auto texture = solidTexture(2, 2, c.texel);
    ASSERT_TRUE(texture);
    // The expected colour starts from the engine's own premultiplied values, rounding included.
    // What is checked is their product in the fragment, not how the premultiplying itself rounds.
    const Color4B t = engine::premultiplied(c.texel);
    const Color4B v = engine::premultipliedColor(c.tint, c.opacity);
    bool exact = true;
    // Multiplies two channels standing for x/255 and records whether rounding was needed. Opacity
    // 51 on white gives 255·51/255 = 51, exact; alpha 128 with opacity 200 gives 25600/255 =
    // 100.4, rounded to 100, and the comparison then allows one step.
    auto mul = [&](int a, int b) {
        if ((a * b) % 255 != 0) exact = false;
        return static_cast<uint8_t>(std::lround(a * b / 255.0));
    };
    const Color4B expected{mul(t.r, v.r), mul(t.g, v.g), mul(t.b, v.b), mul(t.a, v.a)};
    // Over transparent black the destination adds nothing, so the pixels read back are the
    // fragment itself.
    gl.renderer().clear(Color4F(0, 0, 0, 0));
    gl.renderer().addTexturedRect(texture.get(), kIdentity, Rect(0, 0, 4, 4), kWholeTexture, v,
                                  BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(regionNear(gl.readScreen(), 0, 0, 4, 4, expected, exact ? 0 : 1)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TintAndOpacity,
    ::testing::Values(TintCase{"white_untinted", {255, 255, 255, 255}, {255, 255, 255}, 255},
                      TintCase{"tint_red", {255, 255, 255, 255}, {255, 0, 0}, 255},
                      TintCase{"tint_keeps_texel_alpha", {255, 255, 255, 102}, {0, 255, 0}, 255},
                      TintCase{"opacity_fifth", {255, 255, 255, 255}, {255, 255, 255}, 51},
                      TintCase{"opacity_half", {255, 255, 255, 255}, {255, 255, 255}, 128},
                      TintCase{"opacity_zero_draws_nothing", {255, 0, 0, 255}, {255, 255, 255}, 0},
                      TintCase{"tint_and_opacity_on_colour", {200, 100, 50, 255}, {255, 128, 0}, 153},
                      TintCase{"tint_on_translucent_texel", {40, 80, 160, 128}, {128, 255, 64}, 200}),
    [](const ::testing::TestParamInfo<TintCase>& info) { return std::string(info.param.name); });

TEST(Renderer, OverlappingQuadsCompositeInSubmissionOrder) {
    GLHarness gl(12, 4);
    ASSERT_TRUE(gl.ok());
    auto green = solidTexture(1, 1, {0, 255, 0, 255});
    ASSERT_TRUE(green);
    const BlendFunc over = BlendFunc::ALPHA_PREMULTIPLIED;
    gl.renderer().clear(Color4F(0, 0, 0, 1));
    // Red 0..6, green 3..9 (another batch: a texture), blue 6..12, then red again 5..7 on top of all.
    gl.renderer().addSolidRect(kIdentity, Rect(0, 0, 6, 4), {255, 0, 0, 255}, over);
    // Green overlaps the red at 3..6 and is later covered by blue at 6..9, so both a solid below a
    // texture and a solid above one are checked.
    gl.renderer().addTexturedRect(green.get(), kIdentity, Rect(3, 0, 6, 4), kWholeTexture, Color4B::WHITE, over);
    gl.renderer().addSolidRect(kIdentity, Rect(6, 0, 6, 4), {0, 0, 255, 255}, over);
    // This quad shares its blend and lack of texture with the first red one. Joining that earlier
    // batch to save a draw call would bury it under green and blue.
    gl.renderer().addSolidRect(kIdentity, Rect(5, 0, 2, 2), {255, 0, 0, 255}, over);
    const Image s = gl.readScreen();
    EXPECT_TRUE(regionNear(s, 0, 0, 3, 4, {255, 0, 0, 255}));
    // The upper half, y 2..4, shows the first three quads alone, since the last red covers only y
    // 0..2.
    EXPECT_TRUE(regionNear(s, 3, 2, 3, 2, {0, 255, 0, 255}));
    EXPECT_TRUE(regionNear(s, 7, 0, 5, 4, {0, 0, 255, 255}));
    EXPECT_TRUE(regionNear(s, 6, 2, 1, 2, {0, 0, 255, 255}));
    // The small red square straddles the green and blue boundary at x = 6, so it must be on top of
    // both.
    EXPECT_TRUE(regionNear(s, 5, 0, 2, 2, {255, 0, 0, 255}));
    EXPECT_TRUE(regionNear(s, 3, 0, 2, 2, {0, 255, 0, 255}));
}

// How submissions batch: each letter is one quad. A, B: textures; S: solid; a: texture A switched
// to nearest filtering; +: texture A with the additive blend.
struct BatchCase {
    const char* sequence;
    uint64_t drawCalls;
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << '"' << c.sequence << '"'; }

class Batching : public ::testing::TestWithParam<BatchCase> {};

TEST_P(Batching, OneDrawCallPerRunOfEqualKeys) {
    GLHarness gl(8, 8);
    ASSERT_TRUE(gl.ok());
    // The two textures have identical pixels but are separate objects, and "AABB" still expects
    // two draws: batches are told apart by texture, not by content.
    auto a = solidTexture(1, 1, Color4B::WHITE), b = solidTexture(1, 1, Color4B::WHITE);
    for (const char* p = GetParam().sequence; *p; ++p) {
        const Rect r(0, 0, 1, 1);
        switch (*p) {
            // Each letter using this texture sets the filter itself, so its meaning does not
            // depend on the letter before. "AAA" sets the same filter three times and must stay
            // one batch, while "AAaa" must split where the filter changes.
            case 'A': a->setAntiAliasTexParameters();
                      gl.renderer().addTexturedRect(a.get(), kIdentity, r, kWholeTexture, Color4B::WHITE, BlendFunc::ALPHA_PREMULTIPLIED); break;
            case 'a': a->setAliasTexParameters();
                      gl.renderer().addTexturedRect(a.get(), kIdentity, r, kWholeTexture, Color4B::WHITE, BlendFunc::ALPHA_PREMULTIPLIED); break;
            case '+': a->setAntiAliasTexParameters();
                      gl.renderer().addTexturedRect(a.get(), kIdentity, r, kWholeTexture, Color4B::WHITE, BlendFunc::ADDITIVE); break;
            case 'B': gl.renderer().addTexturedRect(b.get(), kIdentity, r, kWholeTexture, Color4B::WHITE, BlendFunc::ALPHA_PREMULTIPLIED); break;
            // "SAS" expects 3: the second solid may not join the first across the textured quad,
            // as that would change the drawing order.
            case 'S': gl.renderer().addSolidRect(kIdentity, r, Color4B::WHITE, BlendFunc::ALPHA_PREMULTIPLIED); break;
        }
    }
    // The last run is still queued at this point and is counted only once drawn. For the empty
    // sequence the flush must issue no draw at all.
    gl.renderer().flush();
    // Read from the current stats before endFrame, which resets them.
    EXPECT_EQ(gl.renderer().getCurrentStats().drawCalls, GetParam().drawCalls) << GetParam().sequence;
    EXPECT_EQ(gl.renderer().getCurrentStats().quads, std::strlen(GetParam().sequence));
}

INSTANTIATE_TEST_SUITE_P(Cases, Batching,
                         ::testing::Values(BatchCase{"AAA", 1}, BatchCase{"ABA", 3}, BatchCase{"AA+A", 3},
                                           BatchCase{"AAaa", 2}, BatchCase{"SSS", 1}, BatchCase{"SAS", 3},
                                           BatchCase{"AABB", 2}, BatchCase{"", 0}),
                         [](const ::testing::TestParamInfo<BatchCase>& info) {
                             std::string n = info.param.sequence;
                             // Maps the characters to a valid test name: "AA+A" becomes "AAPA" and
                             // "AAaa" becomes "AAnn". The empty sequence needs a word of its own
                             // because GoogleTest rejects empty names.
                             for (char& ch : n) ch = ch == '+' ? 'P' : ch == 'a' ? 'n' : ch;
                             return n.empty() ? std::string("nothing") : n;
                         });

TEST(Renderer, BatchesLongerThanTheIndexBufferAreSplitAndDrawnWhole) {
    GLHarness gl(128, 130);
    ASSERT_TRUE(gl.ok());
    gl.renderer().clear(Color4F(0, 0, 0, 0));
    // kMaxQuadsPerDraw + 2 one-pixel quads of one batch: every one must land.
    const int total = static_cast<int>(engine::Renderer::kMaxQuadsPerDraw) + 2;
    for (int i = 0; i < total; ++i) {
        // Quads fill rows of 128 from the bottom. The checks below rely on the limit being 128 ×
        // 128 = 16384, so that the two extra quads start row 128; if the constant changes, the
        // layout and expected regions must follow.
        gl.renderer().addSolidRect(kIdentity, Rect(float(i % 128), float(i / 128), 1, 1), {0, 255, 0, 255},
                                   BlendFunc::ALPHA_PREMULTIPLIED);
    }
    gl.renderer().flush();
    // One draw of the full 16384 quads and a second one for the remaining 2.
    EXPECT_EQ(gl.renderer().getCurrentStats().drawCalls, 2u);
    const Image s = gl.readScreen();
    EXPECT_TRUE(regionNear(s, 0, 0, 128, 128, {0, 255, 0, 255}));
    EXPECT_TRUE(regionNear(s, 0, 128, 2, 1, {0, 255, 0, 255}));   // the last two quads
    // The pixel after the last quad stays clear, so the second draw must stop after its two quads
    // and not run on.
    EXPECT_TRUE(pixelNear(s, 2, 128, Color4B::TRANSPARENT_BLACK));
}

TEST(Renderer, CountsCoveredPixelsWithinTheTargetPerFrame) {
    GLHarness gl(100, 50);
    ASSERT_TRUE(gl.ok());
    auto& r = gl.renderer();
    r.addSolidRect(kIdentity, Rect(10, 10, 10, 10), Color4B::WHITE, BlendFunc::ALPHA_PREMULTIPLIED);       // 100
    r.addSolidRect(kIdentity, Rect(90, 40, 20, 20), Color4B::WHITE, BlendFunc::ALPHA_PREMULTIPLIED);       // 10×10 inside
    // A 10×10 square turned 45° about its centre keeps its area.
    const AffineTransform turned = AffineTransform::translation(-5, -5)
                                       .then(AffineTransform::rotation(engine::kPi / 4))
                                       .then(AffineTransform::translation(50, 25));
    // The turned square's half diagonal is about 7.1, so around (50, 25) it lies wholly inside the
    // target. Its bounding box would measure 200 pixels, so the expected 100 requires the area of
    // the quad itself.
    r.addSolidRect(turned, Rect(0, 0, 10, 10), Color4B::WHITE, BlendFunc::ALPHA_PREMULTIPLIED);            // 100
    // Wholly outside the target: it adds no covered pixels but still counts as a submitted quad,
    // hence 4 quads below.
    r.addSolidRect(kIdentity, Rect(200, 0, 10, 10), Color4B::WHITE, BlendFunc::ALPHA_PREMULTIPLIED);       // 0
    r.flush();
    // The sum is 100 + 100 + 100 + 0. The small tolerance absorbs floating-point error from the
    // rotation.
    EXPECT_NEAR(r.getCurrentStats().coveredPixels, 300.0, 1e-3);
    EXPECT_EQ(r.getCurrentStats().quads, 4u);
    // Ending the frame moves the running counters into the frame stats and starts the current ones
    // again from zero.
    r.endFrame();
    EXPECT_NEAR(r.getFrameStats().coveredPixels, 300.0, 1e-3);
    // All four share one blend and no texture, so a differing transform must not split the batch.
    EXPECT_EQ(r.getFrameStats().drawCalls, 1u);
    EXPECT_EQ(r.getCurrentStats().quads, 0u);
    EXPECT_EQ(r.getCurrentStats().coveredPixels, 0.0);
}

TEST(Renderer, ScissorsClipToTheirIntersection) {
    GLHarness gl(16, 16);
    ASSERT_TRUE(gl.ok());
    auto& r = gl.renderer();
    r.clear(Color4F(0, 0, 0, 0));
    r.pushScissor(Rect(2, 2, 8, 8));
    r.pushScissor(Rect(6, 0, 10, 16));   // intersection: x 6..10, y 2..10
    // Nothing is read until both scissors are popped, so each quad must be clipped by the scissor
    // in force when it was added, not by the one in force when it is drawn.
    r.addSolidRect(kIdentity, Rect(0, 0, 16, 16), {255, 0, 0, 255}, BlendFunc::ALPHA_PREMULTIPLIED);
    r.popScissor();
    // Blending is off, so blue fully replaces the red strip. Filling all of 2..10 shows that the
    // pop restored the outer scissor rather than removing clipping.
    r.addSolidRect(kIdentity, Rect(0, 0, 16, 16), {0, 0, 255, 255}, BlendFunc::DISABLE);  // only 2..10
    r.popScissor();
    r.addSolidRect(kIdentity, Rect(0, 15, 16, 1), {0, 255, 0, 255}, BlendFunc::ALPHA_PREMULTIPLIED);  // unclipped
    const Image s = gl.readScreen();
    EXPECT_TRUE(regionNear(s, 2, 2, 8, 8, {0, 0, 255, 255}));
    // This area is inside the second scissor but outside the first; red would show here if the
    // inner push replaced the outer instead of intersecting it.
    EXPECT_TRUE(regionNear(s, 10, 2, 6, 8, Color4B::TRANSPARENT_BLACK));
    EXPECT_TRUE(regionNear(s, 0, 0, 16, 2, Color4B::TRANSPARENT_BLACK));
    // Row 15 lies above the first scissor's upper edge at 10, so green across the full width needs
    // the stack to be empty again.
    EXPECT_TRUE(regionNear(s, 0, 15, 16, 1, {0, 255, 0, 255}));
}

TEST(Renderer, PoppingTheDefaultTargetIsRefused) {
    GLHarness gl(4, 4);
    ASSERT_TRUE(gl.ok());
    testing_support::LogCapture log;
    gl.renderer().popTarget();
    // The default target itself counts as depth 1, so a refused pop leaves the depth there instead
    // of reaching 0.
    EXPECT_EQ(gl.renderer().getTargetDepth(), 1u);
    EXPECT_TRUE(log.contains("Renderer: popTarget"));
}
