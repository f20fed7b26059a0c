// ParentsHelper: the layout type and every measure of the area per device class, at the screen
// proportions where the class changes (tablet below 1.55, the eyebrow above 1.9).
#include "parents/widgets/ParentsHelper.h"

#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"
#include "parents/widgets/LocalLabel.h"
#include "tests/parents/ParentsAreaFixture.h"
#include "tests/support/LogCapture.h"

namespace {

struct Expected {
    float width, height;
    int type;
    float t0, verticalPanel, verticalContent, radius, panelInnerV, contentInnerV, panelInnerH, horisontal;
    float contentRight, contentLeft;
    engine::Size panel, content;
};

// Expected values worked out by hand from the size table (points), not from the code.
const Expected kScreens[] = {
    // Tablet landscape just below the phone limit: fractions of the height 1000.
    {1549, 1000, 0, 46, 20, 44, 25, 64, 65, 64, 36, 64, 89, {450, 960}, {1549 - 450 - 72 + 25, 912}},
    // 1550 / 1000 in single precision lies just below 1.55, so that is still a tablet; one point
    // wider is a phone held sideways.
    {1550, 1000, 0, 46, 20, 44, 25, 64, 65, 64, 36, 64, 89, {450, 960}, {1550 - 450 - 72 + 25, 912}},
    {1551, 1000, 2, 62, 20, 63, 41, 46, 79, 81, 60, 81, 122, {511.83f, 960}, {1551 - 511.83f - 120 + 41, 874}},
    // 1.9 is not yet a long phone ...
    {1900, 1000, 2, 62, 20, 63, 41, 46, 79, 81, 60, 81, 122, {627, 960}, {1900 - 627 - 120 + 41, 874}},
    // ... 1.901 is: the eyebrow (8% of the height) pads the sides and narrows the panel.
    {1901, 1000, 2, 62, 20, 63, 41, 46, 79, 81, 140, 81, 122, {627.33f - 80, 960},
     {1901 - (627.33f - 80) - 280 + 41, 874}},
    // Tablet upright: fractions of the width 1000.
    {1000, 1549, 1, 42, 18, 42, 25, 50, 52, 50, 17, 50, 75, {300, 1513}, {1000 - 300 - 34 + 25, 1465}},
    // A square screen is upright and a tablet.
    {1000, 1000, 1, 42, 18, 42, 25, 50, 52, 50, 17, 50, 75, {300, 964}, {1000 - 300 - 34 + 25, 916}},
    // A phone upright: the panel is a drawer as high as the screen, the content fills the screen.
    {1000, 1551, 4, 62, 0, 0, 0, 84, 110, 84, 0, 67.2f, 67.2f, {600, 1551}, {1000, 1551}},
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.width << "x" << e.height; }

class ParentsHelperSizes : public ::testing::TestWithParam<Expected> {
protected:
    void SetUp() override {
        engine::Director::reset();
        engine::Director::getInstance()->setWinSizeWithoutView({GetParam().width, GetParam().height});
    }
    void TearDown() override { engine::Director::reset(); }
};

TEST_P(ParentsHelperSizes, FollowTheTableOfItsLayout) {
    const Expected& e = GetParam();
    constexpr float tol = 0.01f;
    ASSERT_EQ(ParentsHelper::getLayoutType(), e.type);
    EXPECT_NEAR(ParentsHelper::getTextSize(0), e.t0, tol);
    EXPECT_NEAR(ParentsHelper::getTextSize(1), 0.7f * e.t0, tol);
    EXPECT_NEAR(ParentsHelper::getTextSize(3), 0.7f * e.t0, tol);
    EXPECT_NEAR(ParentsHelper::getTextSize(2), 0.5f * e.t0, tol);
    EXPECT_NEAR(ParentsHelper::getVerticalPanelPadding(), e.verticalPanel, tol);
    EXPECT_NEAR(ParentsHelper::getVerticalContentPadding(), e.verticalContent, tol);
    EXPECT_NEAR(ParentsHelper::getCornerRadius(), e.radius, tol);
    EXPECT_NEAR(ParentsHelper::getPanelInnerVerticalPadding(), e.panelInnerV, tol);
    EXPECT_NEAR(ParentsHelper::getContentInnerVerticalPadding(), e.contentInnerV, tol);
    EXPECT_NEAR(ParentsHelper::getPanelInnerHorisontalPadding(), e.panelInnerH, tol);
    EXPECT_NEAR(ParentsHelper::getHorisontalPadding(), e.horisontal, tol);
    EXPECT_NEAR(ParentsHelper::getContentInnerRightPadding(), e.contentRight, tol);
    EXPECT_NEAR(ParentsHelper::getContentInnerLeftPadding(), e.contentLeft, tol);
    EXPECT_NEAR(ParentsHelper::getPanelSize().width, e.panel.width, tol);
    EXPECT_NEAR(ParentsHelper::getPanelSize().height, e.panel.height, tol);
    EXPECT_NEAR(ParentsHelper::getContentLayerSize().width, e.content.width, tol);
    EXPECT_NEAR(ParentsHelper::getContentLayerSize().height, e.content.height, tol);
}

INSTANTIATE_TEST_SUITE_P(Screens, ParentsHelperSizes, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Expected>& info) {
                             return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
                         });

