// The tools overlay on its own: layout, the tools and colours it answers, the big buttons and
// popups under a finger, the panel's slide, and the small buttons with their calls to the page.
#include "drawing/overlay/ToolsLayer.h"

#include <gtest/gtest.h>

#include "drawing/colors/ColorManager.h"
#include "drawing/overlay/OverlayLayout.h"
#include "drawing/views/PaletteView.h"
#include "drawing/views/ToolsView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "tests/drawing/overlay/OverlayFixture.h"

using engine::Color3B;
using engine::Vec2;
using overlay_testing::OverlayFixture;

namespace {

// One harness frame. Tests add it to an animation's length, as in advance(0.2f + kStep), so that
// the step which finishes the action has run before the end state is checked.
constexpr float kStep = testing_support::SceneHarness::kStep;

// GoogleTest builds a new fixture object for each test, so each one starts from a newly built
// overlay on a 1920x1080 screen: marker selected, popups closed, no button pressed. Tests that
// need another screen size use plain TEST and make their own OverlayFixture.
class ToolsLayerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so the tests can use f.tools
    // without checking the fixture again.
    void SetUp() override { ASSERT_TRUE(f.ok()); }
    void advance(float seconds) { f.harness.advance(seconds); }

    OverlayFixture f{1920, 1080};
};

::testing::AssertionResult colourIs(Color3B actual, Color3B expected) {
    // Returning an AssertionResult lets EXPECT_TRUE print both colours on failure. The int() casts
    // make the channels print as numbers, since byte-sized channels would be streamed as
    // characters.
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ") instead of (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ")";
}

}  // namespace

TEST(ToolsLayerLayout, PanelFillsTheHeightAtTheRightEdgeAndHidesJustOffScreen) {
    // shiftedLeft is an extra distance from the right edge, on top of the margin of 3% of the
    // height. For 2400x1080 the margin is 32.4 and the shift 43.2, so the panel's x is 2400 - 32.4
    // - 43.2 = 2324.4. For 1080x2400 they are 72 and 96, which gives 912.
    const struct { int w, h; float shiftedLeft; bool fillsHeight; } cases[] = {
        {1920, 1080, 0, true}, {1024, 768, 0, true},
        {2400, 1080, 0.04f * 1080, true},   // longer than 2:1: away from the rounded corners
        {768, 1024, 0, false},              // portrait: smaller, so that the popups fit
        {1080, 2400, 0.04f * 2400, false},
    };
    for (const auto& c : cases) {
        OverlayFixture f(c.w, c.h);
        ASSERT_TRUE(f.ok());
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        engine::Node* panel = f.tools->getPanel();
        const float m = 0.03f * c.h;
        EXPECT_FLOAT_EQ(panel->getPositionX(), c.w - m - c.shiftedLeft);
        EXPECT_FLOAT_EQ(panel->getPositionY(), c.h / 2.0f);
        // The position checked above equals the right end of this box and its vertical middle, so
        // the panel is placed by the middle of its right edge. Scaling it down for portrait
        // therefore keeps that edge in place and pulls in the left, top and bottom.
        const engine::Rect box = panel->getBoundingBox();
        EXPECT_NEAR(box.getMidY(), c.h / 2.0f, 0.01);
        EXPECT_NEAR(box.getMaxX(), c.w - m - c.shiftedLeft, 0.01);
        if (c.fillsHeight) {
            EXPECT_NEAR(box.getMinY(), m, 0.01);
            EXPECT_NEAR(box.getMaxY(), c.h - m, 0.01);
        } else {
            EXPECT_GT(box.getMinY(), m);
        }
        // Either popup, open, lies within the screen less the margin.
        for (bool tools : {true, false}) {
            // With false as the second argument the popup takes its open state at once, so its box
            // can be measured without advancing the clock.
            if (tools) f.tools->setToolsPopupVisible(true, false);
            else f.tools->setPalettePopupVisible(true, false);
            engine::Node* popup = tools ? f.tools->getToolsPopup() : f.tools->getPalettePopup();
            const engine::Rect open = popup->getBoundingBox();
            // The popup is a child of the panel, so its bounding box is in panel coordinates. Both
            // corners have to be converted before they can be compared with the screen, because
            // the panel is itself moved and may be scaled.
            const engine::Vec2 low = panel->convertToWorldSpace(open.origin);
            const engine::Vec2 high = panel->convertToWorldSpace({open.getMaxX(), open.getMaxY()});
            EXPECT_GE(low.x, m - 0.01) << (tools ? "tools" : "palette");
            EXPECT_GE(low.y, m - 0.01);
            EXPECT_LE(high.y, c.h - m + 0.01);
            if (!c.fillsHeight) {
                // In portrait the left side of each open popup lands exactly on the margin. A
                // smaller panel would pass the bounds checks above too, so this equality is what
                // pins the scale down.
                EXPECT_NEAR(low.x, m, 0.01) << "no smaller than needed";
            }
        }
        EXPECT_EQ(f.tools->getShelfShownPosition(), panel->getPosition());
        // Measured at the same right edge, the hidden panel stands one full panel width beyond the
        // screen. Its left edge is then exactly at x = c.w, so nothing of it shows and the slide
        // is no longer than it has to be.
        EXPECT_NEAR(f.tools->getShelfHiddenPosition().x, c.w + box.size.width, 0.01);
        EXPECT_FLOAT_EQ(f.tools->getShelfHiddenPosition().y, c.h / 2.0f);
        EXPECT_EQ(f.tools->getContentSize(), engine::Size(float(c.w), float(c.h)));
    }
}

