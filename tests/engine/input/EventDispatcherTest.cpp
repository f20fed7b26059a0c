/*
 * Drives the event dispatcher with simulated touches and back-key presses and checks which
 * listeners are called, in what order, and which are left out. Input enters through `view`, passes
 * through the director's dispatcher and reaches listeners that append strings such as
 * "front.began" to the fixture's log. Comparing the log as a whole makes an extra call fail as
 * well as a missing one. Nodes are owned through the scene tree, and tests that depend on when a
 * node dies use step() to let go of the reference left by its creation.
 */
#include "engine/input/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "tests/engine/core/EngineTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Adds one to a counter of the test when it is destroyed, which tells the end of the object apart
// from its mere removal from the tree. The destructor writes through the pointer unchecked, so the
// counter must be non-null and outlive the node.
class Mortal : public Node {
public:
    static Mortal* create(int* deaths) {
        auto* m = new Mortal();
        m->_deaths = deaths;
        m->autorelease();
        return m;
    }
    ~Mortal() override { ++*_deaths; }

private:
    int* _deaths = nullptr;
};

class DispatchTest : public engine_test::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = runScene();
        dispatcher = director()->getEventDispatcher();
    }

    // A node in `parent` with a touch listener that logs under `name` and answers `claim`.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // `name` and `claim` are copied into the callbacks, which run after listen() has returned.
        // The answer given here decides the rest of the touch: a listener that returns false hears
        // no more of it.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) { log.push_back(name + ".began"); return claim; };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ".ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ".cancelled"); };
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Siblings with the same z are drawn in the order they were added, so of two plain child()
    // calls the later node is in front and is asked first. The returned pointer is borrowed; the
    // parent keeps the node alive.
    Node* child(Node* parent, const std::string& name, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    }
    void drag(intptr_t id = 1) {
        view->touchBegin(id, {10, 10});
        view->touchMove(id, {20, 20});
        view->touchEnd(id, {20, 20});
    }

    Scene* scene = nullptr;
    EventDispatcher* dispatcher = nullptr;
    Log log;
};

}  // namespace

TEST_F(DispatchTest, FrontMostNodeFirstAcrossTheWholeTreeThenFixedPriorities) {
    // Drawing order: c(z −5), a1 (z −1, behind a), a, a2, b. Touches go the other way round.
    Node* a = child(scene, "a");
    Node* b = child(scene, "b");
    Node* c = child(scene, "c", -5);
    Node* a1 = child(a, "a1", -1);
    Node* a2 = child(a, "a2", 1);
    // Everyone declines, because a swallowing claim would end the round early and hide the rest of
    // the order.
    for (Node* n : {a, b, c, a1, a2}) listen(n, n->getName(), false, false);
    auto fixed = [&](const char* name, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) { log.push_back(name); return false; };
        dispatcher->addEventListenerWithFixedPriority(l, priority);
    };
    // Registered as +1, −1, −9 but called as −9, −1, the scene graph, +1: the number decides, not
    // the order of registration, and the scene-graph listeners sit where 0 would be.
    fixed("fixed+1", 1);
    fixed("fixed-1", -1);
    fixed("fixed-9", -9);

    view->touchBegin(1, {10, 10});
    EXPECT_EQ(log, (Log{"fixed-9", "fixed-1", "b.began", "a2.began", "a.began", "a1.began", "c.began", "fixed+1"}));

    // A new z-order changes the next round.
    log.clear();
    // c moves from −5 to 10, in front of a and b at 0, so it goes from last to first among the
    // nodes. Nobody claimed touch 1, so ending it adds nothing to the log.
    c->setLocalZOrder(10);
    view->touchEnd(1, {10, 10});
    view->touchBegin(2, {10, 10});
    EXPECT_EQ(log, (Log{"fixed-9", "fixed-1", "c.began", "b.began", "a2.began", "a.began", "a1.began", "fixed+1"}));
}

TEST_F(DispatchTest, SwallowingClaimHidesTheTouchFromListenersBehind) {
    Node* back = child(scene, "back");
    Node* front = child(scene, "front");
    listen(back, "back", true, false);
    listen(front, "front", true, true);
    drag();
    EXPECT_EQ(log, (Log{"front.began", "front.moved", "front.ended"}));
}

TEST_F(DispatchTest, NonSwallowingClaimLetsOthersClaimToo) {
    Node* back = child(scene, "back");
    Node* middle = child(scene, "middle");
    Node* front = child(scene, "front");
    // back may swallow without effect on the others, since it is asked last. middle shows that
    // swallowing counts only together with a claim: it declines, and back is still asked.
    listen(back, "back", true, true);
    listen(middle, "middle", false, true);  // asked, does not claim: gets nothing more
    listen(front, "front", true, false);
    drag();
    EXPECT_EQ(log, (Log{"front.began", "middle.began", "back.began", "front.moved", "back.moved", "front.ended",
                        "back.ended"}));
}

