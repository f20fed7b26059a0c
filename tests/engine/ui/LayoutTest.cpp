// Plain panels on real pixels: the solid background in its colour and opacity and faded with the
// panel, drawn behind every child; clipping of children, nested clipping, and no touches for
// widgets where a clipping panel cuts them away.
#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Color3B;
using engine::Color4B;
using engine::Size;
using engine::ui::Layout;
using testing_support::pixelNear;
using testing_support::regionNear;
using ui_test::Recorder;

namespace {

constexpr Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255};

class LayoutTest : public ui_test::UiScene {
protected:
    // A 40 × 40 panel at (30, 30).
    Layout* panel(engine::Node* parent = nullptr) {
        Layout* l = Layout::create();
        l->setContentSize(Size(40, 40));
        l->setPosition({30, 30});
        (parent ? parent : static_cast<engine::Node*>(scene))->addChild(l);
        return l;
    }
};

TEST_F(LayoutTest, TheSolidBackgroundFillsThePanelInItsColourAndOpacity) {
    Layout* l = panel();
    h.step();
    EXPECT_TRUE(regionNear(h.readScreen(), 0, 0, 100, 100, kBlack));  // no background by default

    l->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    l->setBackGroundColor(Color3B(200, 100, 0));
    h.step();
    engine::Image screen = h.readScreen();
    EXPECT_TRUE(regionNear(screen, 30, 30, 40, 40, Color4B(200, 100, 0, 255)));
    EXPECT_TRUE(pixelNear(screen, 29, 50, kBlack));
    EXPECT_TRUE(pixelNear(screen, 70, 50, kBlack));

    l->setBackGroundColorOpacity(128);  // over black
    h.step();
    EXPECT_TRUE(pixelNear(h.readScreen(), 50, 50, Color4B(100, 50, 0, 255), 1));
    l->setOpacity(128);  // fading the panel fades its background too
    h.step();
    EXPECT_TRUE(pixelNear(h.readScreen(), 50, 50, Color4B(50, 25, 0, 255), 1));
}

TEST_F(LayoutTest, TheBackgroundIsBehindChildrenOfAnyZOrder) {
    Layout* l = panel();
    l->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    l->setBackGroundColor(Color3B(0, 0, 255));
    engine::LayerColor* child = engine::LayerColor::create(kRed, 10, 10);
    l->addChild(child, -5);
    h.step();
    engine::Image screen = h.readScreen();
    EXPECT_TRUE(regionNear(screen, 30, 30, 10, 10, kRed));
    EXPECT_TRUE(pixelNear(screen, 45, 45, Color4B(0, 0, 255, 255)));
}

TEST_F(LayoutTest, ClippingCutsChildrenToThePanelAndNestedPanelsIntersect) {
    Layout* outer = panel();
    engine::LayerColor* big = engine::LayerColor::create(kRed, 100, 100);
    big->setPosition({-30, -30});
    outer->addChild(big);
    h.step();
    EXPECT_TRUE(regionNear(h.readScreen(), 0, 0, 100, 100, kRed));

    outer->setClippingEnabled(true);
    h.step();
    engine::Image screen = h.readScreen();
    EXPECT_TRUE(regionNear(screen, 30, 30, 40, 40, kRed));
    EXPECT_TRUE(regionNear(screen, 0, 0, 100, 30, kBlack));
    EXPECT_TRUE(regionNear(screen, 70, 30, 30, 70, kBlack));

    // A clipping panel inside, sticking out to the right: only the overlap shows its green.
    Layout* inner = Layout::create();
    inner->setContentSize(Size(40, 40));
    inner->setPosition({20, 0});  // world 50..90 × 30..70
    inner->setClippingEnabled(true);
    engine::LayerColor* green = engine::LayerColor::create(kGreen, 100, 100);
    green->setPosition({-50, -50});
    inner->addChild(green);
    outer->addChild(inner);
    h.step();
    screen = h.readScreen();
    EXPECT_TRUE(regionNear(screen, 50, 30, 20, 40, kGreen));
    EXPECT_TRUE(regionNear(screen, 30, 30, 20, 40, kRed));
    EXPECT_TRUE(regionNear(screen, 70, 30, 20, 40, kBlack));
}

TEST_F(LayoutTest, WidgetsTakeNoTouchesWhereAClippingPanelCutsThemAway) {
    ui_test::addSolidImage("layout-btn", kRed, 40, 40);
    Layout* l = panel();
    auto* button = engine::ui::Button::create("layout-btn");
    button->setPosition({40, 20});  // world 50..90 × 30..70, half outside the panel
    l->addChild(button);
    Recorder r;
    r.attach(button);
    h.tap({80, 50});
    EXPECT_EQ(r.clicks, 1);  // no clipping: the whole button
    l->setClippingEnabled(true);
    h.tap({80, 50});
    EXPECT_EQ(r.clicks, 1);
    EXPECT_EQ(r.str(), "BEGAN ENDED");
    h.tap({60, 50});
    EXPECT_EQ(r.clicks, 2);
}

}  // namespace
