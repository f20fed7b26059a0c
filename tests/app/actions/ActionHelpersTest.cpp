// The `aaa` builders run on nodes of a scene that the director steps with a fixed dt.
#include "app/actions/ActionHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <typeinfo>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "tests/engine/audio/SoundFixtures.h"
#include "tests/engine/core/EngineTestSupport.h"
#include "tests/engine/platform/TempDir.h"

using namespace engine;

namespace {

// One frame of simulated time. The durations used below are whole numbers of frames: 0.1 s is 6,
// 0.15 s is 9, 0.25 s is 15 and 0.5 s is 30, so checks fall on frame boundaries.
constexpr float kDt = 1.0f / 60.0f;

class ActionHelpersTest : public engine_test::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = runScene();
    }

    // A fresh node in the running scene at (10, 20), scale 1, rotation 0, opaque white.
    Node* makeNode() {
        // The off-origin start tells relative builders from absolute ones: a move by (5, -5) ends
        // at (15, 15), a move to (5, -5) would not. The scene holds the node, so the returned
        // pointer stays usable after the action has finished.
        Node* node = Node::create();
        node->setPosition(10, 20);
        scene->addChild(node);
        return node;
    }
    // Runs `action` on a fresh node for `seconds` (whole frames of kDt) and returns the node.
    Node* runFor(Action* action, float seconds) {
        Node* node = makeNode();
        node->runAction(action);
        stepFor(seconds, kDt);
        return node;
    }

    Scene* scene = nullptr;
};

}  // namespace

// The table uses plain numbers on purpose: reordering or renumbering Ease makes the test fail.
// typeid compares the exact dynamic type, so a class derived from the expected curve would not
// pass either.
TEST_F(ActionHelpersTest, EachEaseValueWrapsTheActionInItsCurve) {
    const struct { int value; const std::type_info* type; } cases[] = {
        {1, &typeid(EaseSineIn)},      {2, &typeid(EaseSineOut)},     {3, &typeid(EaseSineInOut)},
        {4, &typeid(EaseBackIn)},      {5, &typeid(EaseBackOut)},     {6, &typeid(EaseBackInOut)},
        {7, &typeid(EaseBounceIn)},    {8, &typeid(EaseBounceOut)},   {9, &typeid(EaseBounceInOut)},
        {10, &typeid(EaseElasticIn)},  {11, &typeid(EaseElasticOut)}, {12, &typeid(EaseElasticInOut)},
    };
    for (const auto& c : cases) {
        ActionInterval* inner = MoveBy::create(1.0f, Vec2{10, 0});
        ActionInterval* wrapped = aaaEase(inner, static_cast<Ease>(c.value));
        ASSERT_NE(wrapped, nullptr) << c.value;
        EXPECT_EQ(typeid(*wrapped), *c.type) << c.value;
        auto* ease = dynamic_cast<ActionEase*>(wrapped);
        ASSERT_NE(ease, nullptr) << c.value;
        // The ease must hold the very action passed in, not a clone, and must keep its duration of
        // 1 second.
        EXPECT_EQ(ease->getInnerAction(), inner) << c.value;
        EXPECT_FLOAT_EQ(wrapped->getDuration(), 1.0f) << c.value;
        // The cast picks out the elastic curves, which carry a period that the other curves lack.
        if (auto* elastic = dynamic_cast<EaseElastic*>(wrapped)) {
            EXPECT_FLOAT_EQ(elastic->getPeriod(), 0.3f);
        }
    }
    // Values outside 1 to 12 mean no easing: the same pointer comes back unwrapped. 0 and 13 are
    // the nearest neighbours of the valid range, 99 and -1 lie further out.
    for (int value : {0, 13, 99, -1}) {
        ActionInterval* inner = MoveBy::create(1.0f, Vec2{10, 0});
        EXPECT_EQ(aaaEase(inner, static_cast<Ease>(value)), inner) << value;
    }
}

