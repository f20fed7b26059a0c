// Node positions, boxes and rotations across spaces, lines, re-parenting and random floats, on
// plain nodes of a scene.
#include "app/layout/NodeGeometry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/layout/RandomFloat.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "tests/engine/core/EngineTestSupport.h"

using namespace engine;

namespace {

class NodeGeometryTest : public engine_test::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = runScene();
    }
    // The settings go on before addChild, so the node joins the tree complete. The returned
    // pointer is not owned by the caller: the parent keeps the node alive. Rotation, scale and
    // size default to neutral values, so a test names only what it is about.
    Node* makeNode(Node* parent, Vec2 position, float rotation = 0, float scale = 1, Size size = {}) {
        Node* node = Node::create();
        node->setPosition(position);
        node->setRotation(rotation);
        node->setScale(scale);
        node->setContentSize(size);
        parent->addChild(node);
        return node;
    }
    Scene* scene = nullptr;
};

// Each axis is checked on its own, so a failure tells which one is off. The tolerance takes up the
// rounding left by sines and cosines.
void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// An angle difference folded into (-180, 180].
float angleDifference(float a, float b) {
    // fmod keeps the sign of a - b and gives a value strictly between -360 and 360, so one
    // correction by a full turn is enough. For 179 and -179 the remainder is 358, which becomes
    // -2; exactly -180 becomes 180.
    float d = std::fmod(a - b, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

TEST_F(NodeGeometryTest, WorldPositionAndRotationGoThroughEveryParent) {
    // The parent's scale of 2 stretches the child's offset before the turn: (10, 0) becomes (20,
    // 0), then (0, -20), and added to (100, 50) that is (100, 30).
    Node* parent = makeNode(scene, {100, 50}, 90, 2);
    Node* child = makeNode(parent, {10, 0}, 30);
    expectNear(getNodeWorldPosition(child), {100, 30});   // (20, 0) turned 90° clockwise
    // Angles add up along the chain, 90 + 30; the uniform scale does not change them.
    EXPECT_NEAR(getRotationWorld(child), 120, 1e-3);
    expectNear(getNodeWorldPosition(parent), {100, 50});
    EXPECT_NEAR(getRotationWorld(parent), 90, 1e-3);
}

TEST_F(NodeGeometryTest, SetRotationWorldTurnsTheNodeToTheWorldAngle) {
    for (float parentRotation : {0.0f, 90.0f, -45.0f, 170.0f}) {
        for (float target : {0.0f, 45.0f, -120.0f, 179.0f}) {
            Node* parent = makeNode(scene, {300, 200}, parentRotation, 1.5f);
            // The child starts at 12°, a local angle that none of the sixteen combinations needs,
            // so a call that left the rotation alone would fail every time.
            Node* child = makeNode(parent, {5, 5}, 12);
            // For parent 170 and target -120 the local angle is -290, the same direction as 70.
            // Either is right, so the result is compared through angleDifference and not as a
            // plain number.
            setRotationWorld(child, target);
            // The probe is one point long at world coordinates of some hundreds: float precision
            // leaves a few thousandths of a degree.
            EXPECT_NEAR(angleDifference(getRotationWorld(child), target), 0, 1e-2) << parentRotation << " " << target;
        }
    }
}

TEST_F(NodeGeometryTest, BoxesAndDistancesAreComparedInTheParentSpace) {
    Node* parent = makeNode(scene, {100, 100});
    Node* box = makeNode(parent, {200, 200}, 0, 1, {100, 50});
    box->setAnchorPoint(Vec2::ANCHOR_MIDDLE);   // box spans (150..250, 175..225) in parent space
    // The point is given in world coordinates: less the parent's (100, 100) it is (240, 210),
    // inside the box. The next one becomes (260, 210), past the right edge at 250.
    EXPECT_TRUE(isNodeBBContainPoint(box, {340, 310}));
    EXPECT_FALSE(isNodeBBContainPoint(box, {360, 310}));

    Node* elsewhere = makeNode(scene, {0, 0}, 0, 1);
    // This parent sits at the origin, so the world position is (320, 300), or (220, 200) in the
    // box's parent space. The other node comes out at (220, 240), above the top edge at 225.
    Node* inside = makeNode(elsewhere, {320, 300});
    Node* outside = makeNode(elsewhere, {320, 340});
    EXPECT_TRUE(isNodeContainAnotherNode(box, inside));
    EXPECT_FALSE(isNodeContainAnotherNode(box, outside));
    EXPECT_FLOAT_EQ(distanceBetweenNodes(box, inside), 20);   // (220, 200) seen from (200, 200)

    // The box's lower left corner (150, 175) moves by the parent's (100, 100). Seen from the node
    // at world (320, 300), the same corner is (250 - 320, 275 - 300).
    const Rect inScene = getBoundingBoxInNode(box, scene);
    expectNear(inScene.origin, {250, 275});
    EXPECT_EQ(inScene.size, (Size{100, 50}));
    const Rect inOther = getBoundingBoxInNode(box, inside);
    expectNear(inOther.origin, {-70, -25});

    // The fractions are taken of the scaled bounding box, 200 × 100, and not of the content size.
    // Without a second fraction the first one serves for both axes.
    box->setScale(2);
    EXPECT_EQ(getNodeBBPercentPosition(box, 0.5f, 0.25f), (Vec2{100, 25}));
    EXPECT_EQ(getNodeBBPercentPosition(box, 0.5f), (Vec2{100, 50}));
}

TEST_F(NodeGeometryTest, ChangeParrentKeepsTheNodeWhereItIsOnScreen) {
    // kKeepZOrder must carry over the 5 given to addChild below; any other value, negative ones
    // included, replaces it.
    const struct { int zOrder; int expectedZ; } cases[] = {{kKeepZOrder, 5}, {3, 3}, {-2, -2}};
    for (const auto& c : cases) {
        // The two parents differ in position, rotation and scale, so copying the local values over
        // would move the node. Its world angle is 30 + 90 = 120, which under a parent at -45 needs
        // a local rotation of 165.
        Node* from = makeNode(scene, {100, 50}, 90, 2);
        Node* to = makeNode(scene, {300, 300}, -45, 0.5f);
        Node* node = Node::create();
        node->setPosition(10, 0);
        node->setRotation(30);
        from->addChild(node, 5);
        // An endless action shows whether the move stops what runs on the node. No frame is
        // stepped in this test, so the spin itself does not disturb the angles compared.
        node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
        // Both world values depend on the old parent, so they have to be read before the move.
        const Vec2 world = getNodeWorldPosition(node);
        const float worldRotation = getRotationWorld(node);

        changeParrent(node, to, c.zOrder);   // only `from` owned the node until now

        EXPECT_EQ(node->getParent(), to);
        EXPECT_EQ(from->getChildrenCount(), 0u);
        EXPECT_EQ(node->getLocalZOrder(), c.expectedZ);
        expectNear(getNodeWorldPosition(node), world);
        EXPECT_NEAR(angleDifference(getRotationWorld(node), worldRotation), 0, 1e-3);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);   // its actions go on
    }
}

TEST_F(NodeGeometryTest, CascadeFlagsReachEveryDescendant) {
    Node* root = makeNode(scene, {});
    Node* child = makeNode(root, {});
    Node* grandchild = makeNode(child, {});
    // The two flags get opposite values, so mixing them up would show. The second call swaps them,
    // which proves that flags are cleared as well as set, down to the grandchild.
    setOpacityAndColorCascadeEnabled(root, true, false);
    for (Node* n : {root, child, grandchild}) {
        EXPECT_TRUE(n->isCascadeOpacityEnabled());
        EXPECT_FALSE(n->isCascadeColorEnabled());
    }
    setOpacityAndColorCascadeEnabled(root, false, true);
    EXPECT_FALSE(grandchild->isCascadeOpacityEnabled());
    EXPECT_TRUE(grandchild->isCascadeColorEnabled());
}

TEST(Lines, ParallelTestAndCrossingPoint) {
    // Only the first two coefficients decide: 1 × 4 - 2 × 2 = 0 here, while the next pair gives 1
    // × 3 - 2 × 1 = 1. The third merely shifts a line.
    EXPECT_TRUE(areParallel({1, 2, 3}, {2, 4, 0}));
    EXPECT_FALSE(areParallel({1, 2, 3}, {1, 3, 0}));
    // A line {a, b, c} stands for ax + by + c = 0. Each pair here really crosses; parallel lines
    // have no single crossing point to expect.
    const struct { Line l1, l2; Vec2 point; } cases[] = {
        {{1, 1, -2}, {1, -1, 0}, {1, 1}},     // x + y = 2 and x = y
        {{1, 0, -3}, {0, 1, 4}, {3, -4}},     // x = 3 and y = -4
        {{2, -1, 1}, {1, 1, -4}, {1, 3}},     // y = 2x + 1 and x + y = 4
    };
    for (const auto& c : cases) {
        const Vec2 p = intersect(c.l1, c.l2);
        EXPECT_FLOAT_EQ(p.x, c.point.x);
        EXPECT_FLOAT_EQ(p.y, c.point.y);
    }
}

TEST(RandomFloat, StaysInTheHalfOpenRangeWhicheverWayRoundTheLimits) {
    srand48(12345);
    // Both start beyond the opposite limit, so the first draw replaces them.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 20000; ++i) {
        const float v = getRandomFloat(5, 1);
        ASSERT_GE(v, 1.0f);
        // Narrowing to float can round a value just below 5 up to 5 itself, which the strict
        // comparison would catch.
        ASSERT_LT(v, 5.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // About 50 of the 20000 draws should fall in the lowest hundredth, 0.01 out of a width of 4,
    // and as many in the highest.
    EXPECT_LT(lowest, 1.01f);    // the whole range is used
    EXPECT_GT(highest, 4.99f);
    EXPECT_EQ(getRandomFloat(2, 2), 2.0f);

    srand48(7);
    const float first = getRandomFloat(1, 5);
    srand48(7);
    EXPECT_EQ(getRandomFloat(5, 1), first);   // the order of the limits does not matter
}

TEST(RandomFloat, WholeNumbersUseAllThirtyTwoBitsAndRepeatAfterTheSameSeed) {
    srand48(99);
    uint32_t seenSet = 0, seenClear = 0;
    int lowTwoBits[4] = {0, 0, 0, 0};
    std::vector<uint32_t> first;
    for (int i = 0; i < 4000; ++i) {
        const uint32_t v = getRandomUInt32();
        // OR-ing the values collects each bit that was ever 1, and OR-ing their complements each
        // bit that was ever 0. A source of only 31 random bits would leave the top bit of seenSet
        // clear.
        seenSet |= v;
        seenClear |= ~v;
        ++lowTwoBits[v & 3u];
        first.push_back(v);
    }
    EXPECT_EQ(seenSet, 0xFFFFFFFFu);     // every bit is sometimes 1
    EXPECT_EQ(seenClear, 0xFFFFFFFFu);   // and sometimes 0
    for (int count : lowTwoBits) EXPECT_GT(count, 800);   // about 1000 each: u & 3 is even
    srand48(99);
    // The whole sequence must repeat, not just its first number; ASSERT stops at the first
    // mismatch.
    for (uint32_t v : first) ASSERT_EQ(getRandomUInt32(), v);
}