TEST_F(ToolsLayerTest, BuildsOnTheTreeWithItsTagsAndDepths) {
    engine::Node* panel = f.tools->getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), f.tools);
    EXPECT_EQ(panel->getTag(), ToolsLayer::kPanelTag);
    EXPECT_EQ(f.tools->getParent(), f.page);
    EXPECT_EQ(f.tools->getLocalZOrder(), 200);
    EXPECT_EQ(f.tools->getToolsPopup()->getParent(), panel);
    EXPECT_EQ(f.tools->getPalettePopup()->getParent(), panel);
    // A closed popup is marked in three ways: it is invisible, has scale 0 and lies at the hidden
    // depth. Opening has to undo all three.
    for (engine::Node* popup : {f.tools->getToolsPopup(), f.tools->getPalettePopup()}) {
        EXPECT_EQ(popup->getLocalZOrder(), ToolsLayer::kHiddenPopupDepth);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_FLOAT_EQ(popup->getScale(), 0.0f);
    }
    EXPECT_EQ(f.tools->getToolsPopup()->getChildByTag(ToolsLayer::kToolsPopupDecorationTag)->getLocalZOrder(), 100);
    EXPECT_EQ(f.tools->getColorPicker()->getParent(), f.tools->getPalettePopup());
    EXPECT_EQ(f.tools->getColorPicker()->getLocalZOrder(), 1000);

    const char* names[3] = {ToolsLayer::kToolsButtonName, ToolsLayer::kPaletteButtonName, ToolsLayer::kEraserButtonName};
    for (const char* name : names) {
        engine::Node* button = f.tools->getBigButton(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->getName(), name);
        EXPECT_EQ(button->getTag(), 0);
        // Each big button carries both looks as children from the start, and pressing swaps which
        // one is visible. The button's own tag, 0 here, holds the pressed state as 0 or 1.
        for (int look : {ToolsLayer::kNormalLookTag, ToolsLayer::kPressedLookTag}) {
            engine::Node* n = button->getChildByTag(look);
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->getLocalZOrder(), ToolsLayer::kRaisedLookDepth);
            EXPECT_EQ(n->isVisible(), look == ToolsLayer::kNormalLookTag);
        }
    }
    // The palette button wears its top looks, over the palette view, which shows colour 0.
    engine::Node* palette = f.tools->getBigButton(ToolsLayer::kPaletteButtonName);
    auto* look = dynamic_cast<engine::Sprite*>(palette->getChildByTag(ToolsLayer::kNormalLookTag));
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->getSpriteFrame(), engine::SpriteFrameCache::getInstance().getSpriteFrameByName("buttons big/button_palette_top.png"));
    EXPECT_EQ(f.tools->getPaletteView()->getParent(), palette);
    EXPECT_TRUE(f.tools->getPaletteView()->isVisible());
    EXPECT_TRUE(colourIs(f.tools->getPaletteView()->getColorNode()->getColor(), ColorManager::getColor(0)));

    for (int t = 0; t < 7; ++t) {
        SCOPED_TRACE(t);
        // Each tool has two views, one to pick from in the tools popup and one as an icon on the
        // tools button. Both must show the tool's own palette position. In the popup the selected
        // tool differs by its scale, on the button by being the one icon visible.
        ToolsView* view = f.tools->getPopupToolView(t);
        ToolsView* icon = f.tools->getIconToolView(t);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(view->getParent(), f.tools->getToolsPopup());
        EXPECT_EQ(icon->getParent(), f.tools->getBigButton(ToolsLayer::kToolsButtonName));
        EXPECT_EQ(view->getPalettePosition(), f.tools->getToolPosition(t));
        EXPECT_EQ(icon->getPalettePosition(), f.tools->getToolPosition(t));
        EXPECT_FLOAT_EQ(view->getScale(), t == 0 ? ToolsView::kSelectedScale : ToolsView::kDeselectedScale);
        EXPECT_EQ(icon->isVisible(), t == 0);
    }
    ASSERT_EQ(f.tools->getSwatches().size(), 49u);
    for (int p = 0; p < 49; ++p) {
        // The tag of a swatch is its palette position, the same number that selectColor() takes
        // and getTouchedColor() returns.
        EXPECT_EQ(f.tools->getSwatches()[p]->getTag(), p);
        EXPECT_TRUE(colourIs(f.tools->getSwatches()[p]->getColor(), ColorManager::getColor(p)));
    }
}

