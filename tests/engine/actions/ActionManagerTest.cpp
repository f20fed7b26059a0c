/*
 * Checks what the action manager must withstand when its list of running actions changes while it
 * is being stepped: callbacks that stop, add or remove actions, or drop the node they run on. Each
 * test starts actions on nodes of a running scene, steps the director by a fixed dt, then reads
 * positions, action counts and death counts. Those numbers show whether an action got a step it
 * should not have had. The remaining tests cover who keeps a target alive, pausing, and refused
 * actions.
 */
#include "engine/actions/ActionManager.h"

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "tests/engine/core/EngineTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using engine_test::DirectorTest;

namespace {

// A node that reports its own destruction by raising a counter in the test. The counter is
// borrowed, so it has to be declared before the node is made and outlive it.
class Mortal : public Node {
public:
    static Mortal* create(int* deaths) {
        auto* m = new Mortal();
        m->_deaths = deaths;
        // Gives up the creator's reference, so afterwards the parent and the running actions
        // decide how long the node lives.
        m->autorelease();
        return m;
    }
    ~Mortal() override { ++*_deaths; }

private:
    int* _deaths = nullptr;
};

class ActionManagerTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = runScene();
        a = Node::create();
        b = Node::create();
        scene->addChild(a);
        scene->addChild(b);
    }
    Scene* scene = nullptr;
    Node* a = nullptr;
    Node* b = nullptr;
};

}  // namespace

TEST_F(ActionManagerTest, ActionThatStopsAllActionsOfItsTargetMidSequence) {
    // The first move ends at 0.25 s and the callback runs in that same step. If the last move
    // survived, it would be 0.75 s in after four steps and x would read 85 instead of 10.
    a->runAction(Sequence::create(MoveBy::create(0.25f, {10, 0}), CallFunc::create([this] { a->stopAllActions(); }),
                                  MoveBy::create(1.0f, {100, 0})));
    step(4, 0.25f);
    EXPECT_FLOAT_EQ(a->getPositionX(), 10.0f);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RemovedActionsDoNotStepAgainInTheSameFrame) {
    // Held by RefPtr so that the action can still be asked for its target after the manager has
    // dropped it.
    RefPtr<MoveBy> victim = MoveBy::create(1.0f, {100, 0});
    RefPtr<MoveBy> otherVictim = MoveBy::create(1.0f, {100, 0});
    a->runAction(CallFunc::create([&] {
        a->stopAction(victim);   // same target, later in the list
        b->stopAction(otherVictim);  // another target, later in the update
    }));
    a->runAction(victim);
    b->runAction(otherVictim);
    // One step would carry either victim to x = 25, so exactly 0 shows that neither was stepped
    // after being stopped.
    step(1, 0.25f);
    EXPECT_EQ(a->getPositionX(), 0.0f);
    EXPECT_EQ(b->getPositionX(), 0.0f);
    EXPECT_EQ(victim->getTarget(), nullptr);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RemovingEverythingDuringAnUpdateIsSafe) {
    int later = 0;
    a->runAction(CallFunc::create([] { Director::getInstance()->getActionManager()->removeAllActions(); }));
    // With a delay of 0 this callback would be due in the very first step, so a count of 0 means
    // b's action was dropped before its turn.
    b->runAction(Sequence::create(DelayTime::create(0.0f), CallFunc::create([&] { ++later; })));
    step();
    step();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsAddedDuringAnUpdateStartWithTheNextOne) {
    a->runAction(CallFunc::create([this] { b->runAction(MoveBy::create(1.0f, {100, 0})); }));
    step(1, 0.25f);
    EXPECT_EQ(b->getPositionX(), 0.0f);
    step(1, 0.25f);
    EXPECT_FLOAT_EQ(b->getPositionX(), 25.0f);
}

TEST_F(ActionManagerTest, ActionMayRemoveAndReleaseItsOwnTarget) {
    int deaths = 0;
    Mortal* mortal = Mortal::create(&deaths);
    scene->addChild(mortal);
    // The delay ends at 0.25 s and RemoveSelf follows in the same step, so the sequence loses its
    // node while it still has a child to go.
    mortal->runAction(Sequence::create(DelayTime::create(0.25f), RemoveSelf::create(), MoveBy::create(1.0f, {5, 5})));
    mortal->runAction(FadeOut::create(1.0f));  // stopped by the cleanup of RemoveSelf
    step(1, 0.25f);
    EXPECT_EQ(deaths, 1);  // freed once the update let go of it, before the frame ended
    // The two that remain are a and b from the fixture.
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, RunningActionsKeepTheirTargetAlive) {
    int deaths = 0;
    Mortal* mortal = Mortal::create(&deaths);
    scene->addChild(mortal);
    mortal->runAction(MoveBy::create(0.5f, {10, 0}));
    mortal->removeFromParentAndCleanup(false);  // out of the tree, actions kept (paused)
    // 0.75 s is longer than the move. Unpaused, it would finish and let go of the node, and the
    // node would die here.
    step(3, 0.25f);
    EXPECT_EQ(deaths, 0);
    // Drops the last reference, so the pointer is dangling from here on.
    mortal->stopAllActions();
    EXPECT_EQ(deaths, 1);
}

TEST_F(ActionManagerTest, PausedTargetsStandStill) {
    ActionManager* manager = director()->getActionManager();
    a->runAction(MoveBy::create(1.0f, {100, 0}));
    manager->pauseTarget(a);
    EXPECT_TRUE(manager->isTargetPaused(a));
    step(2, 0.25f);
    EXPECT_EQ(a->getPositionX(), 0.0f);
    manager->resumeTarget(a);
    step(1, 0.25f);
    // 25 and not 75: the 0.5 s spent paused is not made up afterwards.
    EXPECT_FLOAT_EQ(a->getPositionX(), 25.0f);
}

TEST_F(ActionManagerTest, RefusesNullAndAlreadyRunningActions) {
    testing_support::LogCapture logs;
    EXPECT_EQ(a->runAction(nullptr), nullptr);
    auto* move = MoveBy::create(1.0f, {10, 0});
    a->runAction(move);
    b->runAction(move);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(logs.contains("ActionManager: action already running"));
    EXPECT_EQ(move->getOriginalTarget(), a);
}
