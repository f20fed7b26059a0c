// The touch widgets of the parents' area on a phone held sideways (1920 × 1080): their sizes and
// layouts, the events they report, the click they play (or do not), and the rows of nodes.
#include <gtest/gtest.h>

#include <utility>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "parents/widgets/ButtonWithImage.h"
#include "parents/widgets/ExpandableItem.h"
#include "parents/widgets/LocalLabel.h"
#include "parents/widgets/LocaleListItem.h"
#include "parents/widgets/ParentsHelper.h"
#include "parents/widgets/StackWidgets.h"
#include "parents/widgets/Switcher.h"
#include "parents/widgets/ToogleButton.h"
#include "tests/parents/ParentsAreaFixture.h"

namespace {

using Event = std::pair<std::string, std::string>;

// gtest builds a new fixture for each test, so the world, the layer and the recorded events start
// fresh. Tests that touch a widget put it on the running scene with place() first; some layout
// tests create one and leave it off the screen.
class ParentsWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion ends SetUp early and gtest then skips the test body, so no test runs
        // with a null layer.
        ASSERT_TRUE(world.ok());
        engine::Scene* scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        world.harness.run(scene);
    }
    // Puts the widget on the screen with its bottom-left corner at (x, y).
    template <typename W>
    W* place(W* widget, float x = 100, float y = 100) {
        widget->setPosition(x, y);
        layer->addChild(widget);
        world.harness.step();
        return widget;
    }
    BaseButton::EventCallback recordEvents() {
        return [this](const std::string& name, const std::string& value) { events.emplace_back(name, value); };
    }
    // Down on the widget, then up far away: the widget reports a cancel.
    void dragOff(engine::Node* widget) {
        world.harness.touchDown(world.middleOf(widget));
        // The release point must lie outside the widget but inside the window. A widget 200 wide
        // placed at x = 100 ends at 300, far from 1900.
        world.harness.touchMove({1900, 1000});
        world.harness.touchUp({1900, 1000});
    }

    parents_testing::ParentsAreaWorld world{1920, 1080};
    engine::Layer* layer = nullptr;
    std::vector<Event> events;
};

TEST_F(ParentsWidgets, ASwitcherWithDefaultSizesFollowsTheBaseTextSize) {
    Switcher* s = Switcher::createButton(engine::Size::ZERO, engine::Size::ZERO, false, recordEvents());
    ASSERT_NE(s, nullptr);
    // With both sizes zero the track takes its size from the screen height: 0.062 × 1080 = 66.96
    // high and 1.6 × 66.96 = 107.136 wide. The switcher is as wide as its track and 1.5 times as
    // high, 100.44.
    const float trackHeight = 0.062f * 1080, trackWidth = 1.6f * trackHeight;
    EXPECT_NEAR(s->getSize().width, trackWidth, 0.01f);
    EXPECT_NEAR(s->getSize().height, 1.5f * trackHeight, 0.01f);
    // The capsule's texture is the track size in whole, even pixels.
    EXPECT_EQ(s->getTrack()->getContentSize(), engine::Size(106, 66));
    // m is the margin around the knob, 66.96 / 16 = 4.185, and d the knob's diameter, 66.96 - 8.37
    // = 58.59. The knob's centre rests at 107.136 - 29.295 - 4.185 = 73.656 when on and at 29.295
    // + 4.185 = 33.48 when off.
    const float m = 0.5f * 0.062f * 1080 / 8, d = trackHeight - 2 * m;
    EXPECT_NEAR(s->getKnobOnPosition().x, trackWidth - d / 2 - m, 0.01f);
    EXPECT_NEAR(s->getKnobOffPosition().x, d / 2 + m, 0.01f);
    EXPECT_EQ(s->getKnob()->getPosition(), s->getKnobOffPosition());
    EXPECT_EQ(s->getTrack()->getColor(), ParentsHelper::kSwitchOff);
}