TEST_F(ToolsLayerTest, StartsWithTheMarkerAndEachToolsOwnPosition) {
    EXPECT_EQ(f.tools->getCurrentTool(), 0);
    EXPECT_TRUE(colourIs(f.tools->getCurrentColor(), Color3B(227, 75, 66)));
    // The starting palette position of each tool, indexed by tool. Tool 1 starts at position 3, so
    // selecting it below must answer that position's colour, (142, 209, 67), and tool 4 must
    // answer the colour at position 1.
    const int expected[7] = {0, 3, 4, 5, 1, 0, 0};
    for (int t = 0; t < 7; ++t) EXPECT_EQ(f.tools->getToolPosition(t), expected[t]) << "tool " << t;

    f.tools->selectTool(1, false);
    EXPECT_EQ(f.tools->getCurrentTool(), 1);
    EXPECT_TRUE(colourIs(f.tools->getCurrentColor(), Color3B(142, 209, 67)));
    f.tools->selectTool(4, false);
    EXPECT_TRUE(colourIs(f.tools->getCurrentColor(), ColorManager::getColor(1)));
    f.tools->selectTool(6, false);
    // For a pattern tool the position picks an image as well as a colour: tool 6 at position 0
    // answers the pattern name for (0, 6) and that pattern's particle colour.
    EXPECT_EQ(f.tools->getCurrentPatternFileName(), ColorManager::getPatternNameForDrawing(0, 6));
    EXPECT_TRUE(colourIs(f.tools->getParticleColor(), ColorManager::getPatternParticleColor(0)));
}

TEST_F(ToolsLayerTest, EachToolKeepsItsOwnColour) {
    // selectColor() stores the position for the tool that is current at that moment, so the order
    // of these calls matters. 10 goes to tool 0, and 20 goes to tool 1 without touching tool 0.
    f.tools->selectColor(10);   // for the marker
    f.tools->selectTool(1, false);
    f.tools->selectColor(20);   // for the pencil
    EXPECT_EQ(f.tools->getToolPosition(0), 10);
    EXPECT_EQ(f.tools->getToolPosition(1), 20);
    EXPECT_TRUE(colourIs(f.tools->getCurrentColor(), ColorManager::getColor(20)));
    f.tools->selectTool(0, false);
    EXPECT_TRUE(colourIs(f.tools->getCurrentColor(), ColorManager::getColor(10)));
    // The views follow: the marker's popup view and icon show position 10, the pencil's 20.
    EXPECT_EQ(f.tools->getPopupToolView(0)->getPalettePosition(), 10);
    EXPECT_EQ(f.tools->getIconToolView(1)->getPalettePosition(), 20);
    // The palette button has a single view shared by the tools, so it must be refreshed on a
    // change of tool and not just on a change of colour. Tool 0 is current again, hence 10 and not
    // 20.
    EXPECT_EQ(f.tools->getPaletteView()->getPalettePosition(), 10);
}

