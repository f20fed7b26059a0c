// The particle simulation: counts over time, the duration, lives, interpolation over a life,
// motion in both modes, determinism and the stop/reset pair.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/fx/ParticleEmitter.h"

using namespace engine;

namespace {

// Builds configs in code, advances an emitter by chosen steps and compares counts and particle
// state with values worked out by hand. In a step the living particles age and the expired ones
// leave first; then new ones are born at age 0 while there is room, so a particle first moves in
// the step after its birth. The emitter carries its elapsed time and the unused fraction of a
// birth from step to step, so results depend on the sequence of updates. Motion and interpolation
// tests use a high rate with a maximum of 1 to follow a single particle.
ParticleConfig still(int maxParticles, float rate, float life, float duration = -1) {
    ParticleConfig c;
    c.maxParticles = maxParticles;
    c.emissionRate = rate;
    c.life = life;
    c.duration = duration;
    return c;
}

// Several short steps are not the same as one long step, because particles born in a step survive
// it whatever its length. The steady-state row below would count 30 after a single step of 3 s,
// not 5.
void run(ParticleEmitter& e, float dt, int steps) {
    for (int i = 0; i < steps; ++i) e.update(dt);
}

}  // namespace

TEST(ParticleEmitter, CountIsRateTimesTimeCappedAtMax) {
    struct Case {
        const char* name;
        int maxParticles;
        float rate, life, dt;
        int steps;
        size_t expected;
    };
    // A life of 100 s keeps deaths out of the count; only the steady-state row has them. Neither
    // 0.1f nor 1 / 60.0f is exact in binary, so the carried fraction must not lose a birth that
    // falls on the edge of a step.
    const Case cases[] = {
        {"one per step", 100, 10, 100, 0.1f, 7, 7},
        {"fractions accumulate", 100, 3, 100, 0.1f, 10, 3},            // 0.3 per step
        {"several per step", 100, 60, 100, 1 / 60.0f, 60, 60},
        {"capped at max", 20, 100, 100, 0.1f, 10, 20},
        {"steady state is rate × life", 1000, 10, 0.5f, 0.1f, 30, 5},
        {"zero rate", 10, 0, 1, 0.1f, 10, 0},
        {"zero max", 0, 100, 1, 0.1f, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEmitter e(still(c.maxParticles, c.rate, c.life));
        run(e, c.dt, c.steps);
        EXPECT_EQ(e.getParticleCount(), c.expected);
        // Being active depends on the duration, not on the count: an emitter that is full, or that
        // never emits, still counts as active.
        EXPECT_TRUE(e.isActive());
    }
}

// The life equals the second step exactly, so an age that reaches the life already means death.
// Those deaths make room before the births of the same step.
TEST(ParticleEmitter, CappedEmissionIsNotOwedLater) {
    ParticleEmitter e(still(5, 10, 0.25f));
    e.update(1.0f);  // 10 due, 5 fit
    EXPECT_EQ(e.getParticleCount(), 5u);
    e.update(0.25f);  // the five die; 2.5 are due now, so 2 are born, not the 5 dropped before
    EXPECT_EQ(e.getParticleCount(), 2u);
}

TEST(ParticleEmitter, DurationEndsEmissionAndLivesPlayOut) {
    ParticleEmitter e(still(100, 10, 1, 0.5f));
    // The fifth step both bears the last particle and reaches 0.5 s, so emission is already over
    // when it returns.
    run(e, 0.1f, 5);
    EXPECT_EQ(e.getParticleCount(), 5u);
    EXPECT_FALSE(e.isActive());
    run(e, 0.1f, 5);
    EXPECT_EQ(e.getParticleCount(), 5u);  // no more born, none dead yet at 1.0 s
    run(e, 0.1f, 4);
    EXPECT_GT(e.getParticleCount(), 0u);  // the last, born at 0.5 s, lives until 1.5 s
    // Finished needs both conditions: emission over and no particle left.
    EXPECT_FALSE(e.isFinished());
    run(e, 0.1f, 1);
    EXPECT_EQ(e.getParticleCount(), 0u);
    EXPECT_TRUE(e.isFinished());
}

// Only the part of the step inside the duration emits: 10 × 0.5 = 5 particles, not 10 × 3 = 30.
TEST(ParticleEmitter, ALargeStepEmitsOnlyWithinTheDuration) {
    ParticleEmitter e(still(100, 10, 10, 0.5f));
    e.update(3.0f);
    EXPECT_EQ(e.getParticleCount(), 5u);
    EXPECT_FALSE(e.isActive());
}

TEST(ParticleEmitter, ColourSizeAndRotationAtTheMiddleOfLife) {
    ParticleConfig c = still(1, 1000, 2);
    c.startColor = {1, 0, 0, 1};
    c.endColor = {0, 0.5f, 1, 0};
    c.startSize = 10;
    c.endSize = 30;
    c.startSpin = 0;
    c.endSpin = 90;
    ParticleEmitter e(c);
    e.update(0.25f);  // born now, age 0
    ASSERT_EQ(e.getParticleCount(), 1u);
    EXPECT_EQ(e.particles()[0].color, c.startColor);
    EXPECT_FLOAT_EQ(e.particles()[0].size, 10);
    // The single place stays taken until age 2, so this is still the particle born above, halfway
    // through its life.
    run(e, 0.25f, 4);  // age 1 of 2
    const Particle& p = e.particles()[0];
    EXPECT_FLOAT_EQ(p.age, 1);
    EXPECT_FLOAT_EQ(p.color.r, 0.5f);
    EXPECT_FLOAT_EQ(p.color.g, 0.25f);
    EXPECT_FLOAT_EQ(p.color.b, 0.5f);
    EXPECT_FLOAT_EQ(p.color.a, 0.5f);
    EXPECT_FLOAT_EQ(p.size, 20);
    EXPECT_FLOAT_EQ(p.rotation, 45);
}

// Treated as a real size, -1 would shrink the particle: at age 0.5 of 1 it would be 12 + (-1 - 12)
// × 0.5 = 5.5.
TEST(ParticleEmitter, EndSizeMinusOneKeepsTheStartSize) {
    ParticleConfig c = still(1, 1000, 1);
    c.startSize = 12;
    c.endSize = -1;
    ParticleEmitter e(c);
    run(e, 0.25f, 3);
    EXPECT_FLOAT_EQ(e.particles()[0].size, 12);
}

TEST(ParticleEmitter, VariancesStayInRangeAndColoursAreClamped) {
    ParticleConfig c = still(200, 2000, 1);
    c.startColor = {0.9f, 0.5f, 0.1f, 1};
    c.startColorVar = {0.2f, 0.2f, 0.2f, 0};
    c.startSize = 4;
    c.startSizeVar = 10;  // may go below zero: clamped
    ParticleEmitter e(c);
    // 2000 × 0.1 = 200 births fill the emitter at once. Red is drawn from 0.7 to 1.1 and blue from
    // -0.1 to 0.3, so both need the clamp to 0..1; size is drawn from -6 to 14.
    e.update(0.1f);
    ASSERT_EQ(e.getParticleCount(), 200u);
    // The range checks would also pass if variance were ignored, so at least one green value has
    // to lie clearly away from 0.5.
    bool spread = false;
    for (const Particle& p : e.particles()) {
        EXPECT_LE(p.startColor.r, 1.0f);
        EXPECT_GE(p.startColor.r, 0.7f);
        EXPECT_GE(p.startColor.b, 0.0f);
        EXPECT_LE(p.startColor.b, 0.3f);
        EXPECT_FLOAT_EQ(p.startColor.a, 1);
        EXPECT_GE(p.startSize, 0);
        EXPECT_LE(p.startSize, 14);
        spread = spread || std::fabs(p.startColor.g - 0.5f) > 0.05f;
    }
    EXPECT_TRUE(spread);
}

TEST(ParticleEmitter, SameSeedSameParticles) {
    ParticleConfig c = still(50, 100, 1);
    c.speed = 50;
    c.speedVar = 20;
    c.angleVar = 180;
    c.sourcePositionVar = {10, 10};
    ParticleEmitter a(c, 42), b(c, 42), other(c, 7);
    for (int i = 0; i < 10; ++i) {
        a.update(0.05f);
        b.update(0.05f);
        other.update(0.05f);
    }
    // The loop indexes all three emitters by the count of the first. The seed does not change how
    // many are born: 5 a step, 50 in all, and none reaches its life of 1 s.
    ASSERT_EQ(a.getParticleCount(), b.getParticleCount());
    bool differs = false;
    for (size_t i = 0; i < a.getParticleCount(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        differs = differs || !(a.particles()[i].position == other.particles()[i].position);
    }
    EXPECT_TRUE(differs);
}

TEST(ParticleEmitter, GravityModeMotion) {
    struct Case {
        const char* name;
        float angle, speed;
        Vec2 gravity;
        Vec2 expected;  // after one step of 0.5 s following the birth step
    };
    const Case cases[] = {
        {"angle 0 goes right", 0, 10, {}, {5, 0}},
        {"angle 90 goes up", 90, 10, {}, {0, 5}},
        {"angle 180 goes left", 180, 10, {}, {-5, 0}},
        // Velocity first takes the step's acceleration, then moves the particle (−4 × 0.5 × 0.5).
        {"gravity pulls", 0, 0, {0, -4}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleConfig config = still(1, 1000, 10);
        config.angle = c.angle;
        config.speed = c.speed;
        config.gravity = c.gravity;
        ParticleEmitter e(config);
        // Bears the particle at the origin without moving it, so the next step alone makes the
        // expected distance: 10 × 0.5 = 5.
        e.update(0.01f);
        e.update(0.5f);
        ASSERT_EQ(e.getParticleCount(), 1u);
        EXPECT_NEAR(e.particles()[0].position.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(e.particles()[0].position.y, c.expected.y, 1e-4f);
    }
}

TEST(ParticleEmitter, RadialAccelerationPushesAwayAndTangentialTurnsCounterClockwise) {
    ParticleConfig c = still(1, 1000, 10);
    c.angle = 0;
    c.speed = 10;
    c.radialAccel = 100;
    ParticleEmitter outward(c);
    outward.update(0.01f);
    // At the origin there is no outward direction yet, so this step moves it by speed alone, 10 ×
    // 0.1 = 1. The next raises the speed to 10 + 100 × 0.1 = 20 and adds 2, giving x = 3; without
    // the acceleration x would be 2.
    outward.update(0.1f);  // at (1, 0): pushed further along +x
    outward.update(0.1f);
    EXPECT_GT(outward.particles()[0].position.x, 2.0f + 0.5f);
    EXPECT_NEAR(outward.particles()[0].position.y, 0, 1e-5f);

    c.radialAccel = 0;
    c.tangentialAccel = 100;
    ParticleEmitter around(c);
    around.update(0.01f);
    around.update(0.1f);
    around.update(0.1f);
    // The last step gives an upward speed of 100 × 0.1 = 10, hence y = 1.
    EXPECT_GT(around.particles()[0].position.y, 0.5f);  // turned towards +y
}

TEST(ParticleEmitter, RadiusModeCircles) {
    ParticleConfig c = still(1, 1000, 1);
    c.mode = ParticleConfig::EmitterMode::Radius;
    c.angle = 0;
    c.startRadius = 10;
    c.endRadius = 0;
    c.rotatePerSecond = 90;
    ParticleEmitter e(c);
    e.update(0.25f);
    EXPECT_NEAR(e.particles()[0].position.x, 10, 1e-4f);
    run(e, 0.25f, 2);  // age 0.5: radius 5, angle 45°
    // The radius shrinks over the life while the angle grows with the seconds lived; at 45° sine
    // and cosine are both √0.5, so x and y are about 3.54.
    EXPECT_NEAR(e.particles()[0].position.x, 5 * std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(e.particles()[0].position.y, 5 * std::sqrt(0.5f), 1e-4f);
}

// One particle is born per step. The second origin must not overwrite that of the older particle,
// which keeps the lower index.
TEST(ParticleEmitter, BirthOriginIsRecorded) {
    ParticleEmitter e(still(10, 10, 10));
    e.update(0.1f, {3, 4});
    e.update(0.1f, {7, 8});
    ASSERT_EQ(e.getParticleCount(), 2u);
    EXPECT_EQ(e.particles()[0].origin, (Vec2{3, 4}));
    EXPECT_EQ(e.particles()[1].origin, (Vec2{7, 8}));
}

TEST(ParticleEmitter, StopAndReset) {
    ParticleEmitter e(still(100, 10, 1));
    run(e, 0.1f, 3);
    e.stopSystem();
    EXPECT_FALSE(e.isActive());
    run(e, 0.1f, 3);
    EXPECT_EQ(e.getParticleCount(), 3u);  // living ones stay, no new ones
    e.resetSystem();
    EXPECT_TRUE(e.isActive());
    EXPECT_EQ(e.getParticleCount(), 0u);
    EXPECT_EQ(e.getElapsed(), 0);
    run(e, 0.1f, 2);
    EXPECT_EQ(e.getParticleCount(), 2u);
}

TEST(ParticleEmitter, ZeroLifeParticlesDieAtTheNextStep) {
    ParticleEmitter e(still(10, 10, 0));
    e.update(0.1f);
    EXPECT_EQ(e.getParticleCount(), 1u);
    e.update(0.1f);
    EXPECT_EQ(e.getParticleCount(), 1u);  // the old one died, a new one was born
    e.stopSystem();
    // A step of no length still removes a particle whose age has reached its life, here 0 of 0;
    // being stopped, the emitter bears no replacement.
    e.update(0.0f);
    EXPECT_TRUE(e.isFinished());
}
