/*
 * Simulates one particle system in steps. Each update ages and moves the living particles, removes
 * the dead, then turns the elapsed time into a number of births, which emit fills with randomised
 * values from the config. What a particle needs for its life is drawn once at birth, so later
 * steps are plain arithmetic. Births are held to the capacity fixed by resetSystem, which keeps
 * the particle vector within its reserved storage.
 */
#include "engine/fx/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Variance can push a channel outside 0..1. Clamping both end points is enough, since the blend
// between them stays in range.
Color4F clampColor(Color4F c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

Color4F lerp(const Color4F& a, const Color4F& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

ParticleEmitter::ParticleEmitter(const ParticleConfig& config, uint64_t seed) : _config(config), _state(seed) {
    resetSystem();
}

// Leaves particles and clock alone. resetSystem in turn leaves the generator alone, so repeating a
// run exactly takes both calls.
void ParticleEmitter::setSeed(uint64_t seed) { _state = seed; }

float ParticleEmitter::random11() {
    // SplitMix64: small, fast, and the same numbers on every platform (unlike <random>'s
    // distributions, whose results the standard leaves to the library).
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly: 0 gives -1, 8388608 gives 0, and the largest, 16777215,
    // falls just short of 1.
    return static_cast<float>(z >> 40) * (2.0f / 16777216.0f) - 1.0f;
}

void ParticleEmitter::resetSystem() {
    _capacity = static_cast<size_t>(std::clamp(_config.maxParticles, 0, ParticleConfig::kMaxParticlesLimit));
    _particles.clear();
    _particles.reserve(_capacity);
    _elapsed = 0;
    _pending = 0;
    _active = true;
}

void ParticleEmitter::stopSystem() {
    _active = false;
    _pending = 0;
}

// The caller must have checked for room. The order of the random draws is part of the result:
// adding, removing or moving one changes every later particle for a given seed. The braced
// initialisers matter too, as they evaluate left to right, which function arguments do not
// promise.
void ParticleEmitter::emit(Vec2 origin) {
    const ParticleConfig& c = _config;
    Particle p;
    p.origin = origin;
    p.life = std::max(0.0f, c.life + c.lifeVar * random11());
    p.position = {c.sourcePositionVar.x * random11(), c.sourcePositionVar.y * random11()};

    p.startColor = clampColor({c.startColor.r + c.startColorVar.r * random11(), c.startColor.g + c.startColorVar.g * random11(),
                               c.startColor.b + c.startColorVar.b * random11(), c.startColor.a + c.startColorVar.a * random11()});
    p.endColor = clampColor({c.endColor.r + c.endColorVar.r * random11(), c.endColor.g + c.endColorVar.g * random11(),
                             c.endColor.b + c.endColorVar.b * random11(), c.endColor.a + c.endColorVar.a * random11()});
    p.color = p.startColor;
    p.startSize = std::max(0.0f, c.startSize + c.startSizeVar * random11());
    // Exactly -1 means "keep the start size" and skips a draw; other negative sizes end up at 0.
    p.endSize = c.endSize == -1 ? p.startSize : std::max(0.0f, c.endSize + c.endSizeVar * random11());
    p.size = p.startSize;
    p.startRotation = c.startSpin + c.startSpinVar * random11();
    p.endRotation = c.endSpin + c.endSpinVar * random11();
    p.rotation = p.startRotation;

    const float angle = c.angle + c.angleVar * random11();
    if (c.mode == ParticleConfig::EmitterMode::Gravity) {
        const float speed = c.speed + c.speedVar * random11();
        const float a = degreesToRadians(angle);
        p.velocity = Vec2{std::cos(a), std::sin(a)} * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
    } else {
        p.angle = angle;
        p.radius = c.startRadius + c.startRadiusVar * random11();
        const float endRadius = c.endRadius + c.endRadiusVar * random11();
        // Going from radius 100 to 20 over 4 s gives -20 points per second. With no life there is
        // no rate to compute, and the particle dies at the next update.
        p.deltaRadius = p.life > 0 ? (endRadius - p.radius) / p.life : 0;
        p.degreesPerSecond = c.rotatePerSecond + c.rotatePerSecondVar * random11();
        const float a = degreesToRadians(p.angle);
        // Replaces the offset drawn from sourcePositionVar, which has no effect in radius mode.
        p.position = Vec2{std::cos(a), std::sin(a)} * p.radius;
    }
    _particles.push_back(p);
}

void ParticleEmitter::update(float dt, Vec2 origin) {
    // Written as a negation so that NaN also becomes 0.
    if (!(dt > 0)) dt = 0;

    // Age and move the living particles; the dead are swapped out (their order does not matter).
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle moves into the gap and i stays put, so that particle, not yet aged
            // in this step, is handled next.
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        if (_config.mode == ParticleConfig::EmitterMode::Gravity) {
            const Vec2 radial = p.position.getNormalized();
            // The radial direction turned 90 degrees counter-clockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential{-radial.y, radial.x};
            const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + _config.gravity;
            // Velocity changes before position, so the path depends somewhat on the step size.
            // Gravity is read from the config, not from the particle.
            p.velocity += accel * dt;
            p.position += p.velocity * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            const float a = degreesToRadians(p.angle);
            p.position = Vec2{std::cos(a), std::sin(a)} * p.radius;
        }
        const float t = p.age / p.life;  // life > age >= 0 here
        p.color = lerp(p.startColor, p.endColor, t);
        p.size = std::max(0.0f, p.startSize + (p.endSize - p.startSize) * t);
        p.rotation = p.startRotation + (p.endRotation - p.startRotation) * t;
        ++i;
    }

    if (_active) {
        double emitTime = dt;
        // Only the part of the step inside the duration emits: with duration 1, elapsed 0.9 and dt
        // 0.25, about 0.1 s counts.
        if (_config.duration >= 0) emitTime = std::clamp(static_cast<double>(_config.duration) - _elapsed, 0.0, emitTime);
        _pending += emitTime * std::max(0.0f, _config.emissionRate);
        // The epsilon absorbs the rounding of sums such as 10 × (0.1 + 0.1 + ...).
        const double whole = std::floor(_pending + 1e-9);
        // At 10 per second and dt 0.25, 2.5 are pending: 2 are born and 0.5 is carried, so the
        // next step makes 3. The epsilon can round up past the sum, hence the floor at 0.
        _pending = std::max(0.0, _pending - whole);
        const size_t room = _capacity - std::min(_capacity, _particles.size());
        // Compared as doubles, so a huge count is cut to the room before it is converted to an
        // integer.
        const size_t n = static_cast<size_t>(std::min(whole, static_cast<double>(room)));
        for (size_t i = 0; i < n; ++i) emit(origin);
    }
    _elapsed += dt;
    // Checked after emitting, so the final partial step still gives its particles. A duration of 0
    // stops at the first update with none born.
    if (_active && _config.duration >= 0 && _elapsed >= _config.duration) stopSystem();
}

}  // namespace engine
