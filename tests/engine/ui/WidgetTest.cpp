// Widgets under a finger: the events of a press, a drag off and back, a release; disabled widgets and
// ancestors; swallowing against widgets and listeners behind; hit tests of turned and scaled widgets;
// callbacks that remove their widget.
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Size;
using engine::Vec2;
using engine::ui::Widget;
using ui_test::Recorder;

namespace {

// A 40 × 40 widget centred in the 100 × 100 view: it covers 30..70 on both axes.
class WidgetTest : public ui_test::UiScene {
protected:
    // Without a parent the widget goes straight into the scene. The position is the widget's
    // centre, and touch is switched on here because the tests switch it off one widget at a time.
    // The parent keeps the widget, so a test that takes it out and still needs it must retain it
    // first.
    Widget* makeWidget(Vec2 centre = {50, 50}, engine::Node* parent = nullptr) {
        Widget* w = Widget::create();
        w->setContentSize(Size(40, 40));
        w->setPosition(centre);
        w->setTouchEnabled(true);
        (parent ? parent : static_cast<engine::Node*>(scene))->addChild(w);
        return w;
    }
};

// One finger action of a script, at a point of the 100 × 100 view.
struct Step {
    enum Kind { DOWN, MOVE, UP } kind;
    Vec2 at;
};

// A script and what it must report. The events string is compared whole with Recorder::str(), so
// the phases are separated by single spaces and an empty string means that nothing was reported.
// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct TouchCase {
    const char* name;
    std::vector<Step> steps;
    const char* events;
    int clicks;
};

class WidgetTouches : public WidgetTest, public ::testing::WithParamInterface<TouchCase> {};

// Plays the script step by step against one centred widget. Each script ends with UP, so whatever
// happened before, the widget must be left without a highlight and without a current touch.
TEST_P(WidgetTouches, ReportTheirPhasesAndClickOnlyOnAReleaseInside) {
    Widget* w = makeWidget();
    Recorder r;
    r.attach(w);
    for (const Step& s : GetParam().steps) {
        if (s.kind == Step::DOWN) h.touchDown(s.at);
        if (s.kind == Step::MOVE) h.touchMove(s.at);
        if (s.kind == Step::UP) h.touchUp(s.at);
    }
    EXPECT_EQ(r.str(), GetParam().events);
    EXPECT_EQ(r.clicks, GetParam().clicks);
    EXPECT_FALSE(w->isHighlighted());
    EXPECT_EQ(w->getCurrentTouch(), nullptr);
}

