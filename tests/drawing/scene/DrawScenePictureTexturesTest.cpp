// The page keeps its picture's region atlas and outline as single-channel textures (a white mask,
// black coverage) and shows them as the RGBA files they come from; a file that is not of its form
// is loaded as RGBA, with a log line, and shown as it is.
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/drawing/scene/PageTestSupport.h"
#include "tests/support/LogCapture.h"

using engine::TextureForm;
using testing_support::pixelNear;

namespace {

class PictureTexturesTest : public PageTest {
protected:
    TextureForm atlasForm() const {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance().getSpriteFrameByName("img-1-1-2.png");
        return frame && frame->getTexture() ? frame->getTexture()->getForm() : TextureForm::Rgba;
    }
    // Rewrites one pixel of a fixture file (x, y from the image's top-left), straight alpha.
    void repaint(const std::string& name, int x, int y, engine::Color4B c) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(fixture.assets() + "/" + name));
        image.setPixel(x, y, c);
        ASSERT_TRUE(image.saveToFile(fixture.assets() + "/" + name));
    }
};

}  // namespace

TEST_F(PictureTexturesTest, TheAtlasIsAWhiteMaskAndTheOutlineBlackCoverage) {
    ASSERT_TRUE(open());
    ASSERT_NE(page->getOutline(), nullptr);
    EXPECT_EQ(page->getOutline()->getTexture()->getForm(), TextureForm::BlackCoverage);
    EXPECT_EQ(atlasForm(), TextureForm::WhiteMask);
    EXPECT_EQ(page->getRegionCount(), 4u);   // the hit-test copies are drawn from the mask
    EXPECT_TRUE(pixelNear(h.readScreen(), 80 + 20, 200 - 60, {0, 0, 0, 255}));   // the outline's frame
}

TEST_F(PictureTexturesTest, FilesNotOfTheirFormAreLoadedAsRgbaAndShownAsTheyAre) {
    // A grey pixel on the outline's frame around A (x 20..21 is the frame), a red one in the atlas.
    repaint("pack1/img-1-1-outline.png", 20, 60, {128, 128, 128, 255});
    repaint("pack1/image-1-1.png", 5, 5, {255, 0, 0, 255});
    testing_support::LogCapture log;
    ASSERT_TRUE(open());
    EXPECT_TRUE(log.contains("img-1-1-outline.png is not a black coverage (pixel 20,60 is 128,128,128,255 premultiplied); "
                             "loaded as RGBA"));
    EXPECT_TRUE(log.contains("image-1-1.png is not a white mask (pixel 5,5 is 255,0,0,255 premultiplied); loaded as RGBA"));
    EXPECT_EQ(page->getOutline()->getTexture()->getForm(), TextureForm::Rgba);
    EXPECT_EQ(atlasForm(), TextureForm::Rgba);
    const engine::Image screen = h.readScreen();
    EXPECT_TRUE(pixelNear(screen, 80 + 20, 200 - 60 - 1, {128, 128, 128, 255}));
    EXPECT_TRUE(pixelNear(screen, 80 + 20, 200 - 60, {0, 0, 0, 255}));
}
