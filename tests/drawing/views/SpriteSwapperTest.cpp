// SpriteSwapper: one image at a time, cross-faded when animated.
#include "drawing/views/SpriteSwapper.h"

#include "drawing/colors/ColorManager.h"
#include "tests/drawing/views/ViewsFixture.h"

namespace {

// Puts a swapper with one image under the fixture's parent node and checks how setSprite replaces
// that image. Without animation the old sprite goes at once; with animation both stay as children
// while one fades out and the other in, and the old one then leaves by itself. Touch tests against
// the current sprite are covered too, including a collapsed parent and a swapper with no image.
class SpriteSwapperTest : public views_testing::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        swapper = SpriteSwapper::createSwapper(first);
        ASSERT_NE(swapper, nullptr);
        parent->addChild(swapper);
    }
    const std::string first = ColorManager::getPalettePatternName(0, 6);
    const std::string second = ColorManager::getPalettePatternName(1, 6);
    SpriteSwapper* swapper = nullptr;
};

}  // namespace

TEST_F(SpriteSwapperTest, StartsWithItsImageAndCascadingOpacity) {
    ASSERT_EQ(swapper->getChildrenCount(), 1u);
    EXPECT_TRUE(shows(swapper->getSprite(), first));
    EXPECT_EQ(swapper->getSprite()->getLocalZOrder(), SpriteSwapper::kSpriteDepth);
    EXPECT_TRUE(swapper->isCascadeOpacityEnabled());
    // The sprite's own opacity stays 255; its displayed opacity is that value scaled by the
    // parent's 100.
    swapper->setOpacity(100);
    EXPECT_EQ(swapper->getSprite()->getDisplayedOpacity(), 100);
}

TEST_F(SpriteSwapperTest, AnUnanimatedChangeLeavesOnlyTheNewSprite) {
    swapper->setSprite(second, true);     // an old sprite still fading out...
    // No time passes between the two calls, so a sprite in mid-fade is still a child when this one
    // has to clear it away.
    swapper->setSprite(first, false);     // ...goes too
    ASSERT_EQ(swapper->getChildrenCount(), 1u);
    EXPECT_EQ(swapper->getChildren()[0], swapper->getSprite());
    EXPECT_TRUE(shows(swapper->getSprite(), first));
    EXPECT_EQ(swapper->getSprite()->getOpacity(), 255);
}

TEST_F(SpriteSwapperTest, AnAnimatedChangeCrossFadesAndTheOldSpriteRemovesItself) {
    // Holds a reference, because the swapper drops the old sprite after the fade and its parent is
    // still read afterwards.
    engine::RefPtr<engine::Sprite> old = swapper->getSprite();
    swapper->setSprite(second, true);
    engine::Sprite* now = swapper->getSprite();
    EXPECT_TRUE(shows(now, second));
    EXPECT_EQ(now->getOpacity(), 0);
    EXPECT_EQ(old->getLocalZOrder(), 1);   // the number of children when it started fading
    EXPECT_LT(old->getLocalZOrder(), now->getLocalZOrder());
    // Half of the 0.3 s cross-fade: both sprites are present and partly transparent.
    advance(0.15f);
    EXPECT_EQ(old->getParent(), swapper);
    EXPECT_GT(now->getOpacity(), 0);
    EXPECT_LT(old->getOpacity(), 255);
    advance(0.15f + testing_support::SceneHarness::kStep);
    EXPECT_EQ(old->getParent(), nullptr);
    ASSERT_EQ(swapper->getChildrenCount(), 1u);
    EXPECT_EQ(now->getOpacity(), 255);
}

TEST_F(SpriteSwapperTest, IsTouchedInsideItsImageOnly) {
    const engine::Rect box = swapper->getSprite()->getBoundingBox();
    ASSERT_GT(box.size.width, 0);
    // The sprite's box is in the swapper's space, so the swapper converts it.
    const engine::Vec2 centre = swapper->convertToWorldSpace({box.getMidX(), box.getMidY()});
    EXPECT_TRUE(swapper->isTouched(centre));
    // A full width from the centre is half a width beyond the right edge.
    EXPECT_FALSE(swapper->isTouched(centre + engine::Vec2(box.size.width, 0)));
    parent->setScale(0);   // a closed popup
    EXPECT_FALSE(swapper->isTouched(centre));
    // At scale 0 the whole image collapses to a point and the transform has no inverse, so the
    // origin is tried as well as the old centre.
    EXPECT_FALSE(swapper->isTouched(engine::Vec2(0, 0)));

    // No sprite has been set, so there is no box to test and the answer must be false.
    SpriteSwapper* empty = SpriteSwapper::create();
    EXPECT_FALSE(empty->isTouched(engine::Vec2(0, 0)));
}