// The widget spans 30..70, edges included, so its corner (30, 70) still counts as a hit. In
// DragOff the release at x = 90 is outside and cancels; in DragOffAndBack x = 55 is inside again
// and clicks. In DownOutside the press at (10, 10) misses, and moving onto the widget later does
// not start a touch.
INSTANTIATE_TEST_SUITE_P(
    Scripts, WidgetTouches,
    ::testing::Values(
        TouchCase{"Tap", {{Step::DOWN, {50, 50}}, {Step::UP, {50, 50}}}, "BEGAN ENDED", 1},
        TouchCase{"TapOnTheRim", {{Step::DOWN, {30, 70}}, {Step::UP, {30, 70}}}, "BEGAN ENDED", 1},
        TouchCase{"MoveInside", {{Step::DOWN, {40, 40}}, {Step::MOVE, {60, 60}}, {Step::UP, {60, 60}}},
                  "BEGAN MOVED ENDED", 1},
        TouchCase{"DragOff", {{Step::DOWN, {50, 50}}, {Step::MOVE, {90, 50}}, {Step::UP, {90, 50}}},
                  "BEGAN MOVED CANCELED", 0},
        TouchCase{"DragOffAndBack",
                  {{Step::DOWN, {50, 50}}, {Step::MOVE, {90, 50}}, {Step::MOVE, {55, 50}}, {Step::UP, {55, 50}}},
                  "BEGAN MOVED MOVED ENDED", 1},
        TouchCase{"DownOutside", {{Step::DOWN, {10, 10}}, {Step::MOVE, {50, 50}}, {Step::UP, {50, 50}}}, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WidgetTest, HighlightFollowsTheFingerInAndOut) {
    Widget* w = makeWidget();
    h.touchDown({50, 50});
    EXPECT_TRUE(w->isHighlighted());
    h.touchMove({95, 50});
    EXPECT_FALSE(w->isHighlighted());
    h.touchMove({50, 50});
    EXPECT_TRUE(w->isHighlighted());
    EXPECT_EQ(w->getTouchBeganPosition(), Vec2(50, 50));
    h.touchUp({50, 50});
    EXPECT_FALSE(w->isHighlighted());
    EXPECT_EQ(w->getTouchEndPosition(), Vec2(50, 50));
}

// The container covers the whole view, so each tap lies inside both widgets. Each switch is
// restored before the next is tried, so one cause at a time blocks the tap. The recorder is not
// cleared in between; the last tap shows that the listeners worked all along.
TEST_F(WidgetTest, DisabledWidgetsAndWidgetsInDisabledContainersTakeNoTouches) {
    Widget* container = Widget::create();
    container->setContentSize(Size(100, 100));
    container->setPosition({50, 50});
    scene->addChild(container);
    Widget* inner = makeWidget({50, 50}, container);
    Recorder r;
    r.attach(inner);

    inner->setEnabled(false);
    EXPECT_FALSE(inner->isBright());
    h.tap({50, 50});
    EXPECT_EQ(r.str(), "");

    inner->setEnabled(true);
    container->setEnabled(false);
    h.tap({50, 50});
    EXPECT_EQ(r.str(), "");

    container->setEnabled(true);
    inner->setTouchEnabled(false);
    h.tap({50, 50});
    EXPECT_EQ(r.str(), "");

    inner->setTouchEnabled(true);
    h.tap({50, 50});
    EXPECT_EQ(r.str(), "BEGAN ENDED");
    EXPECT_EQ(r.clicks, 1);
}

// Enabling the widget again before the finger lifts does not revive the touch: the later release
// adds neither ENDED nor a click.
TEST_F(WidgetTest, DisablingDuringATouchCancelsIt) {
    Widget* w = makeWidget();
    Recorder r;
    r.attach(w);
    h.touchDown({50, 50});
    w->setEnabled(false);
    EXPECT_FALSE(w->isHighlighted());
    h.touchMove({52, 50});
    w->setEnabled(true);
    h.touchUp({52, 50});
    EXPECT_EQ(r.str(), "BEGAN CANCELED");
    EXPECT_EQ(r.clicks, 0);
    // The next touch works as usual.
    h.tap({50, 50});
    EXPECT_EQ(r.clicks, 1);
}

// setBright comes after setEnabled(false), which itself takes the bright look away.
TEST_F(WidgetTest, BrightLookCanBeKeptOnADisabledWidget) {
    Widget* w = makeWidget();
    w->setEnabled(false);
    w->setBright(true);
    EXPECT_TRUE(w->isBright());
    EXPECT_FALSE(w->isEnabled());
    Recorder r;
    r.attach(w);
    h.tap({50, 50});
    EXPECT_EQ(r.str(), "");
}

TEST_F(WidgetTest, HiddenWidgetsTakeNoTouches) {
    Widget* w = makeWidget();
    Recorder r;
    r.attach(w);
    w->setVisible(false);
    h.tap({50, 50});
    EXPECT_EQ(r.str(), "");
}

TEST_F(WidgetTest, SwallowingHidesTheTouchFromWhatIsBehind) {
    Widget* back = makeWidget();
    // Covers 35..75, so a tap at (50, 50) hits both widgets.
    Widget* front = makeWidget({55, 55});  // added later: in front
    int behind = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++behind, true; };
    engine::Layer* layer = engine::Layer::create();
    // Order −1 puts the layer behind both widgets, and the listener's scene graph priority follows
    // that order.
    scene->addChild(layer, -1);
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);

    Recorder rb, rf;
    rb.attach(back);
    rf.attach(front);
    h.tap({50, 50});
    EXPECT_EQ(rf.str(), "BEGAN ENDED");
    EXPECT_EQ(rb.str(), "");
    EXPECT_EQ(behind, 0);

    rf.clear();
    front->setSwallowTouches(false);
    h.tap({50, 50});
    EXPECT_EQ(rf.str(), "BEGAN ENDED");
    EXPECT_EQ(rb.str(), "BEGAN ENDED");  // the back widget swallows it from the layer
    EXPECT_EQ(behind, 0);

    // Now neither widget swallows, so the same tap gets through both and reaches the layer for the
    // first time.
    back->setSwallowTouches(false);
    h.tap({50, 50});
    EXPECT_EQ(behind, 1);
}

// Turned by 45 degrees, the square reaches 20 × √2 ≈ 28.3 from its centre along the axes, so (50,
// 77) is inside at a distance of 27. The point (32, 32) is 18 + 18 = 36 away measured along both
// axes, more than 28.3, so it falls in a cut corner.
TEST_F(WidgetTest, HitTestFollowsTheTransform) {
    Widget* w = makeWidget();
    w->setScale(0.5f);  // 40..60
    EXPECT_TRUE(w->hitTest({41, 59}));
    EXPECT_FALSE(w->hitTest({35, 50}));
    w->setScale(1.0f);
    w->setRotation(45);  // a diamond around the centre: the corners of the square are cut away
    EXPECT_TRUE(w->hitTest({50, 77}));
    EXPECT_FALSE(w->hitTest({32, 32}));
    w->setRotation(0);
    // A zero scale leaves no area and a transform that cannot be inverted, so not even the centre
    // may count as a hit.
    w->setScale(0);
    EXPECT_FALSE(w->hitTest({50, 50}));
    Recorder r;
    r.attach(w);
    h.tap({50, 50});
    EXPECT_EQ(r.str(), "");
}

TEST_F(WidgetTest, ACallbackMayRemoveItsWidget) {
    Widget* w = makeWidget();
    int ended = 0;
    w->addTouchEventListener([&](engine::Ref* sender, engine::ui::TouchEventType t) {
        // The callback runs for BEGAN too; removing the widget there would end the touch before
        // its release.
        if (t != engine::ui::TouchEventType::ENDED) return;
        ++ended;
        static_cast<Widget*>(sender)->removeFromParent();
    });
    h.tap({50, 50});
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    h.tap({50, 50});
    EXPECT_EQ(ended, 1);
}

TEST_F(WidgetTest, LeavingTheStageDuringATouchCancelsIt) {
    Widget* w = makeWidget();
    // Keeps the widget alive while it has no parent. The matching release comes only after the
    // scene holds it again.
    w->retain();
    Recorder r;
    r.attach(w);
    h.touchDown({50, 50});
    w->removeFromParent();
    h.touchUp({50, 50});
    EXPECT_EQ(r.str(), "BEGAN CANCELED");
    // Back on the stage it takes touches again.
    scene->addChild(w);
    w->release();
    h.tap({50, 50});
    EXPECT_EQ(r.clicks, 1);
}

}  // namespace