TEST_F(ActionHelpersTest, TheTagGoesOnTheOutermostAction) {
    // A tag argument of -1 leaves the action with the engine's invalid tag.
    ActionInterval* untagged = aaaMoveTo(Ease::SineOut, 0.5f, Vec2{1, 2}, -1);
    EXPECT_EQ(typeid(*untagged), typeid(EaseSineOut));
    EXPECT_EQ(untagged->getTag(), Action::kInvalidTag);

    ActionInterval* tagged = aaaMoveTo(Ease::SineOut, 0.5f, Vec2{1, 2}, 7);
    EXPECT_EQ(tagged->getTag(), 7);
    // The ease is the action the node runs, so the tag belongs there; the inner move stays
    // untagged.
    EXPECT_EQ(static_cast<ActionEase*>(tagged)->getInnerAction()->getTag(), Action::kInvalidTag);

    // Where a builder takes child actions, the children carry tags of their own, 3 and 4. A
    // composite that picked up a child's tag would therefore fail both with 42 and with -1.
    const struct { const char* name; std::function<Action*(int)> build; } cases[] = {
        {"rotate to", [](int t) { return aaaRotateTo(Ease::BackIn, 1, 30, t); }},
        {"rotate by xy", [](int t) { return aaaRotateBy(Ease::None, 1, 3, 4, t); }},
        {"skew by", [](int t) { return aaaSkewBy(Ease::BounceOut, 1, 3, 4, t); }},
        {"scale by", [](int t) { return aaaScaleBy(Ease::ElasticOut, 1, 2, t); }},
        {"move by y", [](int t) { return aaaMoveByY(Ease::SineIn, 1, 5, t); }},
        {"bezier", [](int t) { return aaaBezierBy(Ease::SineInOut, 1, BezierConfig{{1, 1}, {0, 1}, {1, 0}}, t); }},
        {"jump by x", [](int t) { return aaaJumpByX(Ease::BackOut, 1, 5, 3, t); }},
        {"delay", [](int t) { return aaaDelay(1, t); }},
        {"fade to", [](int t) { return aaaFadeTo(1, 3, t); }},
        {"tint to", [](int t) { return aaaTintTo(1, 1, 2, 3, t); }},
        {"hide", [](int t) { return aaaHide(t); }},
        {"show", [](int t) { return aaaShow(t); }},
        {"sequence", [](int t) { return aaaSequence({aaaDelay(1, 3), aaaShow(4)}, t); }},
        {"spawn", [](int t) { return aaaSpawn({aaaDelay(1, 3), aaaHide(4)}, t); }},
        {"repeat", [](int t) { return aaaRepeate(aaaDelay(1, 3), 2, t); }},
        {"repeat forever", [](int t) { return aaaRepeateForever(aaaDelay(1, 3), t); }},
        {"wrong", [](int t) { return aaaWrong(t); }},
        {"start drag", [](int t) { return aaaStartDrag(t); }},
        {"move with scale", [](int t) { return aaaMoveWithScale(Ease::SineOut, 1, Vec2{}, 2, t); }},
        {"move with scale and rotation",
         [](int t) { return aaaMoveWithScaleAndRotation(Ease::SineOut, 1, Vec2{}, 2, 90, t); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.build(42)->getTag(), 42) << c.name;
        EXPECT_EQ(c.build(-1)->getTag(), Action::kInvalidTag) << c.name;
    }
}

// Runs each builder on its own fresh node for the given time, then checks the end state and that
// no action is left running.
TEST_F(ActionHelpersTest, BuildersEndWhereTheySay) {
    struct Case {
        const char* name;
        std::function<Action*()> build;
        // Simulated time to run; it must cover the whole action, or the check for leftover actions
        // fails.
        float seconds;
        std::function<void(Node*)> check;
    };
    // Expected values follow from the start at (10, 20) with scale 1. The relative bezier ends at
    // (10 + 80, 20 + 90) = (90, 110). Fading to 0x180 keeps the low byte, 0x80. Three repeats of a
    // 0.25 s move by 10 take 0.75 s, within the 1 s allowed, and end at x = 40. Rotating by 400
    // must give 400, not 40, as angles are not wrapped. Hiding takes no time but still needs one
    // frame to run.
    const Case cases[] = {
        {"move to point", [] { return aaaMoveTo(Ease::BackOut, 0.5f, Vec2{100, 50}, -1); }, 0.5f,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 100); EXPECT_FLOAT_EQ(n->getPositionY(), 50); }},
        {"move to x y", [] { return aaaMoveTo(Ease::None, 0.5f, 100, 50, -1); }, 0.5f,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 100); EXPECT_FLOAT_EQ(n->getPositionY(), 50); }},
        {"move by", [] { return aaaMoveBy(Ease::SineIn, 0.5f, 5, -5, -1); }, 0.5f,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 15); EXPECT_FLOAT_EQ(n->getPositionY(), 15); }},
        {"move by x", [] { return aaaMoveByX(Ease::None, 0.5f, 30, -1); }, 0.5f,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 40); EXPECT_FLOAT_EQ(n->getPositionY(), 20); }},
        {"move by y", [] { return aaaMoveByY(Ease::None, 0.5f, 30, -1); }, 0.5f,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 10); EXPECT_FLOAT_EQ(n->getPositionY(), 50); }},
        {"jump to", [] { return aaaJumpTo(Ease::None, 0.5f, 60, 70, 40, -1); }, 0.5f,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 60); EXPECT_FLOAT_EQ(n->getPositionY(), 70); }},
        {"jump by y", [] { return aaaJumpByY(Ease::None, 0.5f, -20, 40, -1); }, 0.5f,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 10); EXPECT_FLOAT_EQ(n->getPositionY(), 0); }},
        {"bezier to ignores p0", [] { return aaaBezierTo(Ease::None, 0.5f, {999, 999}, {0, 100}, {100, 100}, {80, 90}, -1); },
         0.5f, [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 80); EXPECT_FLOAT_EQ(n->getPositionY(), 90); }},
        {"bezier by", [] { return aaaBezierBy(Ease::None, 0.5f, {0, 0}, {0, 100}, {100, 100}, {80, 90}, -1); }, 0.5f,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 90); EXPECT_FLOAT_EQ(n->getPositionY(), 110); }},
        {"scale to xy", [] { return aaaScaleTo(Ease::ElasticOut, 0.5f, 2, 3, -1); }, 0.5f,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 2); EXPECT_FLOAT_EQ(n->getScaleY(), 3); }},
        {"scale by", [] { return aaaScaleBy(Ease::None, 0.5f, 3, -1); }, 0.5f,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 3); EXPECT_FLOAT_EQ(n->getScaleY(), 3); }},
        {"rotate to xy", [] { return aaaRotateTo(Ease::None, 0.5f, 30, 60, -1); }, 0.5f,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotationSkewX(), 30); EXPECT_FLOAT_EQ(n->getRotationSkewY(), 60); }},
        {"rotate by", [] { return aaaRotateBy(Ease::BounceIn, 0.5f, 400, -1); }, 0.5f,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 400); }},
        {"skew to", [] { return aaaSkewTo(Ease::None, 0.5f, 10, 20, -1); }, 0.5f,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getSkewX(), 10); EXPECT_FLOAT_EQ(n->getSkewY(), 20); }},
        {"fade out", [] { return aaaFadeOut(0.5f, -1); }, 0.5f, [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"fade to uses the low 8 bits", [] { return aaaFadeTo(0.5f, 0x180, -1); }, 0.5f,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0x80); }},
        {"tint to", [] { return aaaTintTo(0.5f, Color3B{10, 20, 30}, -1); }, 0.5f,
         [](Node* n) { EXPECT_EQ(n->getColor(), (Color3B{10, 20, 30})); }},
        {"hide", [] { return aaaHide(-1); }, kDt, [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"repeat", [] { return aaaRepeate(aaaMoveByX(Ease::None, 0.25f, 10, -1), 3, -1); }, 1.0f,
         [](Node* n) { EXPECT_FLOAT_EQ(n->getPositionX(), 40); }},
        {"sequence", [] { return aaaSequence({aaaDelay(0.25f, -1), aaaHide(-1), aaaFadeOut(0.25f, -1)}, -1); }, 0.5f,
         [](Node* n) { EXPECT_FALSE(n->isVisible()); EXPECT_EQ(n->getOpacity(), 0); }},
    };
    for (const auto& c : cases) {
        // The checks are lambdas that do not know their case, so the trace adds its name to a
        // failure message.
        SCOPED_TRACE(c.name);
        Node* node = runFor(c.build(), c.seconds);
        c.check(node);
        // Finished actions must have been taken off the node, which a correct end position alone
        // would not show.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

// The wobble goes to -10 degrees at 0.15 s, to +10 at 0.45 s and back to 0 at 0.6 s, whatever the
// angle at the start.
TEST_F(ActionHelpersTest, AaaWrongWobblesForSixTenthsOfASecondAndEndsUpright) {
    EXPECT_FLOAT_EQ(aaaWrong(-1)->getDuration(), 0.6f);
    // The start angles include negative ones and some beyond a full turn. All must reach the same
    // angles, so the wobble has to use absolute targets: a relative turn from 725 would end
    // somewhere else.
    for (float start : {0.0f, 45.0f, -170.0f, 300.0f, 725.0f}) {
        SCOPED_TRACE(start);
        Node* node = makeNode();
        node->setRotation(start);
        node->runAction(aaaWrong(-1));
        stepFor(0.15f, kDt);
        // The turning points get a tolerance, because summed float frame times may land slightly
        // beside them; the final angle is compared as a float, since a finished action should
        // settle on its target.
        EXPECT_NEAR(node->getRotation(), -10, 1e-3);
        stepFor(0.3f, kDt);
        EXPECT_NEAR(node->getRotation(), 10, 1e-3);
        stepFor(0.15f, kDt);
        EXPECT_FLOAT_EQ(node->getRotation(), 0);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

// Two things run side by side for 0.2 s: the scale rises to 1.05 and returns to 1, while the
// rotation goes straight to 0. Halfway, a node that started at 20 degrees therefore stands at 10.
TEST_F(ActionHelpersTest, AaaStartDragPopsUpAndBack) {
    EXPECT_FLOAT_EQ(aaaStartDrag(-1)->getDuration(), 0.2f);
    Node* node = makeNode();
    node->setRotation(20);
    node->runAction(aaaStartDrag(-1));
    stepFor(0.1f, kDt);
    EXPECT_NEAR(node->getScale(), 1.05f, 1e-4);
    EXPECT_NEAR(node->getRotation(), 10, 1e-3);
    stepFor(0.1f, kDt);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(node->getRotation(), 0);
}

// The composite builder is compared with the single builders, each on its own node. All four nodes
// start alike and are stepped by the same frames, so their values can be compared directly without
// computing the curve here.
TEST_F(ActionHelpersTest, CompositeMovesEaseEveryPartLikeTheSingleBuilders) {
    Node* together = makeNode();
    Node* moved = makeNode();
    Node* scaled = makeNode();
    Node* rotated = makeNode();
    together->runAction(aaaMoveWithScaleAndRotation(Ease::SineOut, 1.0f, Vec2{110, 120}, 3, 90, -1));
    moved->runAction(aaaMoveTo(Ease::SineOut, 1.0f, Vec2{110, 120}, -1));
    scaled->runAction(aaaScaleTo(Ease::SineOut, 1.0f, 3, -1));
    rotated->runAction(aaaRotateTo(Ease::SineOut, 1.0f, 90, -1));
    // Samples at 0.25, 0.5, 0.75 and 1 s. The intermediate ones matter: a part left without its
    // ease would still end at the right value and differ just on the way.
    for (int i = 0; i < 4; ++i) {
        stepFor(0.25f, kDt);
        EXPECT_FLOAT_EQ(together->getPositionX(), moved->getPositionX());
        EXPECT_FLOAT_EQ(together->getPositionY(), moved->getPositionY());
        EXPECT_FLOAT_EQ(together->getScale(), scaled->getScale());
        EXPECT_FLOAT_EQ(together->getRotation(), rotated->getRotation());
    }
    // Guards against an empty success, as the loop would also pass if none of the nodes moved.
    EXPECT_FLOAT_EQ(together->getPositionX(), 110);

    // The variant without rotation is checked at its end, with another curve and duration.
    Node* pair = makeNode();
    pair->runAction(aaaMoveWithScale(Ease::BackIn, 0.5f, Vec2{0, 0}, 2, -1));
    stepFor(0.5f, kDt);
    EXPECT_FLOAT_EQ(pair->getPositionX(), 0);
    EXPECT_FLOAT_EQ(pair->getScale(), 2);
}

TEST_F(ActionHelpersTest, SoundEffectPlaysEachTimeItRuns) {
    testing_support::TempDir tmp;
    // Drops the current singleton so that a new one starts without earlier paths and looks for the
    // sound in the temporary folder.
    FileUtils::destroyInstance();
    FileUtils::getInstance()->setDefaultResourceRootPath(tmp.path());
    FileUtils::getInstance()->setWritablePath(tmp / "data");
    tmp.put("pop.wav", sound_fixtures::wav({44100, 1, 16, 441}));
    auto backend = std::make_unique<RecordingBackend>();
    // Ownership moves to AudioEngine on the next line, so a plain pointer is kept to read the
    // recorded calls. It is last used before AudioEngine::end().
    RecordingBackend* rec = backend.get();
    AudioEngine::setBackend(std::move(backend));

    Node* node = makeNode();
    // The delay comes first in each round, so the sounds are due at about 0.1, 0.2 and 0.3 s. A
    // sound effect that fired just once, or when the action was built, would miss the count of
    // three.
    node->runAction(aaaRepeate(aaaSequence({aaaDelay(0.1f, -1), aaaSoundEffect("pop", 0.5f, false)}, -1), 3, -1));
    stepFor(0.05f, kDt);
    // At 0.05 s the first delay is still running, so building and starting the action must not
    // have played anything.
    EXPECT_TRUE(rec->getCalls(AudioOp::Play).empty());
    // Brings the total to 0.35 s, a little past the third sound, which leaves room for frame
    // rounding.
    stepFor(0.3f, kDt);
    const auto plays = rec->getCalls(AudioOp::Play);
    ASSERT_EQ(plays.size(), 3u);
    // The builder was given "pop" without an extension; the backend must receive the name of the
    // file with it.
    EXPECT_EQ(plays[0].file, "pop.wav");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FALSE(plays[0].loop);

    // Audio is shut down before the file singleton, and both go before the temporary folder, which
    // is removed when tmp leaves scope. Later tests then start without this folder's paths or the
    // recording backend.
    AudioEngine::end();
    FileUtils::destroyInstance();
}
