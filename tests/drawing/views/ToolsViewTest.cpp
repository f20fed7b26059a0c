// ToolsView: a tool taken over from its placeholder, coloured for a palette position, and its
// motions as an icon and as a popup view.
#include "drawing/views/ToolsView.h"

#include <vector>

#include "app/layout/NodeGeometry.h"
#include "drawing/colors/ColorManager.h"
#include "drawing/overlay/OverlayFrames.h"
#include "drawing/views/SpriteSwapper.h"
#include "tests/drawing/views/ViewsFixture.h"

using engine::Vec2;

namespace {

// Builds placeholders like those in the overlay's tree, turns them into ToolsView objects and
// checks the takeover, the colouring and the motions. Tools 0 to 4 consist of sprite parts, two of
// which are tinted; tools 5 and 6 show an image through a swapper that stays empty until showImage
// or showIcon is called. The flag given to createToolsView separates popup views from icons, which
// are shown and hidden with a turn and a fade. Animated steps are followed by advancing time, with
// this one frame added where an action has to be finished.
constexpr float kStep = testing_support::SceneHarness::kStep;

// Supplies the placeholder builder; the views themselves are created in the tests, since the tool
// and the popup flag differ.
class ToolsViewTest : public views_testing::ViewsTest {
protected:
    // A placeholder as the overlay's tree has it: tools 0..4 with base, colour (0), outline (1)
    // and gloss parts; tools 5 and 6 with an empty node (0) where the image goes.
    engine::Node* placeholder(int tool, bool icon) {
        engine::Node* p = engine::Node::create();
        // The tag carries the tool number, which the view reads from it.
        p->setTag(tool);
        p->setPosition(120, 40);
        // The scale, the offset position and the depth of 7 are deliberately not neutral, so a
        // takeover that ignored one of them would show in the checks.
        p->setScale(1.5f);
        parent->addChild(p, 7);
        // Icon parts sit on the placeholder's origin, popup parts 150 above it, so a popup tool
        // turns and scales around a point below its picture.
        const Vec2 at = icon ? Vec2(0, 0) : Vec2(0, 150);
        if (tool >= 5) {
            engine::Node* r = engine::Node::create();
            r->setPosition(at);
            p->addChild(r, 0, 0);
            return p;
        }
        using overlay_frames::ToolPart;
        // Tag and depth differ: the base has tag 2 but lies lowest, at depth 0. The list runs in
        // rising depth, so a part's index equals its depth, and the takeover test relies on that.
        const struct { ToolPart part; int tag, depth; } parts[] = {
            {ToolPart::Base, 2, 0}, {ToolPart::Color, 0, 1}, {ToolPart::Outline, 1, 2}, {ToolPart::Gloss, 3, 3}};
        for (const auto& part : parts) {
            engine::Sprite* s = overlay_frames::createSprite(overlay_frames::toolPartFrame(tool, part.part, icon));
            s->setPosition(at);
            p->addChild(s, part.depth, part.tag);
        }
        return p;
    }
};

}  // namespace

TEST_F(ToolsViewTest, TakesOverThePlaceholdersChildrenWhereTheyWere) {
    engine::Node* p = placeholder(3, false);
    // A copy, because the placeholder's own list is empty after the takeover. The world positions
    // are likewise noted beforehand.
    const std::vector<engine::Node*> parts = p->getChildren();
    std::vector<Vec2> world;
    for (engine::Node* part : parts) world.push_back(getNodeWorldPosition(part));

    ToolsView* view = ToolsView::createToolsView(p, true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), parent);
    EXPECT_EQ(view->getTag(), 3);
    // The placeholder's depth of 7 is not carried over.
    EXPECT_EQ(view->getLocalZOrder(), 0);
    EXPECT_EQ(view->getPosition(), p->getPosition());
    EXPECT_EQ(view->getTool(), 3);
    EXPECT_TRUE(view->isPopupView());
    EXPECT_TRUE(view->isCascadeOpacityEnabled());
    EXPECT_EQ(p->getParent(), parent);   // the emptied placeholder stays
    EXPECT_EQ(p->getChildrenCount(), 0u);
    ASSERT_EQ(view->getChildrenCount(), parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i]->getParent(), view);
        EXPECT_EQ(parts[i]->getLocalZOrder(), static_cast<int>(i)) << "depths kept";
        const Vec2 now = getNodeWorldPosition(parts[i]);
        // The parts get a new parent but must not move on screen; the tolerance allows for float
        // rounding in the transforms.
        EXPECT_NEAR(now.x, world[i].x, 0.01);
        EXPECT_NEAR(now.y, world[i].y, 0.01);
    }
    EXPECT_EQ(view->getColorPart(), view->getChildByTag(0));
    EXPECT_EQ(view->getOutlinePart(), view->getChildByTag(1));
    // Tools made of sprite parts have no image to swap.
    EXPECT_EQ(view->getSwapper(), nullptr);
    EXPECT_EQ(ToolsView::createToolsView(nullptr, true), nullptr);
}