TEST_F(ParentsWidgets, ASwitcherFlipsOnATapAndReportsItsNewState) {
    // A zero dimension is filled in: the width 200 comes from the first size, the missing height
    // from the second, 1.5 × 50 = 75. The switcher starts on, so the first tap must report "off".
    Switcher* s = place(Switcher::createButton({200, 0}, {0, 50}, true, recordEvents()));
    // The value is left empty because the switcher reports its own state, "off" or "on", in its
    // place.
    s->setEventsParams("switch-background-music", "");
    EXPECT_EQ(s->getSize(), engine::Size(200, 75));
    world.harness.tap(world.middleOf(s));
    // Lets the knob and the colour reach their final state, since both are compared exactly.
    world.harness.advance(0.35f);
    EXPECT_FALSE(s->isOn());
    EXPECT_EQ(s->getKnob()->getPosition(), s->getKnobOffPosition());
    EXPECT_EQ(s->getTrack()->getColor(), ParentsHelper::kSwitchOff);
    world.harness.tap(world.middleOf(s));
    world.harness.advance(0.35f);
    EXPECT_TRUE(s->isOn());
    EXPECT_EQ(s->getKnob()->getPosition(), s->getKnobOnPosition());
    EXPECT_EQ(s->getTrack()->getColor(), ParentsHelper::kAccent);
    EXPECT_EQ(events, (std::vector<Event>{{"switch-background-music", "off"}, {"switch-background-music", "on"}}));

    dragOff(s);   // not a tap
    EXPECT_TRUE(s->isOn());
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ParentsWidgets, ARowSpreadsItsNodesFromEdgeToEdgeOrLinesThemUp) {
    const auto box = [](float w, float h, float scale = 1) {
        engine::Node* n = engine::Node::create();
        n->setContentSize({w, h});
        // Scaling leaves the content size as it is, so the row has to count the scaled one: 50 ×
        // 20 at scale 2 takes up 100 × 40.
        n->setScale(scale);
        return n;
    };
    struct Case {
        const char* what;
        float width;
        std::vector<float> expectedX;
        engine::Size expectedSize;
    };
    // Nodes 100 and 50 (scaled 2: 100 wide, 40 high) and 30 points wide: S = 230, M = 40.
    for (const Case& c : {Case{"spread", 430, {0, 200, 400}, {430, 40}},
                          Case{"in a line", 0, {0, 100, 200}, {230, 40}},
                          Case{"narrower than its nodes: they overlap", 130, {0, 50, 100}, {230, 40}}}) {
        std::vector<engine::Node*> nodes = {box(100, 10), box(50, 20, 2), box(30, 30)};
        HorisontalStackView* row = HorisontalStackView::create({c.width, 0}, nodes);
        ASSERT_NE(row, nullptr) << c.what;
        EXPECT_EQ(row->getContentSize(), c.expectedSize) << c.what;
        for (size_t i = 0; i < nodes.size(); ++i) {
            // The width left over is split between the two gaps: (430 - 230) / 2 = 100 puts the
            // nodes at 0, 200 and 400. Width 0 means no gaps. For 130 the gap is (130 - 230) / 2 =
            // -50: the last node ends at 130, yet the row still reports its nodes' full 230.
            EXPECT_NEAR(nodes[i]->getPositionX(), c.expectedX[i], 0.001f) << c.what << " node " << i;
            // Half the row's height of 40. With the anchor in the middle of the left edge, nodes
            // of different heights share one centre line.
            EXPECT_EQ(nodes[i]->getPositionY(), 20) << c.what;
            EXPECT_EQ(nodes[i]->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE_LEFT);
        }
    }
}

