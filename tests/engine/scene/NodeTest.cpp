/*
 * Checks the scene graph's node on the CPU side: transforms, child order, lifecycle, scheduling,
 * and cascading colour and opacity. Transform cases are a table of hand-computed boxes and points
 * run through one parameterised test; the other tests build small trees under a director fixture.
 * Probe nodes write each callback into a shared log, so a test can compare the exact order of
 * calls, and they also keep what the last draw received. Nodes are held by their parent or by the
 * autorelease pool, so a test that steps frames with a node out of the tree has to hold its own
 * reference.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/engine/core/EngineTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using engine_test::DirectorTest;
using engine_test::unusedRenderer;

namespace {

// Loose enough for the float rounding of sines and tangents at coordinates of a few hundred units.
constexpr float kTol = 1e-3f;

void expectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kTol) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kTol) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, kTol) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, kTol) << what;
}

void expectPoint(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTol) << what;
    EXPECT_NEAR(actual.y, expected.y, kTol) << what;
}

// A node with a name that logs its lifecycle and draws, and counts its deaths.
class Probe : public Node {
public:
    // The new reference goes to the autorelease pool, so the returned pointer stays valid until
    // the pool is drained unless a parent or a RefPtr retains the probe. Without a log the probe
    // is silent; without a counter its death goes unrecorded.
    static Probe* create(const std::string& name, std::vector<std::string>* log, int* deaths = nullptr) {
        auto* p = new Probe();
        p->setName(name);
        p->_log = log;
        p->_deaths = deaths;
        p->autorelease();
        return p;
    }
    ~Probe() override {
        if (_deaths) ++*_deaths;
    }
    // The note and the look at the parent come before the base call, because that call passes the
    // event on to the children: a parent's line therefore precedes its children's.
    void onEnter() override {
        note("enter");
        if (getParent()) parentRunningOnEnter = getParent()->isRunning();
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override { note("enterDone"); Node::onEnterTransitionDidFinish(); }
    void onExitTransitionDidStart() override { note("exitStart"); Node::onExitTransitionDidStart(); }
    // The note comes before the base call, so a parent logs its exit ahead of its children
    // although it is still running while they leave. The parent's state is read after the base
    // call, when this node has finished its own exit.
    void onExit() override {
        note("exit");
        Node::onExit();
        if (getParent()) parentRunningAfterExit = getParent()->isRunning();
    }
    void cleanup() override { note("cleanup"); Node::cleanup(); }
    // Leaves the renderer alone, which is why the tests can call visit with unusedRenderer().
    void draw(Renderer&, const AffineTransform& nodeToWorld, uint32_t flags) override {
        note("draw");
        drawnTransform = nodeToWorld;
        lastFlags = flags;
    }
    // Counts the calls through which a node learns that its displayed colour or opacity has to be
    // applied.
    void updateColor() override { ++colorUpdates; }

    bool parentRunningOnEnter = false;
    bool parentRunningAfterExit = false;
    AffineTransform drawnTransform;
    uint32_t lastFlags = 0;
    int colorUpdates = 0;

private:
    void note(const char* what) {
        if (_log) _log->push_back(getName() + "." + what);
    }
    // Neither pointer is owned: the log and the counter must outlive the probe, whose destructor
    // still writes to the counter.
    std::vector<std::string>* _log = nullptr;
    int* _deaths = nullptr;
};

using Log = std::vector<std::string>;

// The log outlives the director's teardown, which still reports to nodes left in the scene.
class NodeTest : public DirectorTest {
protected:
    Log log;
};

// --- transforms --------------------------------------------------------------------------------

struct TransformCase {
    const char* name;
    Size content;
    Vec2 anchor;
    Vec2 position;
    // The defaults from here to ignoreAnchor amount to no change, so a case sets just the fields
    // it is about.
    float scaleX = 1, scaleY = 1;
    float rotationX = 0, rotationY = 0;
    float skewX = 0, skewY = 0;
    bool ignoreAnchor = false;
    // The axis-aligned box around the transformed content, in the parent's space.
    Rect expectedBox;
    // A point in the node's own space and where it must land in the parent's. It tells apart
    // transforms that share a box, such as a flipped and an unflipped node.
    Vec2 probeLocal;
    Vec2 probeParent;
};

// Works on lone nodes without a director, so no frame drains the autorelease pool; TearDown does
// it after each case.
class NodeTransform : public ::testing::TestWithParam<TransformCase> {
protected:
    void TearDown() override { AutoreleasePool::current().clear(); }
};

// Fills in what each case needs; scale, rotation, skew and the anchor flag are set on the result
// afterwards.
TransformCase make(const char* name, Size content, Vec2 anchor, Vec2 position, Rect box, Vec2 local, Vec2 parent) {
    TransformCase c;
    c.name = name;
    c.content = content;
    c.anchor = anchor;
    c.position = position;
    c.expectedBox = box;
    c.probeLocal = local;
    c.probeParent = parent;
    return c;
}

std::vector<TransformCase> transformCases() {
    const float r = 7.0710678f;  // 10·cos 45°
    std::vector<TransformCase> cases;
    cases.push_back(make("plain", {100, 50}, {0, 0}, {10, 20}, {10, 20, 100, 50}, {100, 50}, {110, 70}));
    // The anchor lies (50,25) into the content and lands on the position, so the origin is at (200
    // − 50, 100 − 25) = (150,75).
    cases.push_back(make("anchor_middle", {100, 50}, {0.5f, 0.5f}, {200, 100}, {150, 75, 100, 50}, {0, 0}, {150, 75}));
    // The far corner is (50,25) from the anchor, ×2 = (100,50), + position = (300,150).
    auto scaled = make("scaled", {100, 50}, {0.5f, 0.5f}, {200, 100}, {100, 50, 200, 100}, {100, 50}, {300, 150});
    scaled.scaleX = scaled.scaleY = 2;
    cases.push_back(scaled);
    // (0,0) − anchor = (−50,−25), ×2 = (−100,−50), turned 90° clockwise = (−50,100), + position.
    auto turned = make("rotated_90_scaled", {100, 50}, {0.5f, 0.5f}, {200, 100}, {150, 0, 100, 200}, {0, 0}, {150, 200});
    turned.scaleX = turned.scaleY = 2;
    // Equal angles on both axes make a plain rotation; the last two cases set one of them alone.
    // The 200 × 100 box becomes 100 × 200 around the same centre (200,100).
    turned.rotationX = turned.rotationY = 90;
    cases.push_back(turned);
    // Positive angles turn clockwise with y pointing up, so (10,0) goes below the x axis. The
    // corner (10,10) lands on (2r,0), which gives the box its width.
    auto diag = make("rotated_45", {10, 10}, {0, 0}, {0, 0}, {0, -r, 2 * r, 2 * r}, {10, 0}, {r, -r});
    diag.rotationX = diag.rotationY = 45;
    cases.push_back(diag);
    // Skew X shifts x by y · tan 45°: the top edge moves right by 10 and the box widens to 20.
    auto skewX = make("skew_x_45", {10, 10}, {0, 0}, {0, 0}, {0, 0, 20, 10}, {0, 10}, {10, 10});
    skewX.skewX = 45;
    cases.push_back(skewX);
    // Here y grows by x · tan 45°, so a positive skew Y raises the right edge.
    auto skewY = make("skew_y_45", {10, 10}, {0, 0}, {0, 0}, {0, 0, 10, 20}, {10, 0}, {10, 10});
    skewY.skewY = 45;
    cases.push_back(skewY);
    // Skew after scale keeps the visible angle: (0,10) → (0,20) → (20,20).
    auto skewScaled = make("skew_x_after_scale_y", {10, 10}, {0, 0}, {0, 0}, {0, 0, 30, 20}, {0, 10}, {20, 20});
    skewScaled.skewX = 45;
    skewScaled.scaleY = 2;
    cases.push_back(skewScaled);
    // Skew, then the turn: (0,10) → (10,10) → (10,−10).
    auto skewTurn = make("skew_x_then_rotate_90", {10, 10}, {0, 0}, {0, 0}, {0, -20, 10, 20}, {0, 10}, {10, -10});
    skewTurn.skewX = 45;
    skewTurn.rotationX = skewTurn.rotationY = 90;
    cases.push_back(skewTurn);
    auto ignore = make("ignore_anchor", {100, 50}, {0.5f, 0.5f}, {10, 20}, {10, 20, 100, 50}, {0, 0}, {10, 20});
    ignore.ignoreAnchor = true;
    cases.push_back(ignore);
    // Ignoring the anchor moves the origin to the position, but scale still pivots on the anchor.
    auto ignoreScaled = make("ignore_anchor_scaled", {100, 50}, {0.5f, 0.5f}, {10, 20}, {-40, -5, 200, 100}, {0, 0}, {-40, -5});
    // The pivot is (10,20) + (50,25) = (60,45); the origin lies (−50,−25) from it, ×2 =
    // (−100,−50), which ends at (−40,−5).
    ignoreScaled.ignoreAnchor = true;
    ignoreScaled.scaleX = ignoreScaled.scaleY = 2;
    cases.push_back(ignoreScaled);
    // The origin's offset (−50,−25) becomes (50,−25), so it lands on the right-hand side at
    // (250,75). The box is unchanged and its width stays positive.
    auto flipped = make("flipped_x", {100, 50}, {0.5f, 0.5f}, {200, 100}, {150, 75, 100, 50}, {0, 0}, {250, 75});
    flipped.scaleX = -1;
    cases.push_back(flipped);
    // rotationSkewX turns only the local y axis: (0,10) lands on the x axis.
    auto rotSkew = make("rotation_skew_x_only", {10, 10}, {0, 0}, {0, 0}, {0, 0, 20, 0}, {0, 10}, {10, 0});
    rotSkew.rotationX = 90;
    cases.push_back(rotSkew);
    // The counterpart: the local x axis turns down onto the y axis while y stays put. Both of
    // these cases flatten the content to a line.
    auto rotSkewY = make("rotation_skew_y_only", {10, 10}, {0, 0}, {0, 0}, {0, -10, 0, 20}, {10, 0}, {0, -10});
    rotSkewY.rotationY = 90;
    cases.push_back(rotSkewY);
    return cases;
}

}  // namespace

TEST_P(NodeTransform, BoundingBoxAndPointMapping) {
    const TransformCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize(c.content);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotationSkewX(c.rotationX);
    node->setRotationSkewY(c.rotationY);
    node->setSkewX(c.skewX);
    node->setSkewY(c.skewY);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);

    expectRect(node->getBoundingBox(), c.expectedBox, c.name);
    expectPoint(node->getNodeToParentTransform().apply(c.probeLocal), c.probeParent, c.name);
    // Without a parent, world space is parent space.
    expectPoint(node->convertToWorldSpace(c.probeLocal), c.probeParent, c.name);
    // A box without area means that the transform has collapsed an axis and has no inverse, so the
    // way back is tested for the other cases alone.
    if (c.expectedBox.size.width > 0 && c.expectedBox.size.height > 0)
        expectPoint(node->convertToNodeSpace(c.probeParent), c.probeLocal, c.name);
}

// Case names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NodeTransform, ::testing::ValuesIn(transformCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, NestedTransformsComposeAndInvert) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    parent->setRotation(90);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    parent->addChild(child);

    // Child's anchor point sits at (10,0) in the parent: ×2 → (20,0), 90° clockwise → (0,−20), + (100,100).
    expectPoint(child->convertToWorldSpaceAR(Vec2::ZERO), {100, 80}, "anchor to world");
    expectPoint(child->convertToNodeSpaceAR({100, 80}), Vec2::ZERO, "world to anchor");
    // The middle anchor of a 20 × 10 node is (10,5) in its own space, whose origin is the
    // bottom-left corner.
    expectPoint(child->convertToWorldSpace({10, 5}), {100, 80}, "anchor point in node space");
    // The second point lies outside the content: the mapping does not clip to the node's size.
    for (Vec2 p : {Vec2{0, 0}, Vec2{3.5f, -7}, Vec2{20, 10}})
        expectPoint(child->convertToNodeSpace(child->convertToWorldSpace(p)), p, "round trip");

    auto touch = makeRef<Touch>();
    touch->setTouchInfo(0, {100, 80});
    // The touch is at the world position of the anchor point, so it gives that same local point.
    expectPoint(child->convertTouchToNodeSpace(touch), {10, 5}, "touch");

    // Cached transforms follow later changes of the node and of its ancestors.
    parent->setRotation(0);
    // Without the turn: (10,0) × 2 = (20,0), + (100,100). The earlier conversions have already
    // filled the caches, so a stale parent rotation would show here.
    expectPoint(child->convertToWorldSpaceAR(Vec2::ZERO), {120, 100}, "after parent turned back");
    child->setPositionX(20);
    expectPoint(child->convertToWorldSpaceAR(Vec2::ZERO), {140, 100}, "after child moved");
    // The child's position in its parent is its anchor point, (10,5) locally; the inverse has to
    // be renewed along with the forward transform.
    expectPoint(child->getParentToNodeTransform().apply({20, 0}), {10, 5}, "inverse after move");
}

TEST_F(NodeTest, VisitComputesWorldTransformsAndSkipsInvisibleSubtrees) {
    Probe* root = Probe::create("root", &log);
    Probe* child = Probe::create("child", &log);
    Probe* grandchild = Probe::create("grandchild", &log);
    root->addChild(child);
    child->addChild(grandchild);
    child->setPosition(10, 0);
    grandchild->setPosition(0, 5);

    root->visit(unusedRenderer(), AffineTransform::identity(), 0);
    EXPECT_EQ(log, (Log{"root.draw", "child.draw", "grandchild.draw"}));
    // The offsets add up along the branch: (0,5) + (10,0) = (10,5).
    expectPoint(grandchild->drawnTransform.apply(Vec2::ZERO), {10, 5}, "first visit");

    // A moved ancestor reaches the cached grandchild transform; a different parent transform too.
    root->setPosition(100, 0);
    root->visit(unusedRenderer(), AffineTransform::identity(), 0);
    expectPoint(grandchild->drawnTransform.apply(Vec2::ZERO), {110, 5}, "after ancestor moved");
    root->visit(unusedRenderer(), AffineTransform::translation(0, 1000), 0);
    expectPoint(grandchild->drawnTransform.apply(Vec2::ZERO), {110, 1005}, "other parent transform");
    // Nothing changed: children are told their transform is clean.
    root->visit(unusedRenderer(), AffineTransform::translation(0, 1000), 0);
    // The previous visit passed the same parent transform and no node has moved since, so the
    // dirty bit must not reach the grandchild.
    EXPECT_EQ(grandchild->lastFlags & Node::FLAGS_TRANSFORM_DIRTY, 0u);

    log.clear();
    child->setVisible(false);
    // The parent transform goes back to identity while the child is hidden, so the hidden subtree
    // misses that change.
    root->visit(unusedRenderer(), AffineTransform::identity(), 0);
    EXPECT_EQ(log, (Log{"root.draw"}));
    child->setVisible(true);
    root->visit(unusedRenderer(), AffineTransform::identity(), 0);
    // Root has seen no change since the last visit, yet the hidden nodes still hold the transform
    // with the 1000 offset. They must catch up on reappearing, or this would give (110,1005).
    expectPoint(grandchild->drawnTransform.apply(Vec2::ZERO), {110, 5}, "visible again");
}

// --- children ----------------------------------------------------------------------------------

TEST_F(NodeTest, ChildrenSortByZOrderThenArrival) {
    Probe* parent = Probe::create("parent", &log);
    Probe* a = Probe::create("a", &log);
    Probe* b = Probe::create("b", &log);
    Probe* c = Probe::create("c", &log);
    Probe* d = Probe::create("d", &log);
    parent->addChild(a, 3);
    parent->addChild(b, -1);
    parent->addChild(c, 3);
    parent->addChild(d);  // z 0
    // Reads the order through getChildren(), so pending sorting has to be done by the time that
    // returns.
    auto names = [&] {
        std::vector<std::string> n;
        for (Node* child : parent->getChildren()) n.push_back(child->getName());
        return n;
    };
    // a and c share z 3 and keep the order in which they were added.
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "d", "a", "c"}));

    // Drawing: negative z behind the parent, the rest in front, in child order.
    parent->visit(unusedRenderer(), AffineTransform::identity(), 0);
    EXPECT_EQ(log, (Log{"b.draw", "parent.draw", "d.draw", "a.draw", "c.draw"}));

    // Giving a node a z-order again makes it the newest among its equals: bring-to-front.
    a->setLocalZOrder(3);
    EXPECT_EQ(names(), (std::vector<std::string>{"b", "d", "c", "a"}));
    parent->reorderChild(b, 10);
    // With z 10, b moves from first to last; the order of the others is untouched.
    EXPECT_EQ(names(), (std::vector<std::string>{"d", "c", "a", "b"}));
    EXPECT_EQ(parent->getChildrenCount(), 4u);
}

TEST_F(NodeTest, TagsAndNamesFindAndRemoveChildren) {
    Node* parent = Node::create();
    Node* tagged = Node::create();
    Node* named = Node::create();
    // A node that was given no tag reports −1.
    EXPECT_EQ(tagged->getTag(), -1);
    // The arguments after the child are its z-order and its tag; the overload on the next line
    // takes a name in place of the tag.
    parent->addChild(tagged, 2, 77);
    parent->addChild(named, 1, std::string("hint"));
    EXPECT_EQ(tagged->getLocalZOrder(), 2);
    EXPECT_EQ(parent->getChildByTag(77), tagged);
    EXPECT_EQ(parent->getChildByName("hint"), named);
    EXPECT_EQ(parent->getChildByTag<Node*>(77), tagged);
    EXPECT_EQ(parent->getChildByTag(78), nullptr);
    EXPECT_EQ(named->getParent(), parent);
    parent->removeChildByTag(77);
    parent->removeChildByName("hint");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(named->getParent(), nullptr);
}

TEST_F(NodeTest, InvalidChildrenAreRefusedWithALogLine) {
    testing_support::LogCapture logs;
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* other = Node::create();
    parent->addChild(nullptr);
    // A node as its own child would be the shortest possible cycle.
    parent->addChild(parent);
    parent->addChild(child);
    other->addChild(child);  // already has a parent
    // parent has no parent of its own, so the check for that lets it through; it takes a look at
    // child's ancestors to find it.
    child->addChild(parent);  // would make a cycle
    // The refused calls must leave the tree as it was, with the first valid link intact.
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_TRUE(logs.contains("Node: addChild of a node that already has a parent ignored"));
    EXPECT_TRUE(logs.contains("Node: addChild would make a cycle"));
}

// --- lifecycle ---------------------------------------------------------------------------------

TEST_F(NodeTest, EnterBeforeChildrenExitAfterThem) {
    Scene* scene = runScene();
    Probe* parent = Probe::create("parent", &log);
    Probe* child = Probe::create("child", &log);
    parent->addChild(child);
    EXPECT_TRUE(log.empty());  // not running: nothing yet
    scene->addChild(parent);   // added to a running scene: enters at once
    // The whole subtree enters before any node hears that the transition is done: two passes, not
    // both calls node by node.
    EXPECT_EQ(log, (Log{"parent.enter", "child.enter", "parent.enterDone", "child.enterDone"}));
    EXPECT_TRUE(child->parentRunningOnEnter);
    EXPECT_TRUE(child->isRunning());

    log.clear();
    Probe* late = Probe::create("late", &log);
    parent->addChild(late);
    // A late child catches up on both events by itself; the nodes already running are not told
    // again.
    EXPECT_EQ(log, (Log{"late.enter", "late.enterDone"}));

    log.clear();
    parent->removeFromParent();
    // Leaving takes three passes over the subtree, so by the time the first cleanup runs every
    // node in it has exited.
    EXPECT_EQ(log, (Log{"parent.exitStart", "child.exitStart", "late.exitStart", "parent.exit", "child.exit",
                        "late.exit", "parent.cleanup", "child.cleanup", "late.cleanup"}));
    EXPECT_TRUE(child->parentRunningAfterExit);  // children leave while the parent still runs
    EXPECT_FALSE(parent->isRunning());
    EXPECT_FALSE(child->isRunning());
}

TEST_F(NodeTest, RemoveAllChildrenExitsEveryChild) {
    Scene* scene = runScene();
    Probe* parent = Probe::create("parent", &log);
    scene->addChild(parent);
    parent->addChild(Probe::create("a", &log));
    parent->addChild(Probe::create("b", &log));
    log.clear();
    parent->removeAllChildren();
    // Each child goes through all three steps before the next one starts, unlike the passes over a
    // single removed subtree above.
    EXPECT_EQ(log, (Log{"a.exitStart", "a.exit", "a.cleanup", "b.exitStart", "b.exit", "b.cleanup"}));
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ActionsAndCallbacksRunOnlyWhileTheNodeRuns) {
    Scene* scene = runScene();
    // Holds the node across the frames it spends outside the scene, when no parent keeps it alive.
    RefPtr<Node> node = Node::create();
    int ticks = 0;
    node->runAction(MoveBy::create(1.0f, Vec2{100, 0}));
    node->schedule([&](float) { ++ticks; }, "tick");
    step(1, 0.25f);
    EXPECT_EQ(node->getPositionX(), 0.0f);  // not in a running tree yet
    EXPECT_EQ(ticks, 0);

    scene->addChild(node);
    step(1, 0.25f);
    // A quarter of the one-second move: 0.25 × 100 = 25. The step taken before the node was added
    // did not count.
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.0f);
    EXPECT_EQ(ticks, 1);

    node->pause();
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.0f);
    node->resume();
    step(1, 0.25f);
    // The action goes on from where it stopped; the paused frame is not made up for.
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);

    // Removed without cleanup: paused while out of the tree, resumed when added again.
    node->removeFromParentAndCleanup(false);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    scene->addChild(node);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75.0f);
    // Ticks came in the three frames that moved the node to 25, 50 and 75; the frames before
    // adding, paused and out of the tree gave none.
    EXPECT_EQ(ticks, 3);

    // With cleanup: actions and callbacks are gone for good.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    scene->addChild(node);
    // Enough time to finish the move at 100 if the action had survived.
    step(2, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75.0f);
    EXPECT_EQ(ticks, 3);
}

TEST_F(NodeTest, ScheduleUpdateCallsTheVirtualUpdate) {
    // Has no create of its own, so the test hands the new reference to the autorelease pool
    // itself; the scene then keeps the node alive through the steps.
    struct Ticker : Node {
        void update(float dt) override { total += dt; }
        float total = 0;
    };
    Scene* scene = runScene();
    auto* ticker = new Ticker();
    ticker->autorelease();
    scene->addChild(ticker);
    ticker->scheduleUpdate();
    step(4, 0.25f);
    // Four frames of 0.25 s sum to 1.0, so update ran once a frame with that frame's time.
    EXPECT_FLOAT_EQ(ticker->total, 1.0f);
    ticker->unscheduleUpdate();
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(ticker->total, 1.0f);
}

TEST_F(NodeTest, NodeRemovedDuringItsOwnCallbacksSurvivesTheCallback) {
    Scene* scene = runScene();
    int deaths = 0;
    Probe* viaSchedule = Probe::create("s", nullptr, &deaths);
    Probe* viaAction = Probe::create("a", nullptr, &deaths);
    Probe* viaUpdateOnce = Probe::create("o", nullptr, &deaths);
    scene->addChild(viaSchedule);
    scene->addChild(viaAction);
    scene->addChild(viaUpdateOnce);
    // The lambda captures a plain pointer, so it adds no reference: once the parent lets go,
    // whoever runs the callback has to keep the node alive until it returns.
    viaSchedule->schedule([viaSchedule](float) {
        viaSchedule->removeFromParent();
        viaSchedule->setPosition(1, 1);  // still alive here
    }, "bye");
    // One 0.25 s step passes the 0.1 s move and reaches RemoveSelf with another move still queued,
    // so the sequence is cut off in the middle of running.
    viaAction->runAction(Sequence::create(MoveBy::create(0.1f, Vec2{1, 0}), RemoveSelf::create(),
                                          MoveBy::create(1.0f, Vec2{1, 0})));
    viaUpdateOnce->scheduleOnce([viaUpdateOnce](float) {
        viaUpdateOnce->getParent()->removeChild(viaUpdateOnce);
        // Also drops the callback that is running at this moment, so its entry disappears while in
        // use.
        viaUpdateOnce->unscheduleAllCallbacks();
    }, 0.0f, "bye");
    step(1, 0.25f);
    step(1, 0.25f);  // the autorelease pool of the first frame held nothing of theirs
    // A lower count would mean that a scheduler entry or an action still holds its node after the
    // removal.
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// --- colour and opacity ------------------------------------------------------------------------

TEST_F(NodeTest, OpacityAndColourCascadeToChildrenWhenEnabled) {
    Probe* parent = Probe::create("parent", nullptr);
    Probe* child = Probe::create("child", nullptr);
    Probe* grandchild = Probe::create("grandchild", nullptr);
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(200);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);  // cascade off

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);  // 200 × 128 / 255
    EXPECT_EQ(child->getOpacity(), 200);
    // Cascading is switched on per node and governs what that node passes to its own children, so
    // the chain ends at the child here.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    // The child passes on its displayed 100, not its own 200: 255 × 100 / 255 = 100.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 100);
    parent->setOpacity(0);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 0);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    // The child still cascades, so the grandchild follows it back up to 200.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 200);

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 128, 0});
    child->setColor({100, 255, 255});
    // Multiplied per channel: 100 × 255 / 255 = 100, 255 × 128 / 255 = 128, and 0 wipes out blue.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(100, 128, 0));
    EXPECT_EQ(parent->getDisplayedColor(), Color3B(255, 128, 0));

    // A child added to a cascading parent takes its displayed values at once; removed, it drops them.
    Probe* late = Probe::create("late", nullptr);
    late->setColor({200, 200, 200});
    // setColor may already have caused updates, so the check compares against a count taken just
    // before adding.
    const int updatesBefore = late->colorUpdates;
    parent->addChild(late);
    // Green is 200 × 128 / 255 = 100.4, cut to 100.
    EXPECT_EQ(late->getDisplayedColor(), Color3B(200, 100, 0));
    EXPECT_GT(late->colorUpdates, updatesBefore);
    parent->removeChild(late);
    // The node's own colour was kept apart from the displayed one, so nothing is lost by the
    // cascade.
    EXPECT_EQ(late->getDisplayedColor(), Color3B(200, 200, 200));
}

// --- scenes and layers -------------------------------------------------------------------------

TEST_F(NodeTest, ScenesAndLayersCoverTheVisibleSize) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    EXPECT_EQ(scene->getContentSize(), Size(kWidth, kHeight));
    EXPECT_EQ(layer->getContentSize(), Size(kWidth, kHeight));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_FALSE(Node::create()->isIgnoreAnchorPointForPosition());
    expectRect(layer->getBoundingBox(), {0, 0, kWidth, kHeight}, "layer at the origin");
    layer->setScale(0.5f);  // scales about its centre
    // The centre stays at half the visible size and each side lies a quarter of that size from it,
    // so the box starts at a quarter.
    expectRect(layer->getBoundingBox(), {kWidth / 4, kHeight / 4, kWidth / 2, kHeight / 2}, "half-size layer");
    scene->addChild(layer);
    // The scene has not been run: getScene() depends on the chain of parents, not on the running
    // state.
    EXPECT_EQ(layer->getScene(), scene);
}
