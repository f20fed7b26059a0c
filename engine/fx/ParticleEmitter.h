#pragma once
// The simulation of one particle system, without any drawing: emission, life, motion, colour,
// size and rotation of every particle. Deterministic: its random numbers come from its own seeded
// generator, and it advances only by the steps it is given.
//
// Emission accumulates fractional particles: after emitting for t seconds at rate r, floor(r·t)
// particles were made, less those that did not fit under maxParticles (they are dropped, not owed).
// Emission runs for the config's duration (a negative duration: until stop()), then the system is
// no longer active; the living particles play out their lives. In one update(dt) the living
// particles first age by dt (those at or past their life die), then the new ones are born with age
// 0, so with steps that divide the times exactly a particle born at t dies at t + life.
// Colour, size and rotation go linearly from their start to their end value over a particle's life.
//
// Positions: a particle's `position` is its offset from where it was born; `origin` is where the
// emitter was then (the `origin` passed to that update). The node that shows the emitter chooses
// the space of origins: particles that follow the emitter pass (0, 0) always.
// Memory: storage for maxParticles is reserved up front; update() does not allocate.
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/fx/ParticleConfig.h"

namespace engine {

struct Particle {
    Vec2 position;             // points, from the birth point
    Vec2 origin;               // the emitter's position at birth
    Vec2 velocity;             // gravity mode, points/s
    float radialAccel = 0, tangentialAccel = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode (angle: degrees)
    Color4F startColor, endColor, color;  // straight RGBA 0..1
    float startSize = 0, endSize = 0, size = 0;
    float startRotation = 0, endRotation = 0, rotation = 0;
    float age = 0, life = 0;   // seconds
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(const ParticleConfig& config, uint64_t seed = 1);

    // Settings for particles born from now on; changing maxParticles takes effect at resetSystem.
    ParticleConfig& config() { return _config; }
    const ParticleConfig& config() const { return _config; }

    void resetSystem();  // removes every particle and starts emitting again from time 0
    void stopSystem();   // stops emitting; the living particles play out
    void setSeed(uint64_t seed);

    void update(float dt, Vec2 origin = Vec2::ZERO);

    bool isActive() const { return _active; }                        // still emitting
    bool isFinished() const { return !_active && _particles.empty(); }
    size_t getParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& particles() const { return _particles; }
    double getElapsed() const { return _elapsed; }                   // seconds since the reset

private:
    float random11();  // uniform in [-1, 1]
    void emit(Vec2 origin);

    ParticleConfig _config;
    std::vector<Particle> _particles;
    size_t _capacity = 0;
    uint64_t _state = 0;
    double _elapsed = 0;
    double _pending = 0;  // fractional particles owed by the emission rate
    bool _active = true;
};

}  // namespace engine