TEST(ParentsHelper, LayoutTypeThreeHasOnlyItsBaseTextSize) {
    engine::Director::reset();
    engine::Director::getInstance()->setWinSizeWithoutView({1920, 1080});
    EXPECT_NEAR(ParentsHelper::getTextSizeFor(3, 0), 0.035f * 1080, 0.01f);
    EXPECT_NEAR(ParentsHelper::getTextSizeFor(3, 2), 0.5f * 0.035f * 1080, 0.01f);
    EXPECT_EQ(ParentsHelper::getCornerRadiusFor(3), 0);
    EXPECT_EQ(ParentsHelper::getPanelInnerVerticalPaddingFor(3), 0);
    EXPECT_EQ(ParentsHelper::getContentInnerVerticalPaddingFor(3), 0);
    EXPECT_EQ(ParentsHelper::getPanelInnerHorisontalPaddingFor(3), 0);
    EXPECT_EQ(ParentsHelper::getHorisontalPaddingFor(3), 0);
    EXPECT_EQ(ParentsHelper::getPanelSizeFor(3), engine::Size::ZERO);
    engine::Director::reset();
}

class ParentsHelperNodes : public ::testing::Test {
protected:
    parents_testing::ParentsAreaWorld world{1920, 1080};
};

TEST_F(ParentsHelperNodes, IconsAreScaledToTheBodyTextAndTinted) {
    ASSERT_TRUE(world.ok());
    const float t2 = ParentsHelper::getTextSize(2);
    struct Case { int kind; float widthFactor; engine::Color3B tint; };
    for (const Case& c : {Case{0, 0.8f, engine::Color3B::WHITE}, Case{3, 0.8f, ParentsHelper::kAccent},
                          Case{4, 0.8f, ParentsHelper::kLightCheck}, Case{7, 1.2f, ParentsHelper::kAccent}}) {
        engine::Sprite* icon = ParentsHelper::createIconImage(c.kind);
        ASSERT_NE(icon, nullptr) << c.kind;
        EXPECT_NEAR(icon->getBoundingBox().size.width, c.widthFactor * t2, 0.01f) << c.kind;
        EXPECT_EQ(icon->getColor(), c.tint) << c.kind;
    }
}

TEST_F(ParentsHelperNodes, AMissingIconLeavesABlankOfItsSize) {
    ASSERT_TRUE(world.ok());
    // An image of the tests' own folder stands in front of the built one and cannot be decoded.
    world.tmp.put("own/parents-page/arrow-right.png", "not a picture");
    engine::FileUtils::getInstance()->purgeCachedEntries();
    testing_support::LogCapture log;
    engine::Sprite* icon = ParentsHelper::createIconImage(3);
    ASSERT_NE(icon, nullptr);
    EXPECT_NEAR(icon->getBoundingBox().size.width, 0.8f * ParentsHelper::getTextSize(2), 0.01f);
    EXPECT_TRUE(log.contains("ParentsHelper: no icon image for kind 3"));
    EXPECT_NE(ParentsHelper::createIconImage(42), nullptr) << "an unknown kind is a blank too";
}

TEST_F(ParentsHelperNodes, TextsWrapWithRoomierLines) {
    ASSERT_TRUE(world.ok());
    LocalLabel* line = ParentsHelper::createText("Settings", 0, ParentsHelper::kDarkText, true, 0);
    LocalLabel* wrapped = ParentsHelper::createText("Settings", 2, ParentsHelper::kDarkText, false, 300);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(line->getFontName(), "fonts/Inter-Bold.ttf");
    EXPECT_EQ(wrapped->getFontName(), "fonts/Inter-Regular.ttf");
    EXPECT_NEAR(line->getFontSize(), ParentsHelper::getTextSize(0), 0.01f);
    EXPECT_EQ(line->getColor(), ParentsHelper::kDarkText);
    EXPECT_EQ(wrapped->getContentSize().width, 300);
    // The line height of the wrapped text is 1.2 × the font's own, which the plain label keeps.
    LocalLabel* plain = ParentsHelper::createText("Settings", 2, ParentsHelper::kDarkText, false, 0);
    EXPECT_NEAR(wrapped->getLineHeight(), 1.2f * plain->getLineHeight(), 0.01f);
    engine::Label* language = ParentsHelper::createLocaleText("Deutsch", 1, ParentsHelper::kDarkText, false, 0);
    ASSERT_NE(language, nullptr);
    EXPECT_TRUE(language->isSystemFont());
    EXPECT_EQ(language->getFontName(), "Helvetica");
}

}  // namespace
