// The scrolled position without nodes: drags inside and past the edges, with and without bounce; the
// bounce back; inertia from the release speed, its decay and its end at an edge; timed scrolls.
#include "engine/ui/ScrollMotion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::ui::ScrollMotion;
using Phase = ScrollMotion::Phase;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Range [−400, 0]: a list 400 points taller than its view, at its top (position −400).
ScrollMotion motion(bool bounce = true, bool inertia = true) {
    ScrollMotion m;
    ScrollMotion::Settings s;
    s.bounce = bounce;
    s.inertia = inertia;
    m.setSettings(s);
    m.setRange(-400, 0);
    m.jumpTo(-400);
    return m;
}

// A drag of `frames` frames moving `perFrame` points each, then the release.
void flick(ScrollMotion& m, float perFrame, int frames) {
    m.beginDrag();
    for (int i = 0; i < frames; ++i) {
        m.dragBy(perFrame);
        m.sample(kDt);
    }
    m.endDrag();
}

// Steps until the motion rests; the frames it took (capped).
int settle(ScrollMotion& m, float dt = kDt) {
    int frames = 0;
    while (m.isMoving() && frames < 100000) {
        m.step(dt);
        ++frames;
    }
    return frames;
}

TEST(ScrollMotion, ADragInsideTheRangeFollowsTheFinger) {
    ScrollMotion m = motion();
    m.beginDrag();
    m.dragBy(150);
    m.dragBy(-50);
    EXPECT_FLOAT_EQ(m.getPosition(), -300);
    EXPECT_EQ(m.getPhase(), Phase::DRAGGING);
}

TEST(ScrollMotion, PastAnEdgeTheContentLagsWithBounceAndStopsWithout) {
    struct Case {
        bool bounce;
        float drag;
        float expected;
    };
    // Resistance 0.5 and at most 100 points out by default.
    for (const Case& c : {Case{true, -40, -420}, Case{true, -1000, -500}, Case{false, -40, -400},
                          Case{false, 1000, 0}}) {
        ScrollMotion m = motion(c.bounce);
        m.beginDrag();
        m.dragBy(c.drag);
        EXPECT_FLOAT_EQ(m.getPosition(), c.expected) << "bounce " << c.bounce << " drag " << c.drag;
    }
    // Turning back: with bounce it comes in through the resisted part; without, at once.
    ScrollMotion with = motion(true);
    with.beginDrag();
    with.dragBy(-1000);
    with.dragBy(10);
    EXPECT_FLOAT_EQ(with.getPosition(), -495);
    ScrollMotion without = motion(false);
    without.beginDrag();
    without.dragBy(-1000);
    without.dragBy(10);
    EXPECT_FLOAT_EQ(without.getPosition(), -390);
}

TEST(ScrollMotion, ReleasedPastAnEdgeItBouncesBackInItsDuration) {
    ScrollMotion m = motion();
    m.beginDrag();
    m.dragBy(-60);
    m.endDrag();
    EXPECT_EQ(m.getPhase(), Phase::BOUNCING);
    const int frames = settle(m);
    EXPECT_GE(frames, 18);  // 0.3 s of 1/60 s frames, give or take the rounding of the sum
    EXPECT_LE(frames, 19);
    EXPECT_FLOAT_EQ(m.getPosition(), -400);
    EXPECT_EQ(m.getPhase(), Phase::IDLE);
}

TEST(ScrollMotion, InertiaCarriesOnFromTheReleaseSpeedAndSlowsDown) {
    ScrollMotion m = motion();
    flick(m, 5, 10);  // 300 points/s
    ASSERT_EQ(m.getPhase(), Phase::INERTIA);
    EXPECT_NEAR(m.getVelocity(), 300, 1e-3);
    const float released = m.getPosition();
    m.step(kDt);
    const float firstStep = m.getPosition() - released;
    settle(m);
    EXPECT_EQ(m.getPhase(), Phase::IDLE);
    // Exponential decay travels (v0 − vstop) / k; nothing beyond.
    EXPECT_NEAR(m.getPosition() - released, (300 - 10) / 2.5f, 1.0f);
    EXPECT_GT(firstStep, 4.8f);  // a little under v·dt: it slows within the step
    EXPECT_LT(firstStep, 5.0f);
}

TEST(ScrollMotion, NoInertiaOrASlowReleaseComesToRestAtOnce) {
    ScrollMotion off = motion(true, false);
    flick(off, 5, 10);
    EXPECT_EQ(off.getPhase(), Phase::IDLE);
    ScrollMotion slow = motion();
    flick(slow, 0.1f, 10);  // 6 points/s, under the stop speed
    EXPECT_EQ(slow.getPhase(), Phase::IDLE);
    // A finger that stops before lifting leaves no speed either: only the last 0.1 s counts.
    ScrollMotion held = motion();
    held.beginDrag();
    for (int i = 0; i < 10; ++i) {
        held.dragBy(5);
        held.sample(kDt);
    }
    for (int i = 0; i < 10; ++i) held.sample(kDt);
    held.endDrag();
    EXPECT_EQ(held.getPhase(), Phase::IDLE);
}

TEST(ScrollMotion, InertiaIntoAnEdgeStopsThereWithoutBounceAndComesBackWithIt) {
    ScrollMotion without = motion(false);
    without.jumpTo(-200);
    flick(without, 20, 5);  // to −100 at 1200 points/s, towards the edge at 0
    settle(without);
    EXPECT_FLOAT_EQ(without.getPosition(), 0);

    ScrollMotion with = motion(true);
    with.jumpTo(-200);
    flick(with, 20, 5);
    float furthest = with.getPosition();
    while (with.isMoving()) {
        with.step(kDt);
        furthest = std::max(furthest, with.getPosition());
    }
    EXPECT_GT(furthest, 0);
    EXPECT_LE(furthest, 100);
    EXPECT_FLOAT_EQ(with.getPosition(), 0);
}

TEST(ScrollMotion, InertiaDoesNotDependOnTheFrameStep) {
    ScrollMotion a = motion(), b = motion();
    flick(a, 4, 10);
    flick(b, 4, 10);
    for (int i = 0; i < 30; ++i) a.step(kDt);
    for (int i = 0; i < 15; ++i) b.step(2 * kDt);
    EXPECT_NEAR(a.getPosition(), b.getPosition(), 1e-2);
}

TEST(ScrollMotion, TimedScrollsAndJumpsStayInTheRange) {
    ScrollMotion m = motion();
    m.scrollTo(100, 0.5f, true);
    EXPECT_EQ(m.getPhase(), Phase::AUTO_SCROLLING);
    m.step(0.25f);
    EXPECT_GT(m.getPosition(), -200);  // eased out: past half way at half time
    m.step(0.25f);
    EXPECT_FLOAT_EQ(m.getPosition(), 0);
    EXPECT_EQ(m.getPhase(), Phase::IDLE);
    m.scrollTo(-200, 0.5f, false);
    m.step(0.25f);
    EXPECT_FLOAT_EQ(m.getPosition(), -100);  // linear
    m.jumpTo(-1000);
    EXPECT_FLOAT_EQ(m.getPosition(), -400);
    // A narrower range clamps a resting position.
    m.setRange(-100, 0);
    EXPECT_FLOAT_EQ(m.getPosition(), -100);
    m.setRange(50, -10);  // upside down: one point
    EXPECT_FLOAT_EQ(m.getMinimum(), 50);
    EXPECT_FLOAT_EQ(m.getMaximum(), 50);
    EXPECT_FLOAT_EQ(m.getPosition(), 50);
}

}  // namespace
