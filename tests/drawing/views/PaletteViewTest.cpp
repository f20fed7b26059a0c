// PaletteView: the palette button's swatch and its pattern or shine image.
#include "drawing/views/PaletteView.h"

#include "drawing/colors/ColorManager.h"
#include "drawing/overlay/OverlayFrames.h"
#include "drawing/views/SpriteSwapper.h"
#include "tests/drawing/views/ViewsFixture.h"

using engine::Vec2;

namespace {

// Builds a stand-alone palette button, lets PaletteView take it over, and checks which of its two
// faces shows: the tinted swatch for plain colours, or the swapper's image for patterns and
// shines. Tests call setColor with a palette position, a tool and an animation flag, then advance
// time and read visibility, opacity, depth and colour. Waits that must outlast an action add this
// one frame to its length.
constexpr float kStep = testing_support::SceneHarness::kStep;

// Gives each test a fresh button with a swatch, its rim and an image placeholder, already taken
// over by a view.
class PaletteViewTest : public views_testing::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        button = engine::Node::create();
        button->setContentSize({200, 200});
        button->setPosition(300, 250);
        parent->addChild(button);
        engine::Sprite* swatch = overlay_frames::createSprite(overlay_frames::kBigSwatch);
        swatch->setPosition(100, 100);
        // The last two arguments are depth and tag. The view finds its parts by tag: 0 for the
        // swatch, and for the rim within it, and 1 for the image placeholder.
        button->addChild(swatch, 0, 0);
        engine::Sprite* rim = overlay_frames::createSprite(overlay_frames::kBigSwatchRim);
        rim->setPosition(68, 68);
        swatch->addChild(rim, 0, 0);
        placeholder = engine::Node::create();
        placeholder->setPosition(100, 100);
        button->addChild(placeholder, 0, 1);
        // Comes last, because the view takes over the button's children as they are at this
        // moment.
        view = PaletteView::createPaletteView(button);
        ASSERT_NE(view, nullptr);
        swatchNode = swatch;
        rimNode = rim;
    }
    engine::Node* button = nullptr;
    engine::Node* placeholder = nullptr;
    engine::Node* swatchNode = nullptr;
    engine::Node* rimNode = nullptr;
    PaletteView* view = nullptr;
};

}  // namespace

TEST_F(PaletteViewTest, TakesTheSwatchAndReplacesTheImagePlaceholder) {
    EXPECT_EQ(view->getParent(), button);
    EXPECT_EQ(view->getPosition(), Vec2(100, 100));
    EXPECT_EQ(button->getChildByTag(1), nullptr);
    EXPECT_EQ(view->getColorNode(), swatchNode);
    EXPECT_EQ(swatchNode->getParent(), view);
    // The view stands at (100, 100), where the swatch was in the button, so the swatch moves to
    // the view's origin.
    EXPECT_EQ(swatchNode->getPosition(), Vec2(0, 0));   // the same place on screen
    EXPECT_EQ(view->getColorRim(), rimNode);
    EXPECT_EQ(view->getShown(), swatchNode);
    EXPECT_EQ(swatchNode->getColor(), ColorManager::getColor(0));
    EXPECT_EQ(rimNode->getColor(), ColorManager::getOutlineColor(0));
    // Without cascading, the rim would stay opaque while the swatch fades.
    EXPECT_TRUE(swatchNode->isCascadeOpacityEnabled());
    ASSERT_NE(view->getSwapper(), nullptr);
    EXPECT_EQ(view->getSwapper()->getParent(), view);
    EXPECT_EQ(view->getSwapper()->getSprite(), nullptr);   // no image (nor its atlas) until a pattern is chosen
    EXPECT_FALSE(view->getSwapper()->isVisible());   // the swatch shows first

    // A button without the tagged children gives no view and a log line instead of a half-built
    // one.
    engine::Node* bare = engine::Node::create();
    EXPECT_EQ(PaletteView::createPaletteView(bare), nullptr);
    EXPECT_TRUE(log.contains("PaletteView: the palette button lacks"));
}

TEST_F(PaletteViewTest, PatternsAndShinesShowTheirImage) {
    // Position 17 with tool 6 selects a pattern; false leaves out the animation.
    view->setColor(17, 6, false);
    EXPECT_EQ(view->getShown(), view->getSwapper());
    EXPECT_TRUE(view->getSwapper()->isVisible());
    // The shown face and the hidden one swap depths at once, before the fade has run.
    EXPECT_EQ(view->getSwapper()->getLocalZOrder(), PaletteView::kShownDepth);
    EXPECT_EQ(swatchNode->getLocalZOrder(), PaletteView::kHiddenDepth);
    EXPECT_TRUE(shows(view->getSwapper()->getSprite(), ColorManager::getButtonPatternName(17, 6)));
    advance(0.1f + kStep);   // the cross-fade runs even without animation
    EXPECT_FALSE(swatchNode->isVisible());
    EXPECT_EQ(view->getSwapper()->getOpacity(), 255);

    view->setColor(17, 5, false);   // same position, other tool: the shine's image
    EXPECT_TRUE(shows(view->getSwapper()->getSprite(), ColorManager::getButtonPatternName(17, 5)));
    EXPECT_EQ(view->getTool(), 5);
    EXPECT_EQ(view->getPalettePosition(), 17);
}

TEST_F(PaletteViewTest, BackToAColourCrossFadesThenTints) {
    view->setColor(8, 6, false);
    // Longer than the 0.1 s cross-fade, so the swatch is fully hidden when the way back starts.
    advance(0.2f);
    ASSERT_FALSE(swatchNode->isVisible());

    view->setColor(3, 0, true);
    EXPECT_TRUE(swatchNode->isVisible());
    EXPECT_EQ(swatchNode->getOpacity(), 0);
    EXPECT_EQ(view->getShown(), swatchNode);
    // The fade and the tint start together but differ in length: at 0.1 s plus a frame the swatch
    // is opaque and its colour still on the way, and it arrives after another 0.1 s.
    advance(0.1f + kStep);
    EXPECT_EQ(swatchNode->getOpacity(), 255);
    EXPECT_FALSE(view->getSwapper()->isVisible());
    EXPECT_NE(swatchNode->getColor(), ColorManager::getColor(3));   // still tinting
    advance(0.1f);
    EXPECT_EQ(swatchNode->getColor(), ColorManager::getColor(3));
    EXPECT_EQ(rimNode->getColor(), ColorManager::getOutlineColor(3));
}

TEST_F(PaletteViewTest, ANewTintReplacesTheRunningOne) {
    view->setColor(10, 0, true);
    advance(0.05f);
    view->setColor(30, 0, true);
    // A count of 1 shows the first tint was stopped. Left running, both would write the colour in
    // each frame.
    EXPECT_EQ(swatchNode->getNumberOfRunningActions(), 1u);
    // The new tint runs its full 0.2 s from the second call, whatever time the first had used.
    advance(0.2f + kStep);
    EXPECT_EQ(swatchNode->getColor(), ColorManager::getColor(30));
    EXPECT_EQ(rimNode->getColor(), ColorManager::getOutlineColor(30));
    // The same position and tool again: nothing runs.
    view->setColor(30, 0, true);
    EXPECT_EQ(swatchNode->getNumberOfRunningActions(), 0u);
}
