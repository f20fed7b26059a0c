// The vertical scroll view under a finger: where the inner container starts, dragging, the edges with
// and without bounce, inertia, taps and drags that start on buttons inside, swallowing, a touch that
// catches moving content, and clipping on screen and for touches. Also writes a screenshot of a
// short list (ScrollViewList.png in the test output folder) for a person to look at.
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiTestSupport.h"

using engine::Color3B;
using engine::Color4B;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::ScrollView;
using testing_support::pixelNear;
using testing_support::regionNear;
using ui_test::Recorder;
using EventType = ScrollView::EventType;

namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRows[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {0, 255, 255, 255}};

// The view is 80 × 60 at (10, 20) on a 100 × 100 screen; the inner container is 200 high and holds
// five 80 × 40 buttons, row 0 at the top. Inner y runs from −140 (top of the list shown) to 0.
class ScrollViewTest : public ui_test::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        view = ScrollView::create();
        view->setContentSize(Size(80, 60));
        view->setPosition({10, 20});
        view->setInnerContainerSize(Size(80, 200));
        for (int i = 0; i < 5; ++i) {
            const std::string key = "row-" + std::to_string(i);
            ui_test::addSolidImage(key, kRows[i], 8, 4);
            Button* b = Button::create(key);
            b->setContentSize(Size(80, 40));
            b->setPosition({40, 200 - 20 - 40.0f * i});
            view->addChild(b);
            rows.push_back(b);
        }
        view->addEventListener([this](engine::Ref*, EventType t) { events.push_back(t); });
        scene->addChild(view);
        h.step();
    }
    float y() const { return view->getInnerContainerPosition().y; }
    // A drag from `from` by `dy`, in moves of 5 points, then a still finger for `hold` frames.
    void drag(Vec2 from, float dy, int hold = 0, bool lift = true) {
        h.touchDown(from);
        const int n = static_cast<int>(std::abs(dy) / 5);
        for (int i = 1; i <= n; ++i) h.touchMove({from.x, from.y + (dy > 0 ? 5.0f : -5.0f) * i});
        for (int i = 0; i < hold; ++i) h.touchMove({from.x, from.y + (dy > 0 ? 5.0f : -5.0f) * n});
        if (lift) h.touchUp({from.x, from.y + (dy > 0 ? 5.0f : -5.0f) * n});
    }
    bool saw(EventType t) const { return std::find(events.begin(), events.end(), t) != events.end(); }

    ScrollView* view = nullptr;
    std::vector<Button*> rows;
    std::vector<EventType> events;
};

TEST_F(ScrollViewTest, TheListStartsAtItsTopAndAShortListStaysThere) {
    EXPECT_FLOAT_EQ(y(), -140);
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0);
    EXPECT_EQ(view->getChildrenCount(), 5u);  // children live in the inner container
    EXPECT_EQ(rows[0]->getParent(), view->getInnerContainer());
    h.step();
    engine::Image screen = h.readScreen();
    EXPECT_TRUE(regionNear(screen, 10, 41, 80, 38, kRows[0]));  // row 0 fills the top 40 points
    EXPECT_TRUE(regionNear(screen, 10, 20, 80, 19, kRows[1]));

    view->jumpToBottom();
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 100);
    view->jumpToPercentVertical(50);
    EXPECT_FLOAT_EQ(y(), -70);

    // Shorter than the view: top aligned, and nothing to scroll.
    view->setInnerContainerSize(Size(80, 30));
    EXPECT_FLOAT_EQ(y(), 30);
    view->setBounceEnabled(false);
    drag({50, 50}, -30, 5);
    EXPECT_FLOAT_EQ(y(), 30);
}

