/*
 * Checks how a view maps its design size onto the window, and how window touches and keys become
 * engine events. A table of resolution policies feeds one parametrised test. The input tests pass
 * window pixels, counted from the top left, straight to the view's handlers and look at what a
 * listener attached to the running scene receives, in points counted from the bottom left. Context
 * attributes and the view factory are shared by the whole process, so the test that changes them
 * puts them back.
 */
#include "engine/core/GLView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "tests/engine/core/EngineTestSupport.h"

using namespace engine;
using engine_test::DirectorTest;
using engine_test::NullGLView;
using GLViewTest = engine_test::AutoreleaseTest;

namespace {

// One row of the policy table. The visible size and origin are in design points and describe the
// part of the design that the window shows.
struct PolicyCase {
    const char* name;
    ResolutionPolicy policy;
    Size design;
    Size expectedDesign;   // after the policy (FIXED_* adapt one side)
    Size expectedVisible;
    Vec2 expectedOrigin;
    Rect expectedViewport; // pixels
};

class GLViewPolicy : public ::testing::TestWithParam<PolicyCase> {
protected:
    // This fixture derives from TestWithParam and not from AutoreleaseTest, so it drains the pool
    // itself.
    void TearDown() override { AutoreleasePool::current().clear(); }
};

}  // namespace

// Frame 1920 × 1080 pixels.
TEST_P(GLViewPolicy, MapsTheDesignOntoTheFrame) {
    const PolicyCase& c = GetParam();
    auto view = RefPtr<NullGLView>(NullGLView::create(1920, 1080));
    // Replaces the NO_BORDER setting, with design equal to frame, that NullGLView::create() made.
    view->setDesignResolutionSize(c.design.width, c.design.height, c.policy);
    // Compared exactly, because a policy that adapts a side gives whole points. The values below
    // come from scale factors and need a tolerance.
    EXPECT_EQ(view->getDesignResolutionSize(), c.expectedDesign) << c.name;
    const Size visible = view->getVisibleSize();
    EXPECT_NEAR(visible.width, c.expectedVisible.width, 1e-3) << c.name;
    EXPECT_NEAR(visible.height, c.expectedVisible.height, 1e-3) << c.name;
    EXPECT_NEAR(view->getVisibleOrigin().x, c.expectedOrigin.x, 1e-3) << c.name;
    EXPECT_NEAR(view->getVisibleOrigin().y, c.expectedOrigin.y, 1e-3) << c.name;
    const Rect vp = view->getViewportRect();
    EXPECT_NEAR(vp.origin.x, c.expectedViewport.origin.x, 1e-2) << c.name;
    EXPECT_NEAR(vp.origin.y, c.expectedViewport.origin.y, 1e-2) << c.name;
    EXPECT_NEAR(vp.size.width, c.expectedViewport.size.width, 1e-2) << c.name;
    EXPECT_NEAR(vp.size.height, c.expectedViewport.size.height, 1e-2) << c.name;
}