TEST_F(ToolsLayerTest, TheEraserAnswersToolZeroAndWhiteButKeepsTheParticleColour) {
    // Tool 6 at position 7 makes the eraser's answers distinguishable: tool 0 and white cannot
    // come from the selection itself, while the particle colour must still come from position 7.
    f.tools->selectTool(6, false);
    f.tools->selectColor(7);
    f.clearSounds();
    f.tap(f.bigButton(ToolsLayer::kEraserButtonName));
    EXPECT_EQ(f.tools->getBigButton(ToolsLayer::kEraserButtonName)->getTag(), 1);
    EXPECT_EQ(f.tools->getCurrentTool(), 0);
    EXPECT_TRUE(colourIs(f.tools->getCurrentColor(), Color3B::WHITE));
    EXPECT_TRUE(colourIs(f.tools->getParticleColor(), ColorManager::getPatternParticleColor(7)));
    EXPECT_EQ(f.played(), std::vector<std::string>{"draw-erase.wav"});

    // Pressed until tapped again: then tool 6 and its pattern are back.
    f.clearSounds();
    f.tap(f.bigButton(ToolsLayer::kEraserButtonName));
    // The eraser covers the selection without overwriting it. Had it stored tool 0 or white as the
    // current choice, releasing it could not bring back tool 6 and position 7.
    EXPECT_EQ(f.tools->getCurrentTool(), 6);
    EXPECT_TRUE(colourIs(f.tools->getCurrentColor(), ColorManager::getColor(7)));
    EXPECT_EQ(f.played(), std::vector<std::string>{"click-color.wav"});
    EXPECT_FALSE(f.tools->isTouchInProgress());
}

TEST_F(ToolsLayerTest, OpeningAPopupReleasesTheEraser) {
    f.tap(f.bigButton(ToolsLayer::kEraserButtonName));
    f.tap(f.bigButton(ToolsLayer::kPaletteButtonName));
    EXPECT_EQ(f.tools->getBigButton(ToolsLayer::kEraserButtonName)->getTag(), 0);
    EXPECT_EQ(f.tools->getBigButton(ToolsLayer::kPaletteButtonName)->getTag(), 1);
    // White would mean that the eraser still answers. Its release has to reach the current colour
    // as well as the button's tag.
    EXPECT_TRUE(colourIs(f.tools->getCurrentColor(), ColorManager::getColor(0)));
}

TEST_F(ToolsLayerTest, TheToolsButtonTappedTwiceOpensAndClosesThePopup) {
    engine::Node* popup = f.tools->getToolsPopup();
    engine::Node* button = f.tools->getBigButton(ToolsLayer::kToolsButtonName);
    EXPECT_FALSE(popup->isVisible());
    // The popup's name tells whether it is meant to be open and changes as soon as that is
    // decided. isVisible() and the scale follow the animation, so the two can disagree for up to
    // 0.2 s.
    EXPECT_EQ(popup->getName(), ToolsLayer::kPopupInvisibleName);

    f.tools->touchBegan(f.bigButton(ToolsLayer::kToolsButtonName));
    EXPECT_TRUE(f.tools->isTouchInProgress());
    // Lifting the finger on the button that opened the popup leaves it open, so a tool can be
    // picked with a second touch. Lifting it over a tool picks that tool and closes the popup.
    f.tools->touchEnded(f.bigButton(ToolsLayer::kToolsButtonName));
    EXPECT_EQ(f.played(), std::vector<std::string>{"click.wav"});
    EXPECT_EQ(button->getTag(), 1);
    EXPECT_FALSE(button->getChildByTag(ToolsLayer::kNormalLookTag)->isVisible());
    EXPECT_TRUE(button->getChildByTag(ToolsLayer::kPressedLookTag)->isVisible());
    advance(0.2f + kStep);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);
    EXPECT_EQ(popup->getName(), ToolsLayer::kPopupVisibleName);
    EXPECT_EQ(popup->getLocalZOrder(), ToolsLayer::kShownPopupDepth);

    f.clearSounds();
    f.tools->touchBegan(f.bigButton(ToolsLayer::kToolsButtonName));
    // The closing tap is finished in touchBegan() itself: the button is released, the popup starts
    // to shrink and no touch stays in progress for later moves to act on.
    EXPECT_FALSE(f.tools->isTouchInProgress());
    EXPECT_EQ(f.played(), std::vector<std::string>{"click-color.wav"});
    EXPECT_EQ(button->getTag(), 0);
    EXPECT_TRUE(button->getChildByTag(ToolsLayer::kNormalLookTag)->isVisible());
    EXPECT_EQ(popup->getName(), ToolsLayer::kPopupInvisibleName);
    EXPECT_TRUE(popup->isVisible());   // still shrinking
    advance(0.2f + kStep);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FLOAT_EQ(popup->getScale(), 0.0f);
    for (const auto& call : f.recorder->getCalls(engine::AudioOp::Play)) {
        EXPECT_FLOAT_EQ(call.volume, 1.0f) << call.file;
        EXPECT_FALSE(call.loop) << call.file;
    }
}