TEST_F(ScrollViewTest, DraggingMovesTheListWithTheFingerOncePastTheThreshold) {
    view->setInertiaScrollEnabled(false);
    h.touchDown({50, 30});
    h.touchMove({50, 35});  // within the threshold: nothing moves
    EXPECT_FLOAT_EQ(y(), -140);
    h.touchMove({50, 40});  // past it: the drag starts here
    EXPECT_FLOAT_EQ(y(), -140);
    EXPECT_TRUE(view->isScrolling());
    h.touchMove({50, 70});
    EXPECT_FLOAT_EQ(y(), -110);
    h.touchMove({50, 60});
    EXPECT_FLOAT_EQ(y(), -120);
    h.touchUp({50, 60});
    h.step(5);
    EXPECT_FLOAT_EQ(y(), -120);
    EXPECT_FALSE(view->isScrolling());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), EventType::SCROLLING_BEGAN);
    EXPECT_EQ(events.back(), EventType::SCROLLING_ENDED);
    EXPECT_TRUE(saw(EventType::SCROLLING));
}

TEST_F(ScrollViewTest, WithoutBounceTheEdgesHold) {
    view->setBounceEnabled(false);
    drag({50, 70}, -40, 3);  // pulling the top of the list down
    EXPECT_FLOAT_EQ(y(), -140);
    view->jumpToBottom();
    drag({50, 30}, 40, 3);
    EXPECT_FLOAT_EQ(y(), 0);
    // A flick towards an edge stops on it.
    view->jumpToPercentVertical(50);
    drag({50, 25}, 60);
    h.advance(2);
    EXPECT_FLOAT_EQ(y(), 0);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, WithBounceTheListGoesPastAnEdgeAndComesBack) {
    drag({50, 75}, -45, 3, false);  // 40 points of finger past the top edge after the threshold
    EXPECT_LT(y(), -140);
    EXPECT_GT(y(), -140 - 40);  // resisted
    h.touchUp({50, 30});
    EXPECT_TRUE(saw(EventType::BOUNCE_TOP));
    h.advance(0.5f);
    EXPECT_FLOAT_EQ(y(), -140);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_EQ(events.back(), EventType::SCROLLING_ENDED);
    EXPECT_TRUE(saw(EventType::SCROLL_TO_TOP));
}

TEST_F(ScrollViewTest, AFlickKeepsGoingAndComesToRestInsideTheRange) {
    view->setBounceEnabled(false);
    drag({50, 25}, 30);  // 5 points a frame: 300 points/s
    const float released = y();
    h.step(10);
    const float later = y();
    EXPECT_GT(later, released + 10);
    EXPECT_TRUE(view->isScrolling());
    h.advance(3);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_GT(y(), later);
    EXPECT_LE(y(), 0);
    // Without inertia the list stops where the finger left it.
    view->jumpToTop();
    view->setInertiaScrollEnabled(false);
    drag({50, 25}, 30);
    const float stopped = y();
    h.step(10);
    EXPECT_FLOAT_EQ(y(), stopped);
}

TEST_F(ScrollViewTest, AViewPutBackAfterARemovalStillMoves) {
    view->retain();
    view->removeFromParent();  // with cleanup
    scene->addChild(view);
    view->release();
    view->setBounceEnabled(false);
    drag({50, 25}, 30);
    const float released = y();
    h.step(10);
    EXPECT_GT(y(), released + 10);
}

TEST_F(ScrollViewTest, ATapReachesTheButtonAndADragTakesTheTouchFromIt) {
    Recorder r;
    r.attach(rows[0]);
    h.tap({50, 60});
    EXPECT_EQ(r.str(), "BEGAN ENDED");
    EXPECT_EQ(r.clicks, 1);
    EXPECT_FLOAT_EQ(y(), -140);

    r.clear();
    h.touchDown({50, 60});
    EXPECT_TRUE(rows[0]->isHighlighted());
    h.touchMove({50, 70});
    h.touchMove({50, 75});
    EXPECT_FALSE(rows[0]->isHighlighted());
    h.touchUp({50, 75});
    EXPECT_EQ(r.str(), "BEGAN CANCELED");
    EXPECT_EQ(r.clicks, 0);
    EXPECT_GT(y(), -140);
}