// Worked numbers for the rows. In no_border_cut the 180 px cut off are 180 / 1.875 = 96 points,
// the visible origin's y, and 1080 / 1.875 = 576 points stay visible. In fixed_height, 1366 points
// at 1.40625 make 1920.9375 px, and the 0.9375 px too many are split between both sides, hence the
// origin at -0.46875. In fixed_width the scale is 1920 / 1024 = 1.875, which gives a height of
// 576.
INSTANTIATE_TEST_SUITE_P(
    Policies, GLViewPolicy,
    ::testing::Values(
        // The game: design = frame, one point per pixel.
        PolicyCase{"no_border_same", ResolutionPolicy::NO_BORDER, {1920, 1080}, {1920, 1080}, {1920, 1080}, {0, 0}, {0, 0, 1920, 1080}},
        // 1024 × 768 scaled by max(1.875, 1.40625): 1920 × 1440, 180 px cut at top and bottom.
        PolicyCase{"no_border_cut", ResolutionPolicy::NO_BORDER, {1024, 768}, {1024, 768}, {1024, 576}, {0, 96}, {0, -180, 1920, 1440}},
        // Scaled by min: 1440 × 1080, 240 px of border left and right.
        PolicyCase{"show_all", ResolutionPolicy::SHOW_ALL, {1024, 768}, {1024, 768}, {1024, 768}, {0, 0}, {240, 0, 1440, 1080}},
        PolicyCase{"exact_fit", ResolutionPolicy::EXACT_FIT, {1024, 768}, {1024, 768}, {1024, 768}, {0, 0}, {0, 0, 1920, 1080}},
        // Height 768 fills 1080 px; width = ceil(1920 / 1.40625) = 1366.
        PolicyCase{"fixed_height", ResolutionPolicy::FIXED_HEIGHT, {1024, 768}, {1366, 768}, {1366, 768}, {0, 0}, {-0.46875, 0, 1920.9375, 1080}},
        PolicyCase{"fixed_width", ResolutionPolicy::FIXED_WIDTH, {1024, 768}, {1024, 576}, {1024, 576}, {0, 0}, {0, 0, 1920, 1080}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GLViewTest, ConvertsTopLeftPixelsToBottomLeftPoints) {
    auto view = RefPtr<NullGLView>(NullGLView::create(800, 600));
    // The y axis is flipped: 600 - 20 = 580.
    EXPECT_EQ(view->convertFramePixelsToPoints(10, 20), Vec2(10, 580));
    view->setDesignResolutionSize(400, 300, ResolutionPolicy::SHOW_ALL);  // 2 px per point
    // Flipped and then divided by the scale of 2: 10 / 2 = 5 and 580 / 2 = 290.
    EXPECT_EQ(view->convertFramePixelsToPoints(10, 20), Vec2(5, 290));
}

TEST_F(GLViewTest, ContextAttributesAndFactoryAreProcessWide) {
    GLContextAttrs attrs;
    attrs.depth = 16;
    attrs.multisamplingCount = 4;
    GLView::setGLContextAttrs(attrs);
    EXPECT_EQ(GLView::getGLContextAttrs().depth, 16);
    EXPECT_EQ(GLView::getGLContextAttrs().multisamplingCount, 4);
    // Back to the defaults, so that views created by later tests don't see these values.
    GLView::setGLContextAttrs(GLContextAttrs{});

    GLView::setFactory(nullptr);
    // Without a factory there is nothing to build a view with, and create() returns null.
    EXPECT_EQ(GLView::create("My Game"), nullptr);
    GLView::setFactory([](const std::string& name) {
        GLView* view = NullGLView::create(640, 480);
        view->setViewName(name);
        return view;
    });
    GLView* made = GLView::create("My Game");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getViewName(), "My Game");
    GLView::setFactory(nullptr);
}

TEST_F(GLViewTest, ApplicationTheObjectBeingAliveIsTheInstance) {
    struct App : Application {
        bool applicationDidFinishLaunching() override { return true; }
    };
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        // The instance is tied to the object's lifetime: it is set while `app` exists and null
        // again once the scope ends.
        App app;
        EXPECT_EQ(Application::getInstance(), &app);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

namespace {
// Values copied out during the callback, so later changes to the Touch can't alter what is
// compared.
struct TouchRecord {
    std::string phase;
    int id;
    Vec2 location, previous, start;
};
}  // namespace

TEST_F(DirectorTest, ViewTouchesReachListenersWithSlotIdsAndLocations) {
    Scene* scene = runScene();
    std::vector<TouchRecord> records;
    auto* listener = EventListenerTouchOneByOne::create();
    auto rec = [&](const char* phase, Touch* t) {
        records.push_back({phase, t->getID(), t->getLocation(), t->getPreviousLocation(), t->getStartLocation()});
    };
    // Returning true claims the touch, which is what makes its later phases come to this listener.
    listener->onTouchBegan = [&](Touch* t, Event*) { rec("began", t); return true; };
    listener->onTouchMoved = [&](Touch* t, Event*) { rec("moved", t); };
    listener->onTouchEnded = [&](Touch* t, Event*) { rec("ended", t); };
    listener->onTouchCancelled = [&](Touch* t, Event*) { rec("cancelled", t); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

    // Two fingers with host ids 70 and 71 get slots 0 and 1; a third after the first lifts reuses 0.
    const intptr_t ids[2] = {70, 71};
    // On the 600 px high window, y = 100 becomes 500 and y = 500 becomes 100.
    const float xs[2] = {100, 200}, ys[2] = {100, 500};  // window pixels, top-left origin
    view->handleTouchesBegin(2, ids, xs, ys);
    const float mx[1] = {110}, my[1] = {90};
    // A count of 1 makes the view read just the first id, so only finger 70 moves.
    view->handleTouchesMove(1, ids, mx, my);
    // Lifting finger 70 frees slot 0, which the next new finger takes while 71 keeps slot 1.
    view->handleTouchesEnd(1, ids, mx, my);
    const intptr_t third[1] = {72};
    view->handleTouchesBegin(1, third, xs, ys);

    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].phase, "began");
    EXPECT_EQ(records[0].id, 0);
    EXPECT_EQ(records[0].location, Vec2(100, 500));
    EXPECT_EQ(records[1].id, 1);
    EXPECT_EQ(records[1].location, Vec2(200, 100));
    EXPECT_EQ(records[2].phase, "moved");
    EXPECT_EQ(records[2].location, Vec2(110, 510));
    EXPECT_EQ(records[2].previous, Vec2(100, 500));
    // The start stays where the touch began, while the previous location follows each move.
    EXPECT_EQ(records[2].start, Vec2(100, 500));
    EXPECT_EQ(records[3].phase, "ended");
    EXPECT_EQ(records[4].phase, "began");
    EXPECT_EQ(records[4].id, 0);

    // Unknown ids and repeated begins are ignored; cancelAllTouches cancels both fingers still down.
    records.clear();
    const intptr_t unknown[1] = {99};
    view->handleTouchesMove(1, unknown, mx, my);
    // Id 72 is already down, so a second begin must not open another slot.
    view->handleTouchesBegin(1, third, xs, ys);
    EXPECT_TRUE(records.empty());
    view->cancelAllTouches();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].phase, "cancelled");
    EXPECT_EQ(records[1].phase, "cancelled");
    EXPECT_EQ(records[0].location, Vec2(100, 500));  // reported where it was
    records.clear();
    // The first call has emptied the slots, so nothing is left to cancel.
    view->cancelAllTouches();
    EXPECT_TRUE(records.empty());
}