TEST_F(ParentsWidgets, AButtonWithImageHoldsBothNodesAndReportsATapWithAClick) {
    engine::Node* left = engine::Node::create();
    left->setContentSize({40, 30});
    engine::Node* right = engine::Node::create();
    right->setContentSize({60, 10});
    // The width 0 is replaced by the sum of the two nodes, 40 + 60 = 100. The height 50 is kept,
    // and both nodes are centred on it at y = 25.
    ButtonWithImage* b = place(ButtonWithImage::createButton({0, 50}, left, right, recordEvents()));
    EXPECT_EQ(b->getSize(), engine::Size(100, 50));
    EXPECT_EQ(left->getPosition(), engine::Vec2(0, 25));
    EXPECT_EQ(right->getPosition(), engine::Vec2(100, 25));
    EXPECT_EQ(right->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE_RIGHT);
    EXPECT_EQ(b->getEventName(), "button-clicked");

    b->setEventsParams("open-url", "https://www.zanzo.example/");
    world.harness.touchDown(world.middleOf(b));
    // Press and release are sent apart, not as a tap, so that the dimmed look can be checked once
    // its fade has ended.
    world.harness.advance(0.15f);
    EXPECT_EQ(b->getOpacity(), BaseButton::kPressedOpacity) << "pressed, it dims";
    world.harness.touchUp(world.middleOf(b));
    world.harness.advance(0.15f);
    EXPECT_EQ(b->getOpacity(), 255);
    EXPECT_EQ(events, (std::vector<Event>{{"open-url", "https://www.zanzo.example/"}}));
    EXPECT_EQ(world.clicks(), 1);

    dragOff(b);
    world.harness.advance(0.15f);
    EXPECT_EQ(b->getOpacity(), 255) << "a cancel brings the look back";
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(world.clicks(), 1);
}

TEST_F(ParentsWidgets, AToogleButtonClicksOnlyWhenItWasNotSelectedButAlwaysReports) {
    LocalLabel* bold = ParentsHelper::createText("Settings", 1, engine::Color3B::WHITE, true, 0);
    LocalLabel* regular = ParentsHelper::createText("Settings", 1, engine::Color3B::WHITE, false, 0);
    ToogleButton* t = place(ToogleButton::createButton("Settings", {0, 100}, bold, regular, recordEvents()));
    t->setEventsParams("change-page", "Settings");
    EXPECT_EQ(t->getName(), "Settings");
    // With width 0 the button sizes itself, and it must have room for the bold look even while the
    // regular one shows.
    EXPECT_GE(t->getSize().width, bold->getContentSize().width);
    EXPECT_EQ(t->getSize().height, 100);
    EXPECT_EQ(bold->getPosition(), engine::Vec2(0, 50)) << "the looks start at the left edge";
    EXPECT_FALSE(bold->isVisible());

    world.harness.touchDown(world.middleOf(t));
    EXPECT_TRUE(bold->isVisible()) << "pressed, it shows the selected look";
    world.harness.touchMove({1900, 1000});
    world.harness.touchUp({1900, 1000});
    EXPECT_FALSE(bold->isVisible()) << "dragged off, back to normal";
    EXPECT_TRUE(regular->isVisible());
    EXPECT_TRUE(events.empty());

    world.harness.tap(world.middleOf(t));
    // The tap itself selects the button; nothing here calls setSelected. The second tap therefore
    // meets a selected button, which reports again but stays silent.
    EXPECT_TRUE(t->isSelected());
    EXPECT_EQ(world.clicks(), 1);
    world.harness.tap(world.middleOf(t));
    EXPECT_EQ(world.clicks(), 1) << "no click for the selected one";
    EXPECT_EQ(events, (std::vector<Event>{{"change-page", "Settings"}, {"change-page", "Settings"}}));
}

