/*
 * Checks Label from creation to pixels. Layout tests call setters and read sizes, line counts and
 * glyph faces straight back without drawing. The drawing tests set up a GLHarness, pass its
 * renderer to visit() and read the screen back; screenInk() then reduces the image to a box and a
 * strongest colour to compare. The Director's content scale factor is shared state that one test
 * changes, so the fixture resets the Director around each test. Where two drawings are compared,
 * the screen has to be cleared between them.
 */
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/text/TextTestSupport.h"
#include "tests/support/GLHarness.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Color3B;
using engine::Color4B;
using engine::Director;
using engine::Label;
using engine::RefPtr;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

// Resetting on both sides keeps a scale factor of 2 from leaking into a later test, where sizes in
// points and in pixels are expected to agree.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override { Director::reset(); }
    void TearDown() override { Director::reset(); }

    // The default box of 0 by 0 lets the label take the size of its text; a non-zero width wraps
    // it.
    static RefPtr<Label> systemLabel(const std::string& text, float size = 20, Size box = {}) {
        return Label::createWithSystemFont(text, "Inter", size, box);
    }
};

// What a drawn label left on the screen: the strongest pixel and where the ink lies.
struct ScreenInk {
    Color4B strongest{0, 0, 0, 0};
    // An inverted box: the first inked pixel replaces all four values through min and max, and
    // maxX stays -1 if there is none.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;  // pixels from the bottom-left
    bool any() const { return maxX >= 0; }
};

// Image rows count from the top while the ink box counts from the bottom, so y is flipped: in an
// 80 pixel high image, y = 0 reads row 79.
ScreenInk screenInk(const engine::Image& image) {
    ScreenInk ink;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            const Color4B c = image.getPixel(x, image.getHeight() - 1 - y);
            // Taken before the threshold below, so strongest can hold a faint pixel even when
            // any() is false. On equal alpha the first pixel found is kept.
            if (c.a > ink.strongest.a) ink.strongest = c;
            // Leaves the faint antialiased fringe, under about a quarter coverage, out of the box
            // so that its edges follow the visible strokes.
            if (c.a < 64) continue;
            ink.minX = std::min(ink.minX, x); ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y); ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

// The layout is measured in pixels and the content size in points. At factor 2 the layout doubles
// and the label divides by its render scale, so a tolerance of 3 pixels becomes 1.5 points.
TEST_F(LabelTest, ContentSizeIsTheTextInPointsAtThePixelDensityOfTheScaleFactor) {
    const RefPtr<Label> one = systemLabel("Hello there");
    const engine::TextLayout reference =
        engine::TextLayout::create("Hello there", text_test::style("Inter", 20));
    EXPECT_EQ(one->getContentSize(), reference.size());
    EXPECT_EQ(one->getRenderScale(), 1.0f);

    // Has to come before the second label is created, which takes its render scale from this
    // factor.
    Director::getInstance()->setContentScaleFactor(2);
    const RefPtr<Label> two = systemLabel("Hello there");
    EXPECT_EQ(two->getRenderScale(), 2.0f);
    EXPECT_NEAR(two->getLayout().size().width, 2 * reference.size().width, 3);
    EXPECT_NEAR(two->getContentSize().width, reference.size().width, 1.5f);
    EXPECT_NEAR(two->getContentSize().height, reference.size().height, 1.5f);
    EXPECT_NEAR(two->getLineHeight(), one->getLineHeight(), 0.05f);
}

// No draw happens between a setter and its checks, so the getters must already reflect the new
// layout.
TEST_F(LabelTest, SettersLayTheTextOutAtOnce) {
    const RefPtr<Label> label = systemLabel("Change");
    const Size small = label->getContentSize();
    label->setString("Change the colours");
    EXPECT_GT(label->getContentSize().width, small.width + 40);
    EXPECT_EQ(label->getString(), "Change the colours");

    // Only the width is fixed, so the text wraps and the height is free to grow with the lines.
    label->setWidth(70);
    EXPECT_EQ(label->getContentSize().width, 70);
    EXPECT_GT(label->getStringNumLines(), 1);
    EXPECT_GT(label->getContentSize().height, small.height * 1.5f);

    const float twoLines = label->getContentSize().height;
    label->setLineHeight(1.2f * label->getLineHeight());
    EXPECT_GT(label->getContentSize().height, twoLines + 2);

    // With both dimensions set, the content size is the box itself, whatever the text needs; 200
    // is wide enough for one line again.
    label->setDimensions(200, 30);
    EXPECT_EQ(label->getContentSize(), Size(200, 30));
    EXPECT_EQ(label->getStringNumLines(), 1);

    // A set line height stays in points when the font grows; 0 gives the font's own back.
    label->setFontSize(40);
    EXPECT_EQ(label->getFontSize(), 40);
    // Removing the box exposes the text's own height. It is one line at the set 1.2 times the size
    // 20 line height, although the font is now 40.
    label->setDimensions(0, 0);
    EXPECT_NEAR(label->getContentSize().height, 1.2f * small.height, 2);
    // The font's own height at size 40 is about twice that at 20; the factor 1.8 leaves room for
    // rounding.
    label->setLineHeight(0);
    EXPECT_GT(label->getContentSize().height, 1.8f * small.height);
}