TEST_F(DirectorTest, BackKeyAndEscapeAreTheSameKey) {
    Scene* scene = runScene();
    std::vector<std::pair<EventKeyboard::KeyCode, bool>> keys;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](EventKeyboard::KeyCode k, Event*) { keys.emplace_back(k, true); };
    listener->onKeyReleased = [&](EventKeyboard::KeyCode k, Event*) { keys.emplace_back(k, false); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    // One call sends both the press and the release.
    view->handleBackKey();
    // Escape reaches listeners as KEY_BACK, so they need to handle only that code.
    view->handleKey(EventKeyboard::KeyCode::KEY_ESCAPE, false);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], std::make_pair(EventKeyboard::KeyCode::KEY_BACK, true));
    EXPECT_EQ(keys[1], std::make_pair(EventKeyboard::KeyCode::KEY_BACK, false));
    EXPECT_EQ(keys[2].first, EventKeyboard::KeyCode::KEY_BACK);
}

TEST_F(DirectorTest, ListenerMayCancelAllTouchesWhileAMoveIsDispatched) {
    Scene* scene = runScene();
    std::vector<std::string> log;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&](Touch* t, Event*) {
        log.push_back("moved" + std::to_string(t->getID()));
        // Calls back into the view while it is still working through the two-finger move, so the
        // set of active touches changes under that loop.
        view->cancelAllTouches();  // e.g. a popup opening under the finger
    };
    listener->onTouchCancelled = [&](Touch* t, Event*) { log.push_back("cancelled" + std::to_string(t->getID())); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    const intptr_t ids[2] = {5, 6};
    const float xs[2] = {10, 20}, ys[2] = {10, 20};
    view->handleTouchesBegin(2, ids, xs, ys);
    // Finger 5 in slot 0 is moved first, and its handler cancels both slots. The view must
    // therefore check that a finger is still down just before dispatching its move.
    view->handleTouchesMove(2, ids, xs, ys);
    // The second finger was cancelled before its move came up, so it gets no move.
    EXPECT_EQ(log, (std::vector<std::string>{"moved0", "cancelled0", "cancelled1"}));
    view->handleTouchesEnd(2, ids, xs, ys);  // both are gone: ignored
    EXPECT_EQ(log.size(), 3u);
}