TEST_F(ToolsViewTest, ColourToolsTakeThePaletteAndOutlineColours) {
    ToolsView* view = ToolsView::createToolsView(placeholder(0, false), true);
    view->setColor(3, false);
    // Read without advancing time: an unanimated change is complete when the call returns.
    EXPECT_EQ(view->getColorPart()->getColor(), ColorManager::getColor(3));
    EXPECT_EQ(view->getOutlinePart()->getColor(), ColorManager::getOutlineColor(3));

    view->setColor(20, true);
    EXPECT_EQ(view->getColorPart()->getColor(), ColorManager::getColor(3));   // tinting over 0.2 s
    advance(0.2f + kStep);
    EXPECT_EQ(view->getColorPart()->getColor(), ColorManager::getColor(20));
    EXPECT_EQ(view->getOutlinePart()->getColor(), ColorManager::getOutlineColor(20));
    // The untinted parts stay as drawn.
    EXPECT_EQ(view->getChildByTag(2)->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(view->getChildByTag(3)->getColor(), engine::Color3B::WHITE);
}

TEST_F(ToolsViewTest, ThePositionShownAlreadyChangesNothing) {
    ToolsView* colour = ToolsView::createToolsView(placeholder(1, false), true);
    colour->setColor(5, false);
    // Black is put in behind the view's back, so that any repeated tint to position 5 would be
    // noticed.
    colour->getColorPart()->setColor(engine::Color3B::BLACK);
    colour->setColor(5, true);
    EXPECT_EQ(colour->getColorPart()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(colour->getColorPart()->getColor(), engine::Color3B::BLACK);

    // A fresh view counts as showing position 9; its image comes with showImage, of position 0.
    ToolsView* pattern = ToolsView::createToolsView(placeholder(6, false), true);
    ASSERT_NE(pattern->getSwapper(), nullptr);
    pattern->showImage();
    // Ignored, because 9 is the position a fresh view already counts as shown; the image stays
    // that of position 0. The 12 below differs and does change it.
    pattern->setColor(9, false);
    EXPECT_TRUE(shows(pattern->getSwapper()->getSprite(), ColorManager::getToolPatternName(0, 6)));
    pattern->setColor(12, false);
    EXPECT_TRUE(shows(pattern->getSwapper()->getSprite(), ColorManager::getToolPatternName(12, 6)));
}

TEST_F(ToolsViewTest, PatternAndShineToolsShowTheirImageInPlaceOfTheirPlaceholderPart) {
    // Both image tools in both roles. Popups and icons take their pictures from different name
    // functions, hence the four pairs of names.
    const struct { int tool; bool icon; std::string first, later; } cases[] = {
        {6, false, ColorManager::getToolPatternName(0, 6), ColorManager::getToolPatternName(4, 6)},
        {5, false, ColorManager::getToolPatternName(0, 5), ColorManager::getToolPatternName(4, 5)},
        {6, true, ColorManager::getIconPatternName(0, 6), ColorManager::getIconPatternName(4, 6)},
        {5, true, ColorManager::getIconPatternName(0, 5), ColorManager::getIconPatternName(4, 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << (c.icon ? " icon" : " popup"));
        engine::Node* p = placeholder(c.tool, c.icon);
        // Read before the takeover, which removes this node and puts the swapper in its place.
        const Vec2 where = getNodeWorldPosition(p->getChildByTag(0));
        ToolsView* view = ToolsView::createToolsView(p, !c.icon);
        ASSERT_NE(view->getSwapper(), nullptr);
        EXPECT_EQ(view->getChildrenCount(), 1u);   // the placeholder's part is gone
        const Vec2 now = getNodeWorldPosition(view->getSwapper());
        EXPECT_NEAR(now.x, where.x, 0.01);
        EXPECT_NEAR(now.y, where.y, 0.01);
        // No image (nor its atlas) until it may show; a position chosen meanwhile is remembered.
        EXPECT_EQ(view->getSwapper()->getSprite(), nullptr);
        // Icons and popups load their first image through different calls.
        if (c.icon) {
            view->showIcon(false);
        } else {
            view->showImage();
        }
        EXPECT_TRUE(shows(view->getSwapper()->getSprite(), c.first));
        view->setColor(4, false);
        EXPECT_TRUE(shows(view->getSwapper()->getSprite(), c.later));
        if (c.icon) {   // a hidden icon keeps its small image and follows the palette all the same
            view->hideIcon(false);
            // Set while the icon is hidden: the image of position 7 must be there when it is shown
            // again.
            view->setColor(7, false);
            view->showIcon(false);
        } else {
            view->setColor(7, false);
        }
        EXPECT_TRUE(shows(view->getSwapper()->getSprite(), c.icon ? ColorManager::getIconPatternName(7, c.tool)
                                                                   : ColorManager::getToolPatternName(7, c.tool)));
    }
}

TEST_F(ToolsViewTest, IsTouchedOnItsColourPartOrImage) {
    // One tool of each kind: 2 is hit on its colour part, 6 on its image.
    for (int tool : {2, 6}) {
        SCOPED_TRACE(tool);
        ToolsView* view = ToolsView::createToolsView(placeholder(tool, false), true);
        // Called for both tools: tool 6 has no sprite to measure before it, and tool 2 must keep
        // working with it.
        view->showImage();
        engine::Node* part = tool < 5 ? view->getColorPart() : view->getSwapper()->getSprite();
        view->deselectTool(false);   // hit areas follow the view's scale
        const engine::Rect box = part->getBoundingBox();
        const Vec2 middle = part->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
        // Three units past the right edge, in the part's parent space.
        const Vec2 beside = part->getParent()->convertToWorldSpace({box.getMaxX() + 3, box.getMidY()});
        EXPECT_TRUE(view->isTouched(middle));
        EXPECT_FALSE(view->isTouched(beside));
        // A closed popup has scale 0 and must not take touches, even where its middle was.
        view->setScale(0);
        EXPECT_FALSE(view->isTouched(middle));
    }
}

TEST_F(ToolsViewTest, SelectedAndDeselectedScales) {
    ToolsView* view = ToolsView::createToolsView(placeholder(4, false), true);
    view->deselectTool(false);
    EXPECT_FLOAT_EQ(view->getScale(), 0.9f);
    view->selectTool(false);
    EXPECT_FLOAT_EQ(view->getScale(), 1.05f);
    view->deselectTool(true);
    advance(0.15f + kStep);
    EXPECT_FLOAT_EQ(view->getScale(), 0.9f);
    view->selectTool(true);
    advance(0.05f);
    // The second call comes 0.05 s into the first. Another 0.15 s plus a frame is enough, because
    // the new motion has its full length and aims at 1.05 itself rather than adding to the current
    // scale.
    view->selectTool(true);   // restarts from where it is and still ends at 1.05
    advance(0.15f + kStep);
    EXPECT_FLOAT_EQ(view->getScale(), 1.05f);
}

TEST_F(ToolsViewTest, IconsTurnAndFadeInAndOut) {
    ToolsView* icon = ToolsView::createToolsView(placeholder(0, true), false);
    icon->hideIcon(false);
    EXPECT_FALSE(icon->isVisible());

    icon->showIcon(true);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->getOpacity(), 0);
    // An icon comes in from -30 degrees to 0 and leaves towards +30, so it keeps turning the same
    // way.
    EXPECT_FLOAT_EQ(icon->getRotation(), -30.0f);
    advance(0.3f + kStep);
    EXPECT_EQ(icon->getOpacity(), 255);
    EXPECT_NEAR(icon->getRotation(), 0.0f, 1e-3);
    EXPECT_EQ(icon->getColorPart()->getDisplayedOpacity(), 255);

    icon->hideIcon(true);
    // Half of the 0.3 s: the icon stays visible while it fades and is hidden once the fade has
    // ended.
    advance(0.15f);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_LT(icon->getColorPart()->getDisplayedOpacity(), 255);   // the parts fade with the view
    advance(0.15f + kStep);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_NEAR(icon->getRotation(), 30.0f, 1e-3);

    // The last hide left the icon invisible, transparent and at 30 degrees. Showing it without
    // animation has to reset all three at once.
    icon->showIcon(false);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->getOpacity(), 255);
    EXPECT_FLOAT_EQ(icon->getRotation(), 0.0f);
}