TEST_F(ToolsLayerTest, AtMostOnePopupIsOpen) {
    f.tap(f.bigButton(ToolsLayer::kToolsButtonName));
    // 0.3 s is longer than the 0.2 s the popup takes to grow or shrink, so the checks below see
    // the settled state and not a popup halfway.
    advance(0.3f);
    f.tap(f.bigButton(ToolsLayer::kPaletteButtonName));
    advance(0.3f);
    EXPECT_EQ(f.tools->getToolsPopup()->getName(), ToolsLayer::kPopupInvisibleName);
    EXPECT_FALSE(f.tools->getToolsPopup()->isVisible());
    EXPECT_EQ(f.tools->getPalettePopup()->getName(), ToolsLayer::kPopupVisibleName);
    EXPECT_EQ(f.tools->getBigButton(ToolsLayer::kToolsButtonName)->getTag(), 0);
    EXPECT_EQ(f.tools->getBigButton(ToolsLayer::kPaletteButtonName)->getTag(), 1);
}

TEST_F(ToolsLayerTest, SlidingAcrossThePaletteSelectsEverySwatchPassed) {
    const Vec2 button = f.bigButton(ToolsLayer::kPaletteButtonName);
    f.tools->touchBegan(button);
    EXPECT_EQ(f.played(), std::vector<std::string>{"draw-color-select.wav"});
    // Swatches in a popup that is still growing are not yet at their final places on the screen,
    // and a popup at scale 0 takes no hits. The slide starts once the growth is over.
    advance(0.25f);   // the popup has grown
    f.clearSounds();
    for (int p : {13, 12, 11}) {
        f.tools->touchMoved(f.swatch(p));
        EXPECT_EQ(f.tools->getToolPosition(0), p);
        // The picker is a child of the palette popup, so its position can be compared with the
        // swatch's directly, without converting to screen coordinates.
        EXPECT_EQ(f.tools->getColorPicker()->getPosition(), f.tools->getSwatches()[p]->getPosition());
    }
    f.tools->touchMoved(f.swatch(11));   // the same swatch again: nothing new
    // The lift selects too: swatch 4 was never passed by a move, yet it becomes the choice. Since
    // the lift is over a swatch, it also closes the popup.
    f.tools->touchEnded(f.swatch(4));
    EXPECT_EQ(f.tools->getToolPosition(0), 4);
    EXPECT_TRUE(colourIs(f.tools->getCurrentColor(), ColorManager::getColor(4)));
    // Four sounds: one each for 13, 12 and 11, none for the repeated 11, and one for 4 at the
    // lift. A click on every move event would give five.
    EXPECT_EQ(f.played(), std::vector<std::string>(4, "click-color.wav"));
    EXPECT_EQ(f.tools->getPalettePopup()->getName(), ToolsLayer::kPopupInvisibleName);
    EXPECT_EQ(f.tools->getBigButton(ToolsLayer::kPaletteButtonName)->getTag(), 0);
    EXPECT_FALSE(f.tools->isTouchInProgress());
    advance(0.25f);
    EXPECT_FALSE(f.tools->getPalettePopup()->isVisible());
}

TEST_F(ToolsLayerTest, TheToolsPopupPicksTheToolUnderTheFinger) {
    // A plain address, kept to see later whether another list of swatches is in use. It is
    // compared and never dereferenced.
    const engine::Node* colourSwatch = f.tools->getSwatches()[0].get();
    f.tools->touchBegan(f.bigButton(ToolsLayer::kToolsButtonName));
    advance(0.25f);
    f.tools->touchMoved(f.tool(2));
    // The choice takes effect while the finger is still down, so tool 2 is current before the lift
    // over tool 5 replaces it.
    EXPECT_EQ(f.tools->getCurrentTool(), 2);
    f.tools->touchEnded(f.tool(5));
    EXPECT_EQ(f.tools->getCurrentTool(), 5);
    EXPECT_EQ(f.tools->getToolsPopup()->getName(), ToolsLayer::kPopupInvisibleName);
    // Long enough for the popup to close and for the change of icon to finish. The rotation of 0
    // and opacity of 255 checked below are the resting values of the new icon.
    advance(0.35f);
    // The shine's icon shows on the button, the others are hidden; its popup view is selected.
    for (int t = 0; t < 7; ++t) {
        EXPECT_EQ(f.tools->getIconToolView(t)->isVisible(), t == 5) << "icon " << t;
        EXPECT_FLOAT_EQ(f.tools->getPopupToolView(t)->getScale(), t == 5 ? ToolsView::kSelectedScale : ToolsView::kDeselectedScale)
            << "view " << t;
    }
    EXPECT_FLOAT_EQ(f.tools->getIconToolView(5)->getRotation(), 0.0f);
    EXPECT_EQ(f.tools->getIconToolView(5)->getOpacity(), 255);
    // The palette now offers shines, and the palette button shows the shine image.
    EXPECT_NE(f.tools->getSwatches()[0].get(), colourSwatch);
    EXPECT_EQ(f.tools->getPaletteView()->getShown(), f.tools->getPaletteView()->getSwapper());
}