TEST_F(DispatchTest, EachTouchIsClaimedOnItsOwn) {
    Node* node = child(scene, "n");
    int began = 0;
    std::vector<int> endedIds;
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [&](Touch* t, Event*) { ++began; return t->getID() == 0; };  // claims the first finger only
    l->onTouchEnded = [&](Touch* t, Event*) { endedIds.push_back(t->getID()); };
    dispatcher->addEventListenerWithSceneGraphPriority(l, node);
    // The view is given the ids 100 and 200, while the listener sees 0 for the first finger and
    // another number for the second. It is asked about both, but the unclaimed finger, though
    // lifted first, brings it no end.
    view->touchBegin(100, {1, 1});
    view->touchBegin(200, {2, 2});
    view->touchEnd(200, {2, 2});
    view->touchEnd(100, {1, 1});
    EXPECT_EQ(began, 2);
    EXPECT_EQ(endedIds, (std::vector<int>{0}));
}

TEST_F(DispatchTest, ListenersChangedDuringDispatchTakeEffectSafely) {
    Node* back = child(scene, "back");
    Node* front = child(scene, "front");
    auto* backListener = listen(back, "back", true, false);
    auto* late = EventListenerTouchOneByOne::create();
    late->onTouchBegan = [this](Touch*, Event*) { log.push_back("late.began"); return false; };
    auto* l = EventListenerTouchOneByOne::create();
    // Priority −1 comes ahead of the scene graph, yet late must not join a round already under
    // way. The first tap therefore logs front alone; by the second, front and back are both gone,
    // and late, which declines, logs a single began.
    l->onTouchBegan = [&, late](Touch*, Event*) {
        log.push_back("front.began");
        dispatcher->removeEventListener(backListener);              // later in this round: not called
        dispatcher->addEventListenerWithFixedPriority(late, -1);    // added now: from the next touch on
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) {
        log.push_back("front.ended");
        dispatcher->removeEventListener(l);  // itself
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, front);

    view->tap(1, {1, 1});
    EXPECT_EQ(log, (Log{"front.began", "front.ended"}));
    EXPECT_FALSE(backListener->isRegistered());
    log.clear();
    view->tap(1, {1, 1});
    EXPECT_EQ(log, (Log{"late.began"}));
}

TEST_F(DispatchTest, NodeMayRemoveAndReleaseItselfInItsOwnCallback) {
    int deaths = 0;
    Mortal* button = Mortal::create(&deaths);
    scene->addChild(button);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // The lambda holds a plain pointer, which does not keep the node alive. After the removal
    // below the scene's reference is gone too, so setVisible() works only if the dispatcher holds
    // the target until the callback returns.
    l->onTouchEnded = [button](Touch*, Event* event) {
        EXPECT_EQ(event->getCurrentTarget(), button);
        button->removeFromParent();  // cleanup removes this very listener
        button->setVisible(false);   // and the node is still alive here
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, button);
    step();  // the scene is now the only owner
    view->tap(1, {1, 1});
    EXPECT_EQ(deaths, 1);
    view->tap(1, {1, 1});  // nothing left to call
}

TEST_F(DispatchTest, PausedStoppedAndHiddenTargetsAreSkipped) {
    Node* paused = child(scene, "paused");
    Node* hiddenParent = child(scene, "hiddenParent");
    Node* hidden = child(hiddenParent, "hidden");
    Node* detached = Node::create();
    detached->retain();
    Node* disabled = child(scene, "disabled");
    Node* live = child(scene, "live");
    listen(paused, "paused", true, false);
    listen(hidden, "hidden", true, false);
    listen(detached, "detached", true, false);
    listen(disabled, "disabled", true, false)->setEnabled(false);
    listen(live, "live", true, false);
    paused->pause();
    // Hiding the parent is enough: hidden keeps its own visible flag, so the dispatcher has to
    // take the ancestors into account.
    hiddenParent->setVisible(false);
    view->tap(1, {1, 1});
    EXPECT_EQ(log, (Log{"live.began", "live.ended"}));

    log.clear();
    paused->resume();
    hiddenParent->setVisible(true);
    scene->addChild(detached);
    detached->release();
    view->touchBegin(1, {1, 1});
    EXPECT_EQ(log, (Log{"detached.began", "live.began", "hidden.began", "paused.began"}));

    // A claimer hidden in the middle of its touch still hears the end, to reset itself.
    log.clear();
    hiddenParent->setVisible(false);
    view->touchEnd(1, {1, 1});
    EXPECT_EQ(log, (Log{"detached.ended", "live.ended", "hidden.ended", "paused.ended"}));
}