TEST_F(ParentsWidgets, ALocaleRowShowsItsSelectionAndReportsItsCode) {
    std::vector<std::string> codes;
    LocaleListItem* row = place(LocaleListItem::createButton("de", "Deutsch", 800, [&](const std::string& code) {
        codes.push_back(code);
    }));
    EXPECT_EQ(row->getCode(), "de");
    // The name's height is measured because it depends on the font, and it is the unit of the
    // layout. If h were 40, the row would be 800 × 80, with the name at x = 40 and the check at x
    // = 760, both at mid-height.
    const float h = row->getNameLabel()->getContentSize().height;
    EXPECT_EQ(row->getSize(), engine::Size(800, 2 * h));
    EXPECT_EQ(row->getNameLabel()->getPosition(), engine::Vec2(h, h));
    EXPECT_EQ(row->getCheck()->getPosition(), engine::Vec2(800 - h, h));
    EXPECT_FALSE(row->getSelectionFill()->isVisible());
    EXPECT_FALSE(row->getCheck()->isVisible());

    world.harness.tap(world.middleOf(row));
    EXPECT_EQ(world.clicks(), 1);
    // The test marks the row as chosen itself, so the next tap meets a selected row: it reports
    // its code again without a click.
    row->setSelected(true);
    EXPECT_TRUE(row->getSelectionFill()->isVisible());
    EXPECT_TRUE(row->getCheck()->isVisible());
    world.harness.tap(world.middleOf(row));
    EXPECT_EQ(world.clicks(), 1) << "choosing the chosen language makes no sound";
    EXPECT_EQ(codes, (std::vector<std::string>{"de", "de"}));
}

// Labels in different scripts can differ in height. A row sized by its own label would make the
// list uneven, so the heights must match and the Arabic label must still fit.
TEST_F(ParentsWidgets, LocaleRowsKeepOneHeightWhateverTheScript) {
    LocaleListItem* latin = LocaleListItem::createButton("de", "Deutsch", 800, {});
    LocaleListItem* arabic = LocaleListItem::createButton("ar", "العربية", 800, {});
    LocaleListItem* hindi = LocaleListItem::createButton("hi", "हिन्दी", 800, {});
    ASSERT_TRUE(latin && arabic && hindi);
    EXPECT_EQ(arabic->getSize(), latin->getSize());
    EXPECT_EQ(hindi->getSize(), latin->getSize());
    EXPECT_LE(arabic->getNameLabel()->getContentSize().height, arabic->getSize().height);
}

TEST_F(ParentsWidgets, AnExpandableItemOpensAndClosesAndAsksForANewStack) {
    int changes = 0;
    ExpandableItem* item = place(ExpandableItem::createButton(
        "How do I turn the music off?", "Open Settings and switch off Background music. " + std::string(400, 'x'),
        700, [&] { ++changes; }));
    const float e = 0.7f * ParentsHelper::getTextSize(2);
    const float question = item->getQuestionLabel()->getContentSize().height;
    const float answer = item->getAnswerLabel()->getContentSize().height;
    EXPECT_EQ(item->getAnswerLabel()->getContentSize().width, 700);
    EXPECT_NEAR(item->getSize().height, question + 2 * e, 0.01f);
    EXPECT_FALSE(item->getAnswerLabel()->isVisible());
    EXPECT_TRUE(item->getArrowDown()->isVisible());
    EXPECT_FALSE(item->getArrowUp()->isVisible());

    world.harness.tap(world.middleOf(item));
    EXPECT_TRUE(item->isExpanded());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(world.clicks(), 1);
    // From the bottom up, the open item holds a margin e, the answer, e, the question and e.
    // Closed, it loses the answer and one margin. With a question of 50, an answer of 300 and e =
    // 20, that is 410 open and 90 closed.
    EXPECT_NEAR(item->getSize().height, question + answer + 3 * e, 0.01f);
    EXPECT_TRUE(item->getAnswerLabel()->isVisible());
    EXPECT_EQ(item->getAnswerLabel()->getPosition(), engine::Vec2(0, e));
    EXPECT_NEAR(item->getQuestionLabel()->getPositionY(), item->getSize().height - e, 0.01f);
    EXPECT_TRUE(item->getArrowUp()->isVisible());
    EXPECT_FALSE(item->getArrowDown()->isVisible());
    EXPECT_EQ(item->getArrowUp()->getPositionX(), 700);

    // The middle is worked out again because the item has grown since the first tap.
    world.harness.tap(world.middleOf(item));
    EXPECT_FALSE(item->isExpanded());
    EXPECT_EQ(changes, 2);
    EXPECT_NEAR(item->getSize().height, question + 2 * e, 0.01f);
}

}  // namespace
