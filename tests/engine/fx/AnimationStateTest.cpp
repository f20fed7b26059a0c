// Tracks and events: each event once per pass of its time, at the start, at the very end, in every
// loop and across large steps; queued entries; tracks layered in order; listener re-entry.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/fx/AnimationState.h"
#include "engine/fx/SkeletonAtlas.h"
#include "engine/fx/SkeletonJson.h"
#include "tests/engine/fx/SkeletonFixture.h"
#include "tests/support/LogCapture.h"

using namespace engine;
using namespace engine::skel;

namespace {

// Plays animations of a small fixture skeleton and records fired events as "track:name:value". An
// event without a value ends in a bare colon, as in "0:end:".
class AnimationStateTest : public ::testing::Test {
protected:
    AnimationStateTest()
        : data(SkeletonJson::read(fx_fixture::kSkeleton, Atlas::parse(fx_fixture::kAtlas, "", "fixture.atlas"), 1,
                                  "fixture.json")),
          state(data) {
        state.setEventListener([this](int track, const std::string& name, const std::string& value) {
            fired.push_back(std::to_string(track) + ":" + name + ":" + value);
        });
    }

    // Hands over the recorded events and leaves the list empty, so each check sees only what fired
    // since the previous one. Tests also call it just to discard earlier events.
    std::vector<std::string> take() { return std::exchange(fired, {}); }

    // Must stay declared before `state`: members are initialised in declaration order, and `state`
    // is built from `data`.
    std::shared_ptr<const SkeletonData> data;
    AnimationState state;
    std::vector<std::string> fired;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(AnimationStateTest, NonLoopingEventsFireOnceAtTheirTimes) {
    auto entry = state.setAnimation(0, "wave", false);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getAnimationName(), "wave");
    EXPECT_TRUE(take().empty());  // nothing fires before the first update