TEST_F(ToolsLayerTest, PaletteOffersTheImagesOfPatternAndShineTools) {
    const struct { int tool; std::string frame0; } cases[] = {
        {0, ""}, {6, ColorManager::getPalettePatternName(0, 6)}, {5, ColorManager::getPalettePatternName(0, 5)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        f.tools->selectTool(c.tool, false);
        f.tools->setPalettePopupVisible(true, false);
        const auto& shown = f.tools->getSwatches();
        ASSERT_EQ(shown.size(), 49u);
        int visible = 0;
        // Counts the visible popup children whose tag is a palette position, 0 to 48. If the
        // swatches of a previously selected tool stayed visible, their tags would be counted as
        // well and the total would exceed 49.
        for (engine::Node* child : f.tools->getPalettePopup()->getChildren())
            if (child->isVisible() && child->getTag() >= 0 && child->getTag() < 49) ++visible;
        EXPECT_EQ(visible, 49);   // only the list in use
        for (const auto& s : shown) EXPECT_TRUE(s->isVisible());
        // The hit test must use the list now shown: the screen position of swatch 30 has to lead
        // back to 30 for each kind of tool.
        EXPECT_EQ(f.tools->getTouchedColor(f.swatch(30)), 30);
    }
}

TEST_F(ToolsLayerTest, ClosedPopupsTakeNoHits) {
    // The popups are closed: nothing in them is hit, even where their children would be if the
    // scale-0 popup were not taken into account.
    for (int p = 0; p < 49; ++p) {
        const Vec2 local = f.tools->getSwatches()[p]->getPosition();
        // -1 means that nothing was hit. It cannot be confused with a choice, because 0 is a valid
        // colour position and a valid tool.
        EXPECT_EQ(f.tools->getTouchedColor(local), -1) << p;
    }
    for (int t = 0; t < 7; ++t) EXPECT_EQ(f.tools->getTouchedTool(f.tools->getPopupToolView(t)->getPosition()), -1);
}

TEST(ToolsLayerPortrait, AClosedPaletteDoesNotPickColoursUnderThePanel) {
    OverlayFixture f(768, 1024);
    ASSERT_TRUE(f.ok());
    engine::Node* panel = f.tools->getPanel();
    const engine::Rect box = panel->getBoundingBox();
    // Scans the panel on a grid of 8 units, starting 2 inside its edges. The first ASSERT proves
    // that a point really lies on the panel, so the two -1 results after it cannot come from
    // missing the panel altogether. ASSERT also stops at the first bad point instead of reporting
    // hundreds.
    for (float x = box.getMinX() + 2; x < box.getMaxX(); x += 8)
        for (float y = box.getMinY() + 2; y < box.getMaxY(); y += 8) {
            const Vec2 p(x, y);
            ASSERT_TRUE(f.tools->isToolSelftTouched(p));
            ASSERT_EQ(f.tools->getTouchedColor(p), -1) << x << "," << y;
            ASSERT_EQ(f.tools->getTouchedTool(p), -1) << x << "," << y;
        }
}

TEST_F(ToolsLayerTest, TheSlidingPanelTakesNoTouch) {
    // Taken while the panel is at rest, so this stays the screen point of the shown panel even
    // after the panel has moved away.
    const Vec2 onPanel = OverlayFixture::centreOf(f.tools->getPanel());
    EXPECT_TRUE(f.tools->isToolSelftTouched(onPanel));
    EXPECT_FALSE(f.tools->isToolSelftTouched(Vec2(100, 100)));

    f.tools->setShelfVisible(false, true);
    EXPECT_EQ(f.tools->getPanel()->getName(), ToolsLayer::kShelfHiddenName);
    f.harness.step();
    // The centre is worked out again because the panel has moved by a step. The point does lie on
    // the panel, and the touch is refused because of the slide, not because of the place.
    EXPECT_FALSE(f.tools->isToolSelftTouched(OverlayFixture::centreOf(f.tools->getPanel())));
    advance(0.2f + kStep);
    EXPECT_EQ(f.tools->getPanel()->getPosition(), f.tools->getShelfHiddenPosition());

    f.tools->setShelfVisible(true, true);
    f.harness.step(3);
    EXPECT_FALSE(f.tools->isToolSelftTouched(onPanel));
    // Three steps of the slide have already run, so 0.2 s more takes it past its end without an
    // extra kStep.
    advance(0.2f);
    EXPECT_EQ(f.tools->getPanel()->getPosition(), f.tools->getShelfShownPosition());
    EXPECT_TRUE(f.tools->isToolSelftTouched(onPanel));

    // Shown again while shown: no new slide.
    f.tools->setShelfVisible(true, true);
    // A second slide to the same place would refuse touches for its whole length although nothing
    // moves, so a repeated call must not start any action.
    EXPECT_EQ(f.tools->getPanel()->getNumberOfRunningActions(), 0u);
}

TEST_F(ToolsLayerTest, HidingTheShelfClosesItsPopupsAndReleasesItsButtons) {
    f.tap(f.bigButton(ToolsLayer::kPaletteButtonName));
    advance(0.3f);
    // Without animation the panel is at its hidden position as soon as the call returns. Popup and
    // button are reset in the same call, so showing the panel again does not bring back an open
    // palette or a pressed button.
    f.tools->setShelfVisible(false, false);
    EXPECT_EQ(f.tools->getPanel()->getPosition(), f.tools->getShelfHiddenPosition());
    EXPECT_EQ(f.tools->getPalettePopup()->getName(), ToolsLayer::kPopupInvisibleName);
    EXPECT_EQ(f.tools->getBigButton(ToolsLayer::kPaletteButtonName)->getTag(), 0);
}

// --- small buttons, tapped through the engine's touch dispatch -------------------------------------

namespace {

// Stands in for the page: the calls the layer makes are counted, and canUndo answers from a flag.
// The buttons are numbered 0 for ok, which saves, 1 for screenshot, 2 for undo and 3 for delete.
class SmallButtonsTest : public ToolsLayerTest {
protected:
    void SetUp() override {
        ToolsLayerTest::SetUp();
        ToolsLayer::PageCalls calls;
        calls.save = [this] { ++saves; };
        calls.screenshot = [this] { ++screenshots; };
        calls.undo = [this] { ++undos; };
        calls.clear = [this] { ++clears; };
        // Reads the flag at the moment of the call, so a test can change undoable after the calls
        // have been installed.
        calls.canUndo = [this] { return undoable; };
        f.tools->setPageCalls(calls);
    }
    engine::ui::Button* button(int i) const { return static_cast<engine::ui::Button*>(f.tools->getSmallButton(i)); }
    // The tap goes through the harness and not through the layer's touchBegan() and touchEnded(),
    // so a disabled button ignores it just as it would on screen.
    void tapButton(int i) { f.harness.tap(OverlayFixture::centreOf(button(i))); }

    int saves = 0, screenshots = 0, undos = 0, clears = 0;
    bool undoable = false;
};

}  // namespace

TEST_F(SmallButtonsTest, StandWhereTheirPlaceholdersWereAndStartDimmedWhereTheyShould) {
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(button(i), nullptr);
        // The positions come from the layout table, while the placeholder nodes with the
        // small-button tags must be gone from the panel. A placeholder left behind would be drawn
        // at the same spot as its button.
        EXPECT_EQ(button(i)->getPosition(), Vec2(float(overlay_layout::kSmallButton[i].x), float(overlay_layout::kSmallButton[i].y)));
        EXPECT_EQ(f.tools->getPanel()->getChildByTag(ToolsLayer::kSmallButtonTags[i]), nullptr) << "placeholder " << i;
    }
    EXPECT_TRUE(button(0)->isEnabled());
    EXPECT_EQ(button(0)->getOpacity(), 255);
    EXPECT_FALSE(button(2)->isEnabled());
    EXPECT_EQ(button(2)->getOpacity(), ToolsLayer::kDimmedOpacity);
    // Delete is dimmed too, but for another reason than undo: it is dimmed while not armed and can
    // still be tapped, as the next tests do.
    EXPECT_EQ(button(3)->getOpacity(), ToolsLayer::kDimmedOpacity);
}