TEST_F(DispatchTest, DisabledDispatcherDropsEventsAndReleasesClaims) {
    Node* node = child(scene, "n");
    auto* l = listen(node, "n", true, true);
    view->touchBegin(1, {1, 1});
    // While the dispatcher is off the end is not delivered, yet the claim is dropped. The log
    // shows two begans but one ended, and the second touch, with the same id, starts afresh.
    dispatcher->setEnabled(false);
    view->touchEnd(1, {1, 1});
    EXPECT_FALSE(l->isClaimed(nullptr));
    dispatcher->setEnabled(true);
    view->touchBegin(1, {1, 1});
    view->touchEnd(1, {1, 1});
    EXPECT_EQ(log, (Log{"n.began", "n.began", "n.ended"}));
}

TEST_F(DispatchTest, CleanupAndTargetRemovalDropListeners) {
    Node* parent = child(scene, "parent");
    Node* kid = child(parent, "kid");
    listen(parent, "parent", false, false);
    listen(kid, "kid", false, false);
    dispatcher->removeEventListenersForTarget(parent);  // not recursive: the kid keeps its listener
    view->tap(1, {1, 1});
    EXPECT_EQ(log, (Log{"kid.began"}));

    log.clear();
    listen(parent, "parent", false, false);
    dispatcher->removeEventListenersForTarget(parent, true);
    view->tap(1, {1, 1});
    EXPECT_TRUE(log.empty());

    listen(kid, "kid", false, false);
    parent->removeFromParent();  // cleanup of the subtree
    parent = nullptr;
    view->tap(1, {1, 1});
    EXPECT_TRUE(log.empty());
}

TEST_F(DispatchTest, NodeDestroyedWithoutCleanupTakesItsListenersAlong) {
    int deaths = 0;
    Mortal* node = Mortal::create(&deaths);
    scene->addChild(node);
    auto* l = listen(node, "n", true, false);
    // The extra reference lets the test question the listener after its node has died. By then the
    // link back to the node must be null, or it would point at freed memory.
    l->retain();
    node->removeFromParentAndCleanup(false);  // listener kept (paused) ...
    step();                                   // ... until the node dies
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(l->isRegistered());
    EXPECT_EQ(l->getAssociatedNode(), nullptr);
    l->release();
    view->tap(1, {1, 1});
    EXPECT_TRUE(log.empty());
}

TEST_F(DispatchTest, InvalidRegistrationsAreRefused) {
    testing_support::LogCapture logs;
    Node* node = child(scene, "n");
    auto* l = listen(node, "n", false, false);
    // Four registrations are refused from here on, three of them checked by message. The touch
    // checks the outcome as well: had l been entered twice, n.began would appear twice.
    dispatcher->addEventListenerWithSceneGraphPriority(l, node);  // twice
    dispatcher->addEventListenerWithFixedPriority(EventListenerTouchOneByOne::create(), 0);
    dispatcher->addEventListenerWithSceneGraphPriority(EventListenerTouchOneByOne::create(), node);  // no began
    dispatcher->addEventListenerWithSceneGraphPriority(l->clone(), nullptr);
    view->touchBegin(1, {1, 1});
    EXPECT_EQ(log, (Log{"n.began"}));
    EXPECT_TRUE(logs.contains("EventDispatcher: listener already registered"));
    EXPECT_TRUE(logs.contains("EventDispatcher: fixed priority 0 is reserved"));
    EXPECT_TRUE(logs.contains("EventDispatcher: listener without callbacks ignored"));
}

TEST_F(DispatchTest, KeysReachEveryListenerUntilPropagationStops) {
    Node* back = child(scene, "back");
    Node* front = child(scene, "front");
    auto keys = [&](Node* node, const std::string& name, bool stop) {
        auto* l = EventListenerKeyboard::create();
        // Keys have no claim step: the callback returns nothing, so here a listener in front holds
        // back the others by calling stopPropagation().
        l->onKeyReleased = [this, name, stop](EventKeyboard::KeyCode code, Event* event) {
            if (code == EventKeyboard::KeyCode::KEY_BACK) log.push_back(name);
            if (stop) event->stopPropagation();
        };
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
    };
    keys(back, "back", false);
    keys(front, "front", false);
    view->handleBackKey();
    EXPECT_EQ(log, (Log{"front", "back"}));

    log.clear();
    Node* top = child(scene, "top");
    keys(top, "top", true);
    view->handleBackKey();
    EXPECT_EQ(log, (Log{"top"}));
}

TEST_F(DispatchTest, TouchesStopDuringATransitionAndOnPushedScenes) {
    Node* node = child(scene, "n");
    listen(node, "n", false, false);
    director()->pushScene(Scene::create());
    // Gives the director a frame to carry out the push before the tap. The covered scene keeps its
    // node and listener, so nothing is registered again after the pop.
    step();
    view->tap(1, {1, 1});  // the scene below is not running
    EXPECT_TRUE(log.empty());
    director()->popScene();
    step();
    view->tap(1, {1, 1});  // popped back: the scene entered again and its listeners are back
    EXPECT_EQ(log, (Log{"n.began"}));
}