TEST_F(ScrollViewTest, ATouchThatCatchesMovingContentStopsItAndPressesNothing) {
    view->setBounceEnabled(false);
    drag({50, 25}, 30);
    h.step(3);
    ASSERT_TRUE(view->isScrolling());
    Recorder r;
    for (Button* b : rows) r.attach(b);
    h.touchDown({50, 50});
    const float caught = y();
    h.step(5);
    EXPECT_FLOAT_EQ(y(), caught);
    h.touchUp({50, 50});
    EXPECT_EQ(r.clicks, 0);
    // The next tap presses again.
    h.tap({50, 50});
    EXPECT_EQ(r.clicks, 1);
}

TEST_F(ScrollViewTest, WithoutSwallowingTheViewLetsTouchesThroughToWhatIsBehind) {
    int behind = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++behind, true; };
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer, -1);
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    view->getInnerContainer()->removeAllChildren();  // touches on the view itself

    drag({50, 30}, 20);
    EXPECT_EQ(behind, 0);
    EXPECT_GT(y(), -140);

    view->jumpToTop();
    view->setSwallowTouches(false);
    drag({50, 30}, 20);
    EXPECT_EQ(behind, 1);
    EXPECT_GT(y(), -140);  // and it still scrolls
}

TEST_F(ScrollViewTest, ANonSwallowingViewStillDeliversTapsToItsButtons) {
    view->setSwallowTouches(false);
    Recorder r;
    r.attach(rows[1]);
    h.tap({50, 30});
    EXPECT_EQ(r.clicks, 1);
    drag({50, 30}, 20);
    EXPECT_EQ(r.clicks, 1);
    EXPECT_GT(y(), -140);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewIsNeitherDrawnNorTouched) {
    h.step();
    engine::Image screen = h.readScreen();
    EXPECT_TRUE(regionNear(screen, 10, 80, 80, 20, kBlack));  // row 0 would reach up to y = 100 unclipped
    EXPECT_TRUE(regionNear(screen, 10, 0, 80, 20, kBlack));   // rows 2 to 4 lie below the view
    Recorder r;
    r.attach(rows[2]);  // spans screen y −20..20: its top half is under the view's bottom edge
    h.tap({50, 10});
    EXPECT_EQ(r.clicks, 0);
    h.tap({50, 15});
    EXPECT_EQ(r.clicks, 0);
    view->jumpToBottom();  // rows 3 and 4 are visible now; row 2 lies above the view
    r.clear();
    r.attach(rows[4]);
    h.tap({50, 30});
    EXPECT_EQ(r.clicks, 1);
}

TEST_F(ScrollViewTest, AListWithTitlesAndABackground) {
    // The shelf's look in small: a solid background, title buttons, scrolled a little.
    scene->removeAllChildren();
    ScrollView* list = ScrollView::create();
    list->setContentSize(Size(80, 60));
    list->setPosition({10, 20});
    list->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    list->setBackGroundColor(Color3B(230, 243, 245));
    list->setScrollBarEnabled(false);
    list->setInnerContainerSize(Size(80, 120));
    for (int i = 0; i < 4; ++i) {
        const std::string key = "title-row-" + std::to_string(i);
        ui_test::addSolidImage(key, kRows[i], 8, 4);
        Button* b = Button::create(key);
        b->setContentSize(Size(70, 24));
        b->setPosition({40, 120 - 15 - 30.0f * i});
        b->setTitleText("Item " + std::to_string(i + 1));
        b->setTitleFontSize(14);
        b->setTitleColor(Color3B(40, 40, 40));
        list->addChild(b);
    }
    scene->addChild(list);
    list->jumpToPercentVertical(25);  // 15 points down the list
    h.step();
    engine::Image screen = h.readScreen();
    EXPECT_TRUE(screen.saveToFile(testing_support::testOutputDir() + "/ScrollViewList.png"));  // for review
    EXPECT_TRUE(pixelNear(screen, 11, 50, Color4B(230, 243, 245, 255)));  // background between the rows' margins
    EXPECT_TRUE(pixelNear(screen, 50, 10, kBlack));                       // outside the view
    EXPECT_TRUE(pixelNear(screen, 17, 75, kRows[0]));  // the first row, moved up by 15 points and cut at the top
    EXPECT_TRUE(pixelNear(screen, 17, 60, kRows[1]));
}

}  // namespace