    state.update(0);  // the event at time 0 fires on the first update, even with no time passing
    EXPECT_EQ(take(), (Events{"0:sound:start"}));
    state.update(0);
    EXPECT_TRUE(take().empty());
    state.update(0.5f);
    EXPECT_TRUE(take().empty());
    state.update(0.5f);
    EXPECT_EQ(take(), (Events{"0:sound:beep"}));
    EXPECT_FALSE(entry->isComplete());
    state.update(1.0f);  // the event at the very end fires when the time reaches it
    EXPECT_EQ(take(), (Events{"0:end:"}));
    EXPECT_TRUE(entry->isComplete());
    // Far past the end the animation time stays at 2, the length of "wave", and its last event
    // does not fire again.
    state.update(10.0f);
    EXPECT_TRUE(take().empty());
    EXPECT_FLOAT_EQ(entry->getAnimationTime(), 2);
}

TEST_F(AnimationStateTest, LoopingFiresEveryLoopAndLargeStepsCrossSeveralEvents) {
    state.setAnimation(3, "wave", true);
    // The end of one loop and the start of the next share a time, so at 2 and at 4 both events
    // fire, the end first. That makes 3 + 3 + 2 events in this step.
    state.update(5.0f);  // 0, 1, 2 | 2, 3, 4 | 4, 5
    EXPECT_EQ(take(), (Events{"3:sound:start", "3:sound:beep", "3:end:", "3:sound:start", "3:sound:beep", "3:end:",
                              "3:sound:start", "3:sound:beep"}));
    state.update(0.5f);
    EXPECT_TRUE(take().empty());
    state.update(0.5f);  // reaches 6: the end of the third loop and the start of the fourth
    EXPECT_EQ(take(), (Events{"3:end:", "3:sound:start"}));
    EXPECT_FLOAT_EQ(state.getCurrent(3)->getAnimationTime(), 0);
}

TEST_F(AnimationStateTest, SmallStepsFireEachEventExactlyOncePerPass) {
    state.setAnimation(0, "wave", true);
    // 0.25 has an exact binary form, so the steps land precisely on the event times 1, 2, 3 and 4.
    // This is where an event could fire twice, once for the step that ends there and once for the
    // step that starts there.
    for (int i = 0; i < 16; ++i) state.update(0.25f);  // 4 s: two loops
    int start = 0, beep = 0, end = 0;
    for (const std::string& e : take()) {
        if (e == "0:sound:start") ++start;
        else if (e == "0:sound:beep") ++beep;
        else if (e == "0:end:") ++end;
        else ADD_FAILURE() << e;
    }
    EXPECT_EQ(start, 3);  // at 0, 2 and 4
    EXPECT_EQ(beep, 2);
    EXPECT_EQ(end, 2);
}

TEST_F(AnimationStateTest, EventsGoInTrackOrder) {
    // The tracks are set in reverse, to show that the track number decides the order and not the
    // order of the calls.
    state.setAnimation(1, "blink", false);
    state.setAnimation(0, "wave", false);
    state.update(0.25f);
    EXPECT_EQ(take(), (Events{"0:sound:start", "1:sound:blink"}));
}

TEST_F(AnimationStateTest, HigherTracksOverrideWhatTheyKey) {
    Skeleton skeleton(data);
    state.setAnimation(0, "wave", false);
    state.setAnimation(1, "blink", true);
    state.update(1.0f);
    take();
    state.apply(skeleton);
    EXPECT_FLOAT_EQ(skeleton.slots()[0].color.r, 1);  // blink's red, not wave's grey
    EXPECT_NEAR(skeleton.slots()[0].color.a, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(skeleton.bones()[1].rotation, 180, 1e-3f);  // wave still turns the body

    // Without blink, wave's grey shows through again. The pose is worked out from the tracks still
    // playing, so nothing of the cleared track stays behind in the skeleton.
    state.clearTrack(1);
    state.apply(skeleton);
    EXPECT_NEAR(skeleton.slots()[0].color.r, 0.5f, 1e-5f);

    state.clearTracks();
    state.apply(skeleton);  // nothing playing: the setup pose
    EXPECT_FLOAT_EQ(skeleton.bones()[1].rotation, 90);
    EXPECT_FLOAT_EQ(skeleton.slots()[0].color.r, 1);
    state.update(1.0f);
    EXPECT_TRUE(take().empty());
}

TEST_F(AnimationStateTest, LoopingPoseWraps) {
    Skeleton skeleton(data);
    state.setAnimation(0, "wave", true);
    state.update(2.5f);
    EXPECT_FLOAT_EQ(state.getCurrent(0)->getAnimationTime(), 0.5f);
    state.apply(skeleton);
    // 2.5 s is 0.5 s into the second loop. 135 lies halfway between the setup rotation of 90 and
    // the 180 that wave reaches at 1 s.
    EXPECT_NEAR(skeleton.bones()[1].rotation, 135, 1e-3f);
}

TEST_F(AnimationStateTest, SetAnimationRestartsTheTrack) {
    state.setAnimation(0, "wave", false);
    state.update(1.5f);
    take();
    auto again = state.setAnimation(0, "wave", false);
    EXPECT_EQ(state.getCurrent(0), again);
    state.update(0.25f);
    // The event at time 0 fires again because the new entry starts from its own beginning, though
    // the same animation had already reached 1.5 s.
    EXPECT_EQ(take(), (Events{"0:sound:start"}));
}

TEST_F(AnimationStateTest, QueuedEntryStartsWhenThePreviousEnds) {
    state.setAnimation(0, "wave", false);
    auto next = state.addAnimation(0, "blink", false);
    ASSERT_NE(next, nullptr);
    // The part of the step beyond wave's end is passed on: 2.25 - 2 leaves blink at 0.25 within
    // the same update.
    state.update(2.25f);  // wave's three events, then blink from 0 to 0.25
    EXPECT_EQ(take(), (Events{"0:sound:start", "0:sound:beep", "0:end:", "0:sound:blink"}));
    EXPECT_EQ(state.getCurrent(0), next);
    EXPECT_DOUBLE_EQ(next->getTrackTime(), 0.25);
}

TEST_F(AnimationStateTest, QueuedAfterALoopStartsAtTheEndOfTheRunningLoop) {
    state.setAnimation(0, "wave", true);
    state.update(2.5f);  // in the second loop
    take();
    state.addAnimation(0, "blink", false);
    state.update(1.0f);  // 3.5: still looping
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "wave");
    state.update(1.0f);  // 4.5: blink started at 4
    EXPECT_EQ(state.getCurrent(0)->getAnimationName(), "blink");
    // The loop that would have begun at 4 never starts, so there is no "sound:start" between
    // wave's end and blink.
    EXPECT_EQ(take(), (Events{"0:sound:beep", "0:end:", "0:sound:blink"}));
}

TEST_F(AnimationStateTest, QueuedWithADelay) {
    state.setAnimation(0, "wave", true);
    // An explicit delay replaces the wait for the end of the loop. Blink takes over at 0.5 s,
    // before wave gets to its beep at 1.
    state.addAnimation(0, "blink", false, 0.5f);
    state.update(0.75f);
    EXPECT_EQ(take(), (Events{"0:sound:start", "0:sound:blink"}));
}

TEST_F(AnimationStateTest, ListenerMayReplaceTheTrackWhileEventsAreDispatched) {
    state.setEventListener([this](int track, const std::string& name, const std::string& value) {
        fired.push_back(name + ":" + value);
        if (value == "beep") state.setAnimation(track, "blink", false);
    });
    state.setAnimation(0, "wave", true);
    // The new entry does not receive the rest of this 5 s step either: blink's own event fires
    // only in the next update.
    state.update(5.0f);  // the events after the first beep belonged to the replaced entry
    EXPECT_EQ(take(), (Events{"sound:start", "sound:beep"}));
    state.update(0.25f);
    EXPECT_EQ(take(), (Events{"sound:blink"}));
}

TEST_F(AnimationStateTest, ListenerMayClearEverything) {
    state.setEventListener([this](int, const std::string& name, const std::string&) {
        fired.push_back(name);
        state.clearTracks();
        state.setEventListener(nullptr);
    });
    state.setAnimation(0, "wave", false);
    state.setAnimation(1, "blink", false);
    // Events for both tracks fall within this step, but once the first call clears the tracks and
    // removes the listener, neither wave's beep nor blink's event may be delivered.
    state.update(1.0f);
    EXPECT_EQ(take(), (Events{"sound"}));
    EXPECT_EQ(state.getCurrent(0), nullptr);
}

TEST_F(AnimationStateTest, UnknownAnimationsAndTracksGiveNull) {
    testing_support::LogCapture log;
    EXPECT_EQ(state.setAnimation(0, "dance", true), nullptr);
    EXPECT_TRUE(log.contains("Skeleton: no animation \"dance\""));
    // -1 and kMaxTracks lie just outside the valid track range at either end.
    EXPECT_EQ(state.setAnimation(-1, "wave", true), nullptr);
    EXPECT_EQ(state.setAnimation(AnimationState::kMaxTracks, "wave", true), nullptr);
    EXPECT_EQ(state.addAnimation(0, "dance", true), nullptr);
    EXPECT_EQ(state.getCurrent(0), nullptr);
    EXPECT_EQ(state.getCurrent(99), nullptr);
    state.clearTrack(99);  // harmless
    state.update(-1.0f);   // time does not run backwards
    state.setAnimation(0, "wave", false);
    // NaN counts as no time passing. Were it added to the track time, the time would stay NaN from
    // then on.
    state.update(std::numeric_limits<float>::quiet_NaN());
    EXPECT_DOUBLE_EQ(state.getCurrent(0)->getTrackTime(), 0);
}

TEST_F(AnimationStateTest, ZeroLengthLoopFiresOnce) {
    // The only event is at time 0, so the animation has no length. Wrapping the time by that
    // length, or counting a new loop at each step, would break down here.
    const auto one = SkeletonJson::read(R"({"bones": [{"name": "root"}], "events": {"e": {}},
        "animations": {"still": {"events": [{"time": 0, "name": "e", "string": "x"}]}}})",
                                        Atlas::parse("p.png\nsize: 1,1\n", "", "p.atlas"), 1, "still.json");
    AnimationState still(one);
    int count = 0;
    still.setEventListener([&](int, const std::string&, const std::string&) { ++count; });
    still.setAnimation(0, "still", true);
    // The event fires on the first update, and the four that follow must not count as further
    // loops.
    for (int i = 0; i < 5; ++i) still.update(0.5f);
    EXPECT_EQ(count, 1);
}