TEST_F(SmallButtonsTest, OkScreenshotAndUndoCallThePage) {
    tapButton(0);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(f.played(), std::vector<std::string>{"click.wav"});
    f.clearSounds();
    tapButton(1);
    EXPECT_EQ(screenshots, 1);
    // The screenshot button is the one that calls the page without playing a click of its own.
    EXPECT_TRUE(f.played().empty());
    tapButton(2);   // disabled: nothing can be undone
    EXPECT_EQ(undos, 0);
    undoable = true;
    // Makes the layer ask canUndo again. The flag belongs to the page side, and changing it sends
    // the layer no notice.
    f.tools->setUndoButtonEnabled();
    tapButton(2);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(f.played(), std::vector<std::string>{"click.wav"});
}

TEST_F(SmallButtonsTest, DeleteClearsOnASecondTapWithinItsWindow) {
    // The first tap merely arms the button: it ticks, lights up and clears nothing. One stray tap
    // therefore cannot wipe the drawing.
    tapButton(3);
    EXPECT_EQ(clears, 0);
    EXPECT_EQ(f.played(), std::vector<std::string>{"tick.wav"});
    advance(0.1f + kStep);
    EXPECT_EQ(button(3)->getOpacity(), 255);   // lit while armed
    // With the 0.1 s above this makes 3.0 s since arming, and a tap must still clear. Further
    // down, 3.3 s is too late, so the window ends between the two.
    advance(2.9f);
    f.clearSounds();
    tapButton(3);   // 3.0 s after arming
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(f.played(), std::vector<std::string>{"click.wav"});
    EXPECT_EQ(button(3)->getOpacity(), ToolsLayer::kDimmedOpacity);
    // Clearing must also stop the action that was waiting for the window to end, and the button is
    // dimmed at once instead of fading.
    EXPECT_EQ(button(3)->getNumberOfRunningActions(), 0u);

    // Armed, then the window runs out: the next tap arms it again instead of clearing.
    f.clearSounds();
    tapButton(3);
    advance(3.3f);
    EXPECT_EQ(button(3)->getOpacity(), ToolsLayer::kDimmedOpacity);
    tapButton(3);
    EXPECT_EQ(clears, 1);
    // Two ticks and no click: both taps armed the button. Had the second one still been within the
    // window, it would have cleared and played click.wav.
    EXPECT_EQ(f.played(), std::vector<std::string>(2, "tick.wav"));
}

