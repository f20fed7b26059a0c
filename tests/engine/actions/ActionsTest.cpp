/*
 * Runs the engine's actions on a node in a live scene and compares its properties with values
 * worked out by hand. A table of actions, each lasting one second, is crossed with several frame
 * lengths to check that they finish on the right frame and land exactly on their end state. The
 * tests after it look at values between the ends, at time carried over between children and
 * repeats, at instant actions, and at easing, cloning and tags. Several run a number of actions in
 * turn on one node, so what an earlier part leaves behind has to be stopped or reset before the
 * next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "tests/engine/core/EngineTestSupport.h"

using namespace engine;
using engine_test::DirectorTest;

namespace {

// Gives each test a fresh node in a running scene. Frames advance only when a test steps them, so
// elapsed time is the number of steps times dt.
class ActionTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    // Steps until the node has no actions left (at most `limit` frames); returns the frames taken.
    int runToEnd(float dt, int limit = 1000) {
        // Counts from 1 so that the value returned is the number of frames stepped, including the
        // one in which the last action ended.
        for (int i = 1; i <= limit; ++i) {
            step(1, dt);
            if (node->getNumberOfRunningActions() == 0) return i;
        }
        // No expected frame count is negative, so an action that fails to end shows up as a failed
        // comparison and not as a hang.
        return -1;
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// --- end states and timing of every action -----------------------------------------------------

struct EndCase {
    const char* name;
    // Puts the node in its start state, and is called before the action is made and run.
    std::function<void(Node*)> setup;
    // A factory and not a finished action, because the table is built when the suite is
    // registered, outside a test, and each combination with a dt needs an action of its own.
    std::function<FiniteTimeAction*()> make;
    std::function<void(Node*)> check;  // exact end state
};

// Fractions that binary floats cannot hold exactly. An end position that is merely close after
// many small steps would then differ from the one computed in the check.
const Vec2 kStart{3.3f, -7.1f};

std::vector<EndCase> endCases() {
    // Captures the point by value, since the returned function is called long after this one has
    // returned.
    auto at = [](Vec2 p) { return [p](Node* n) { n->setPosition(p); }; };
    auto none = [](Node*) {};
    // Each action must last 1 s in total, because the expected frame count is computed from that:
    // Repeat is 4 runs of 0.25 s, and Spawn lasts as long as its longer child. The checks use
    // exact equality, so the expected value has to be summed in the order the action sums it. That
    // is why the Sequence case adds (10, 0) to the start first and (20, 0) to the result.
    return {
        {"MoveTo", at(kStart), [] { return MoveTo::create(1.0f, {0.1f, 0.3f}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0.1f, 0.3f)); }},
        {"MoveBy", at(kStart), [] { return MoveBy::create(1.0f, {0.1f, 0.2f}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), kStart + Vec2(0.1f, 0.2f)); }},
        {"ScaleTo", [](Node* n) { n->setScale(0.3f); }, [] { return ScaleTo::create(1.0f, 1.7f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 1.7f); EXPECT_EQ(n->getScaleY(), 1.7f); }},
        {"ScaleToXY", none, [] { return ScaleTo::create(1.0f, 1.7f, -0.4f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 1.7f); EXPECT_EQ(n->getScaleY(), -0.4f); }},
        {"ScaleBy", [](Node* n) { n->setScale(0.3f, 2.0f); }, [] { return ScaleBy::create(1.0f, 3.0f, 0.5f); },
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 0.3f * 3.0f); EXPECT_EQ(n->getScaleY(), 1.0f); }},
        // The short way from 350° to 10° is through 0°, and it ends on 10° exactly.
        {"RotateToShortWay", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(1.0f, 10); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 10.0f); }},
        {"RotateToXY", [](Node* n) { n->setRotation(725); }, [] { return RotateTo::create(1.0f, 0, -30); },
         [](Node* n) { EXPECT_EQ(n->getRotationSkewX(), 0.0f); EXPECT_EQ(n->getRotationSkewY(), -30.0f); }},
        {"RotateBy", [](Node* n) { n->setRotation(20); }, [] { return RotateBy::create(1.0f, 370); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 390.0f); EXPECT_EQ(n->getRotationSkewY(), 390.0f); }},
        {"SkewTo", none, [] { return SkewTo::create(1.0f, 15, -20); },
         [](Node* n) { EXPECT_EQ(n->getSkewX(), 15.0f); EXPECT_EQ(n->getSkewY(), -20.0f); }},
        {"SkewBy", [](Node* n) { n->setSkewX(5); n->setSkewY(5); }, [] { return SkewBy::create(1.0f, 10, -10); },
         [](Node* n) { EXPECT_EQ(n->getSkewX(), 15.0f); EXPECT_EQ(n->getSkewY(), -5.0f); }},
        {"BezierTo", at(kStart), [] { return BezierTo::create(1.0f, {{100, 50}, {10, 80}, {90, -30}}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 50)); }},
        {"BezierBy", at(kStart), [] { return BezierBy::create(1.0f, {{100.1f, 50}, {10, 80}, {90, -30}}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), kStart + Vec2(100.1f, 50)); }},
        {"JumpTo", at(kStart), [] { return JumpTo::create(1.0f, {100, 20}, 50, 3); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 20)); }},
        {"JumpBy", at(kStart), [] { return JumpBy::create(1.0f, {10, 0}, 50, 2); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), kStart + Vec2(10, 0)); }},
        {"FadeIn", [](Node* n) { n->setOpacity(17); }, [] { return FadeIn::create(1.0f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(1.0f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo", [](Node* n) { n->setOpacity(10); }, [] { return FadeTo::create(1.0f, 137); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 137); }},
        {"TintTo", [](Node* n) { n->setColor({10, 20, 30}); }, [] { return TintTo::create(1.0f, 200, 100, 0); },
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(200, 100, 0)); }},
        {"DelayTime", at(kStart), [] { return DelayTime::create(1.0f); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), kStart); }},
        {"Sequence", at(kStart), [] { return Sequence::create(MoveBy::create(0.4f, {10, 0}), MoveBy::create(0.6f, {20, 0})); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), (kStart + Vec2(10, 0)) + Vec2(20, 0)); }},
        {"Spawn", [](Node* n) { n->setOpacity(255); },
         [] { return Spawn::create(MoveTo::create(1.0f, {5, 5}), FadeOut::create(0.5f)); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 5)); EXPECT_EQ(n->getOpacity(), 0); }},
        {"Repeat", at({0, 0}), [] { return Repeat::create(MoveBy::create(0.25f, {10, 0}), 4); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(40, 0)); }},
        {"EaseBackOutMoveTo", at(kStart), [] { return EaseBackOut::create(MoveTo::create(1.0f, {100, 0})); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 0)); }},
        {"EaseElasticInOutScaleTo", none, [] { return EaseElasticInOut::create(ScaleTo::create(1.0f, 2.0f)); },
         [](Node* n) { EXPECT_EQ(n->getScale(), 2.0f); }},
        {"EaseBounceInRotateBy", none, [] { return EaseBounceIn::create(RotateBy::create(1.0f, 45)); },
         [](Node* n) { EXPECT_EQ(n->getRotation(), 45.0f); }},
        {"EaseSineInOutSequence", at({0, 0}),
         [] { return EaseSineInOut::create(Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10}))); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 10)); }},
        // Elastic time runs backwards and past the end; the sequence still ends exactly.
        {"EaseElasticInOutSequence", at({0, 0}),
         [] { return EaseElasticInOut::create(Sequence::create(MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10}))); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 10)); }},
        {"EaseBackInSpawn", at({0, 0}),
         [] { return EaseBackIn::create(Spawn::create(MoveBy::create(1.0f, {10, 0}), ScaleTo::create(0.5f, 3.0f))); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 0)); EXPECT_EQ(n->getScale(), 3.0f); }},
    };
}

// Pairs one row of the table with one frame length; the parameter tuple holds them in that order.
class ActionEndState : public ActionTest, public ::testing::WithParamInterface<std::tuple<EndCase, float>> {};

}  // namespace

TEST_P(ActionEndState, EndsExactlyOnTheStepThatReachesItsDuration) {
    const auto& [c, dt] = GetParam();
    c.setup(node);
    FiniteTimeAction* action = c.make();
    // Stops here if a new row has another duration, since the step count below would be wrong for
    // it.
    ASSERT_NEAR(action->getDuration(), 1.0f, 1e-6) << c.name;
    node->runAction(action);
    // Rounds up to the first frame at or past 1 s: dt 0.3 gives 3.33, so 4 frames, and dt 5 gives
    // a single one. The small subtraction absorbs the rounding of dt as a float; without it a
    // quotient a hair above 10 would ask for 11 frames.
    const int expectedSteps = static_cast<int>(std::ceil(1.0 / dt - 1e-4));
    EXPECT_EQ(runToEnd(dt), expectedSteps) << c.name << " dt " << dt;
    // Most of the frame lengths do not need to hit 1 s exactly. With dt 0.3 the last step reaches
    // 1.2 s and with dt 5 it goes far beyond, and the end state must still not overshoot.
    c.check(node);
}

INSTANTIATE_TEST_SUITE_P(
    EveryAction, ActionEndState,
    ::testing::Combine(::testing::ValuesIn(endCases()), ::testing::Values(0.1f, 0.25f, 0.3f, 1.0f / 60.0f, 5.0f)),
    [](const auto& info) {
        // GoogleTest needs unique names made of letters, digits and underscores, so dt is written
        // in whole milliseconds: 1/60 s becomes MoveTo_dt17ms. Two frame lengths that round to the
        // same millisecond would clash.
        std::string dt = std::to_string(static_cast<int>(std::lround(std::get<1>(info.param) * 1000)));
        return std::string(std::get<0>(info.param).name) + "_dt" + dt + "ms";
    });

// --- values between the ends -------------------------------------------------------------------

TEST_F(ActionTest, IntervalActionsFollowTheirCurvesAtStepBoundaries) {
    node->runAction(MoveBy::create(1.0f, {100, 0}));
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.0f);  // the first step counts its dt
    // Stopping leaves the node where it was, at x = 25, so the position is set back before the
    // next curve is measured.
    node->stopAllActions();

    // One jump of height 40: at the top half-way; two jumps: at the top after a quarter.
    node->setPosition(0, 0);
    node->runAction(JumpBy::create(1.0f, {0, 0}, 40, 1));
    step(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 40.0f);
    node->stopAllActions();
    node->setPosition(0, 0);
    node->runAction(JumpBy::create(1.0f, {0, 0}, 40, 2));
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 40.0f);
    step(1, 0.25f);
    EXPECT_NEAR(node->getPositionY(), 0.0f, 1e-4);
    node->stopAllActions();

    // Cubic Bézier half-way: (P0 + 3·P1 + 3·P2 + P3) / 8.
    node->setPosition(0, 0);
    // The end point comes first and the two control points after it. With P1 = (0, 100), P2 =
    // (100, 100) and P3 = (100, 0), x is (0 + 300 + 100) / 8 = 50 and y is (300 + 300 + 0) / 8 =
    // 75. Reading the points in plain order would give y = 50.
    node->runAction(BezierTo::create(1.0f, {{100, 0}, {0, 100}, {100, 100}}));
    step(1, 0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 75.0f);
    node->stopAllActions();

    // Rotating from 350° to 10° passes 0° half-way (the short way, not back through 180°).
    node->setRotation(350);
    node->runAction(RotateTo::create(1.0f, 10));
    step(1, 0.5f);
    // The reading is 0 and not 360, so the turn runs from -10° to 10° and not from 350° to 370°.
    EXPECT_NEAR(node->getRotation(), 0.0f, 1e-4);
    node->stopAllActions();

    node->setOpacity(0);
    node->setColor({0, 0, 0});
    node->runAction(Spawn::create(FadeIn::create(1.0f), TintTo::create(1.0f, 255, 100, 51)));
    step(1, 0.5f);
    EXPECT_EQ(node->getOpacity(), 128);  // 127.5 rounds up
    // Half of 255, 100 and 51 is 127.5, 50 and 25.5, and both halves round up as the opacity does.
    EXPECT_EQ(node->getColor(), Color3B(128, 50, 26));
}

TEST_F(ActionTest, SequenceCarriesOvershootIntoTheNextChild) {
    node->runAction(Sequence::create(MoveBy::create(0.3f, {30, 0}), MoveBy::create(0.3f, {30, 0})));
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25.0f);
    step(1, 0.25f);  // 0.5 s: the first move is done (30) and the second is 0.2 s in (+20)
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.0f);
    // 0.75 s is past the total of 0.6 s, so the second move stops at its full distance.
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, InstantsInASequenceRunOnceWhenReached) {
    // Name of the callback and the frame it ran in, which checks order, timing and repetition in
    // one comparison.
    std::vector<std::pair<std::string, int>> calls;
    int frame = 0;
    // The name is copied because the parameter is gone by the time the callback runs. The list and
    // the frame counter are taken by reference, so the callback sees the frame being stepped at
    // that moment.
    auto call = [&](const char* name) { return CallFunc::create([&, name] { calls.emplace_back(name, frame); }); };
    auto sequence = [&] {
        return Sequence::create(call("a"), DelayTime::create(0.5f), call("b"), DelayTime::create(0.5f), call("c"));
    };
    node->runAction(sequence());
    // The shared counter is itself the loop variable. The second callback is due at 0.5 s, in
    // frame 2, and the third at 1.0 s, in frame 4; the fifth frame shows that nothing runs again.
    for (frame = 1; frame <= 5; ++frame) step(1, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 2}, {"c", 4}}));

    // One step far past the end runs each exactly once, in order.
    calls.clear();
    frame = 0;
    node->runAction(sequence());
    step(1, 10.0f);
    // Further steps after the end, which would add entries if a finished sequence were still being
    // stepped.
    step(3, 10.0f);
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, int>>{{"a", 0}, {"b", 0}, {"c", 0}}));

    // A sequence of instants only has duration 0 and runs in one step.
    calls.clear();
    // Hide sits between the two callbacks, so the checks cover both it and the callback that
    // follows it.
    node->runAction(Sequence::create(call("x"), Hide::create(), call("y")));
    step();
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FALSE(node->isVisible());
    node->runAction(Show::create());
    step();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, RepeatRestartsItsChildForEveryRun) {
    // Each run covers 10 in 0.5 s, which is 20 per second, and the three together take 1.5 s.
    node->runAction(Repeat::create(MoveBy::create(0.5f, {10, 0}), 3));
    step(1, 0.4f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 8.0f);
    // 0.8 s in total: the first run gives 10, and the 0.3 s left over gives 6 more. Dropping the
    // left-over 0.1 s at the boundary would give 10.
    step(1, 0.4f);  // second run, 0.3 s in
    EXPECT_FLOAT_EQ(node->getPositionX(), 16.0f);
    step(1, 0.4f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 24.0f);
    // 1.6 s is past the end at 1.5 s, so the position stays at three full runs.
    step(1, 0.4f);
    EXPECT_EQ(node->getPositionX(), 30.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    int calls = 0;
    // The child has no duration, so all five runs fall into one step.
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 5));
    step();
    EXPECT_EQ(calls, 5);

    calls = 0;
    // Runs begin at 0, 0.5 and 1.0 s. The second step lands exactly on 0.5 s and already starts
    // the next run, while reaching 1.5 s must end the action without a fourth call.
    node->runAction(Repeat::create(Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(0.5f)), 3));
    step(1, 0.25f);
    EXPECT_EQ(calls, 1);
    step(1, 0.25f);
    EXPECT_EQ(calls, 2);
    step(4, 0.25f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverCarriesTimeAcrossRunsAndNeverEnds) {
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }), DelayTime::create(1.0f))));
    step(12, 0.25f);  // runs begin at 0, 1, 2 and 3 s
    EXPECT_EQ(calls, 4);
    // Still counted as running after three full rounds, so it has to be stopped by hand before the
    // next part.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();

    node->setPosition(0, 0);
    node->runAction(RepeatForever::create(MoveBy::create(1.0f, {10, 0})));
    step(4, 0.3f);  // 1.2 s: one full run and 0.2 s of the next
    EXPECT_FLOAT_EQ(node->getPositionX(), 12.0f);
    // From 1.2 s to 4.2 s: four full runs and 0.2 s of the fifth, at 10 per second.
    step(1, 3.0f);  // several runs in one step
    EXPECT_FLOAT_EQ(node->getPositionX(), 42.0f);
}

TEST_F(ActionTest, SpawnRunsItsInstantsOnce) {
    int calls = 0;
    // The move keeps the spawn going for four steps, and the instant beside it must not fire again
    // in the later ones.
    node->runAction(Spawn::create(CallFunc::create([&] { ++calls; }), MoveBy::create(1.0f, {100, 0})));
    EXPECT_EQ(runToEnd(0.25f), 4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getPositionX(), 100.0f);
}

TEST_F(ActionTest, EaseWrapperReshapesProgress) {
    node->runAction(EaseSineOut::create(MoveTo::create(1.0f, {100, 0})));
    step(1, 0.5f);
    // Sine-out at half time is sin(π/4), about 0.707, so the node is already at 70.7 and not at
    // 50.
    EXPECT_NEAR(node->getPositionX(), 100 * std::sqrt(0.5), 1e-3);
    node->stopAllActions();

    // Back-out overshoots the target before settling on it.
    node->setPosition(0, 0);
    node->runAction(EaseBackOut::create(MoveTo::create(1.0f, {100, 0})));
    float highest = 0;
    // Samples the curve at ten points. The highest is near t = 0.6, where back-out gives about
    // 1.099, so x reaches roughly 110 before it comes back to 100.
    for (int i = 0; i < 10; ++i) {
        step(1, 0.1f);
        highest = std::max(highest, node->getPositionX());
    }
    EXPECT_GT(highest, 105.0f);
    EXPECT_EQ(node->getPositionX(), 100.0f);

    // Created without a period, so this reads the default.
    EaseElasticOut* elastic = EaseElasticOut::create(DelayTime::create(1.0f));
    EXPECT_FLOAT_EQ(elastic->getPeriod(), 0.3f);
    // An ease without an inner action is refused by returning null, so a caller that nests creates
    // has to expect it.
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
}

TEST_F(ActionTest, ClonesRunIndependentlyOnTwoNodes) {
    Node* other = Node::create();
    scene->addChild(other);
    other->setPosition(100, 0);
    // The reference keeps the action alive after it has finished, because it is run a second time
    // below.
    RefPtr<MoveBy> move = MoveBy::create(1.0f, {10, 0});
    node->runAction(move);
    // The clone starts from its own node's position: 100 goes to 110 while the original takes 0 to
    // 10.
    other->runAction(move->clone());
    step(4, 0.25f);
    EXPECT_EQ(node->getPositionX(), 10.0f);
    EXPECT_EQ(other->getPositionX(), 110.0f);

    // A finished action can be run again; a running one cannot run twice.
    node->runAction(move);
    // This second call is refused while the first is running. If it counted, the node would move
    // twice as far and end at 30.
    node->runAction(move);
    step(4, 0.25f);
    EXPECT_EQ(node->getPositionX(), 20.0f);
}

TEST_F(ActionTest, TagsFindAndStopActions) {
    auto* first = MoveBy::create(1.0f, {1, 0});
    auto* second = MoveBy::create(1.0f, {1, 0});
    auto* third = ScaleTo::create(1.0f, 2);
    first->setTag(7);
    second->setTag(7);
    third->setTag(8);
    // An action that was never given a tag reports this value.
    EXPECT_EQ(DelayTime::create(1)->getTag(), Action::kInvalidTag);
    node->runAction(first);
    node->runAction(second);
    node->runAction(third);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    // Two actions share tag 7, and the lookup returns the one that was added first.
    EXPECT_EQ(node->getActionByTag(7), first);
    node->stopActionByTag(7);  // the first only
    EXPECT_EQ(node->getActionByTag(7), second);
    EXPECT_EQ(first->getTarget(), nullptr);  // stopped
    // runAction hands back the action it was given, so the tag can be set after the start and is
    // still found by the next line.
    node->runAction(MoveBy::create(1.0f, {1, 0}))->setTag(7);
    node->stopAllActionsByTag(7);
    // Both remaining actions with tag 7 are gone, and the scale with tag 8 is left.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(third);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
}