TEST_F(LabelTest, LineHeightIsTheFontsUntilOneIsSet) {
    const RefPtr<Label> label = systemLabel("a\nb\nc");
    const float natural = label->getLineHeight();
    // The scale factor is 1 here, so the layout's pixels and the label's points can be compared
    // directly.
    EXPECT_NEAR(natural, label->getLayout().fontLineHeight(), 0.01f);
    EXPECT_NEAR(label->getContentSize().height, 3 * natural, 2);
    label->setLineHeight(1.2f * natural);
    EXPECT_NEAR(label->getLineHeight(), 1.2f * natural, 0.001f);
    EXPECT_NEAR(label->getContentSize().height, 3 * 1.2f * natural, 2);
    label->setLineHeight(0);
    EXPECT_NEAR(label->getLineHeight(), natural, 0.001f);
}

TEST_F(LabelTest, AlignmentPlacesTheTextInItsBox) {
    const RefPtr<Label> label = systemLabel("Hi", 20, {200, 60});
    label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    // A copy: the next alignment lays the text out again and replaces the lines.
    const engine::TextLine line = label->getLayout().lines().at(0);
    // Line positions are measured from the top left of the box: right aligned text ends at x = 200
    // and bottom aligned text at y = 60.
    EXPECT_NEAR(line.left + line.width, 200, 0.01f);
    EXPECT_NEAR(line.top + line.height, 60, 0.01f);
    label->setHorizontalAlignment(TextHAlignment::CENTER);
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(label->getVerticalAlignment(), TextVAlignment::BOTTOM);
    EXPECT_NEAR(label->getLayout().lines()[0].left, (200 - line.width) / 2, 0.01f);
}

// Splits the path of an installed font into directory and file name, then loads it by the bare
// name. That can only resolve through the added search path.
TEST_F(LabelTest, FontFilesAreFoundThroughTheSearchPaths) {
    const std::string path = engine::FontLibrary::getInstance().info(
        engine::FontLibrary::getInstance().findFamily("Inter", true)).path;
    const std::string dir = path.substr(0, path.find_last_of('/'));
    // The + 1 skips the slash: "/fonts/a.ttf" gives the directory "/fonts" and the file "a.ttf".
    const std::string file = path.substr(dir.size() + 1);
    engine::FileUtils::getInstance()->addSearchPath(dir);
    const RefPtr<Label> label = Label::createWithTTF("Ok", file, 20);
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->isSystemFont());
    ASSERT_FALSE(label->getLayout().glyphs().empty());
    // Comparing the path of the face that was really used tells the requested file apart from a
    // fallback that also shows "Ok".
    EXPECT_EQ(engine::FontLibrary::getInstance().info(label->getLayout().glyphs()[0].face).path, path);
}

TEST_F(LabelTest, AMissingFontFileFallsBackToTheSystemFont) {
    // Must exist before the label, because the message is logged while the label is being created.
    testing_support::LogCapture log;
    const RefPtr<Label> label = Label::createWithTTF("Privacy policy", "fonts/NotInstalled-Bold.ttf", 20);
    ASSERT_TRUE(label);
    EXPECT_TRUE(log.contains("Label: font file 'fonts/NotInstalled-Bold.ttf' cannot be used"));
    EXPECT_GT(label->getContentSize().width, 50);
    ASSERT_FALSE(label->getLayout().glyphs().empty());
    // Named like a bold face: the fallback keeps the weight.
    EXPECT_TRUE(engine::FontLibrary::getInstance().info(label->getLayout().glyphs()[0].face).bold);
}

// The size is read before a GL context exists; drawing then must not create a texture for nothing.
TEST_F(LabelTest, AnEmptyLabelHasNoSizeAndDrawsNothing) {
    const RefPtr<Label> label = Label::create();
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    testing_support::GLHarness gl(32, 32);
    ASSERT_TRUE(gl.ok());
    label->visit(gl.renderer(), engine::AffineTransform::identity(), 0);
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_FALSE(screenInk(gl.readScreen()).any());
}