TEST_F(SmallButtonsTest, UndoIsEnabledAgainOnlyWhenAStrokeCanBeUndone) {
    undoable = true;
    f.tools->setUndoButtonEnabled();
    // Delete is armed on purpose, so that disabling has something to cancel. The checks below want
    // its actions stopped and its opacity back to dimmed, or it could still be armed when the
    // buttons return.
    tapButton(3);   // armed delete
    f.tools->setButtonsEnabled(false);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(button(i)->isEnabled()) << i;
    EXPECT_EQ(button(3)->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(button(3)->getOpacity(), ToolsLayer::kDimmedOpacity);
    // undoable is true here, so the one thing holding undo back is the disabled ok button. This
    // keeps a late call to setUndoButtonEnabled() from waking undo while the whole row is off.
    f.tools->setUndoButtonEnabled();   // the ok button is disabled: so is undo
    EXPECT_FALSE(button(2)->isEnabled());
    tapButton(0);
    EXPECT_EQ(saves, 0);

    const struct { bool undoable; bool enabled; int opacity; } cases[] = {{true, true, 255}, {false, false, 150}};
    for (const auto& c : cases) {
        undoable = c.undoable;
        // Switching off first makes each case start from the same state, so the result for undo
        // comes from this case's canUndo answer and not from the case before.
        f.tools->setButtonsEnabled(false);
        f.tools->setButtonsEnabled(true);
        EXPECT_TRUE(button(0)->isEnabled());
        EXPECT_TRUE(button(3)->isEnabled());
        EXPECT_EQ(button(2)->isEnabled(), c.enabled) << c.undoable;
        EXPECT_EQ(button(2)->getOpacity(), c.opacity) << c.undoable;
    }
}

TEST_F(SmallButtonsTest, WithoutAPageTheButtonsDoNothingButSound) {
    // Replaces the callbacks with an empty set. The layer has to check each one before calling it,
    // because the taps below still reach the buttons.
    f.tools->setPageCalls({});
    tapButton(0);
    tapButton(3);
    // The second tap falls within the window and confirms the delete, so this goes down the path
    // that would call clear, not just the arming.
    tapButton(3);
    f.tools->setUndoButtonEnabled();
    // A missing canUndo counts as no, so undo stays disabled although the ok button is enabled.
    EXPECT_FALSE(button(2)->isEnabled());   // no page, nothing to undo
    EXPECT_EQ(saves + clears, 0);
}