TEST_F(LabelTest, DrawsUprightTextInTheTextColourTintedByTheNodeColour) {
    testing_support::GLHarness gl(160, 80);
    ASSERT_TRUE(gl.ok());
    const RefPtr<Label> label = systemLabel("TTT", 48);
    // Puts the lower left corner of the box at the position, which keeps the whole text on the
    // small screen.
    label->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(10, 10);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->visit(gl.renderer(), engine::AffineTransform::identity(), 0);
    engine::Image screen = gl.readScreen();
    ScreenInk ink = screenInk(screen);
    ASSERT_TRUE(ink.any());
    EXPECT_EQ(ink.strongest, Color4B(255, 0, 0, 255));
    // Inside the label's box, and upright: a T's bar is at the top, so the row with the most ink
    // lies in the upper half of the ink.
    const engine::Rect box = label->getBoundingBox();
    // One pixel of slack allows for antialiasing at the edges of the box.
    EXPECT_GE(ink.minX, box.getMinX() - 1);
    EXPECT_LE(ink.maxX, box.getMaxX() + 1);
    EXPECT_GE(ink.minY, box.getMinY() - 1);
    EXPECT_LE(ink.maxY, box.getMaxY() + 1);
    int bestRow = -1, bestSum = -1;
    for (int y = ink.minY; y <= ink.maxY; ++y) {
        int sum = 0;
        for (int x = 0; x < screen.getWidth(); ++x) sum += screen.getPixel(x, screen.getHeight() - 1 - y).a;
        // y grows upwards, so upside-down text would put the bar's row in the lower half and fail
        // the check below.
        if (sum > bestSum) { bestSum = sum; bestRow = y; }
    }
    EXPECT_GT(bestRow, (ink.minY + ink.maxY) / 2);

    // White text tinted green at half opacity: premultiplied (0, 128, 0, 128) where fully covered.
    gl.renderer().clear(engine::Color4F(0, 0, 0, 0));
    // Text colour and node colour multiply, so the earlier red under a green tint would come out
    // black.
    label->setTextColor(Color4B::WHITE);
    label->setColor(Color3B(0, 255, 0));
    label->setOpacity(128);
    label->visit(gl.renderer(), engine::AffineTransform::identity(), 0);
    EXPECT_EQ(screenInk(gl.readScreen()).strongest, Color4B(0, 128, 0, 128));
}

// Counts rasterisations to show that the texture is reused until the text or its look changes, and
// that several changes before one draw cost a single pass.
TEST_F(LabelTest, RasterisesOnlyAfterSomethingChanged) {
    testing_support::GLHarness gl(64, 32);
    ASSERT_TRUE(gl.ok());
    const RefPtr<Label> label = systemLabel("Ok");
    auto draw = [&] { label->visit(gl.renderer(), engine::AffineTransform::identity(), 0); gl.renderer().flush(); };
    draw();
    draw();
    EXPECT_EQ(label->getRasterizeCount(), 1u);
    label->setString("Ok");                 // the same text
    label->setColor(Color3B(10, 20, 30));   // a tint is applied when drawing
    label->setOpacity(100);
    draw();
    EXPECT_EQ(label->getRasterizeCount(), 1u);
    label->setString("No");
    draw();
    EXPECT_EQ(label->getRasterizeCount(), 2u);
    // Two changes, one draw: the count goes from 2 to 3, not to 4.
    label->setTextColor(Color4B(1, 2, 3, 255));
    label->enableUnderline();
    draw();
    EXPECT_EQ(label->getRasterizeCount(), 3u);
    EXPECT_NE(label->getTexture(), nullptr);
}

// The letter n has no descender, so the plain text's lowest ink marks the baseline, and anything
// lower in the second drawing is the underline.
TEST_F(LabelTest, UnderlineAddsALineUnderTheText) {
    testing_support::GLHarness gl(200, 60);
    ASSERT_TRUE(gl.ok());
    const RefPtr<Label> label = systemLabel("nnnn", 30);
    label->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(5, 5);
    label->visit(gl.renderer(), engine::AffineTransform::identity(), 0);
    const ScreenInk plain = screenInk(gl.readScreen());
    label->enableUnderline();
    EXPECT_TRUE(label->isUnderlined());
    // Removes the first drawing, so that the second measurement sees only the underlined text.
    gl.renderer().clear(engine::Color4F(0, 0, 0, 0));
    label->visit(gl.renderer(), engine::AffineTransform::identity(), 0);
    const ScreenInk under = screenInk(gl.readScreen());
    ASSERT_TRUE(plain.any() && under.any());
    EXPECT_LT(under.minY, plain.minY - 1);   // the underline lies below the letters' baseline
}

}  // namespace
