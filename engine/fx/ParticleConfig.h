#pragma once
// The settings of a particle emitter, read from a particle property list (Apple plist XML; keys in
// docs/particle-format.md). A plain value type: the game may change it (colours) before emitting.
//
// Units: points, seconds, degrees (angles counter-clockwise from +x; particle rotations clockwise
// like node rotations), colours straight RGBA 0..1, blend factors as OpenGL enum values.
// Every "...Var" is a variance: the value used is base + variance × a random number in [-1, 1].
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Math.h"

namespace engine {

struct ParticleConfig {
    enum class EmitterMode { Gravity = 0, Radius = 1 };
    static constexpr int kMaxParticlesLimit = 10000;  // larger "maxParticles" are clamped (logged)

    EmitterMode mode = EmitterMode::Gravity;
    int maxParticles = 0;
    float duration = -1;                 // seconds of emission; negative: forever
    float emissionRate = 0;              // particles per second
    float life = 1, lifeVar = 0;         // seconds
    float angle = 90, angleVar = 0;      // direction of emission
    Vec2 sourcePosition;                 // the emitter's initial position (the node's position)
    Vec2 sourcePositionVar;              // spread of the particles around the emitter
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    float startSize = 0, startSizeVar = 0;
    float endSize = -1, endSizeVar = 0;  // endSize -1: each particle keeps its start size
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    uint32_t blendSrc = 1, blendDst = 0x0303;  // GL_ONE, GL_ONE_MINUS_SRC_ALPHA
    std::string texturePath;             // the texture beside the plist; empty when none given

    // Gravity mode.
    Vec2 gravity;                        // points/s²
    float speed = 0, speedVar = 0;       // points/s
    float radialAccel = 0, radialAccelVar = 0;          // away from the emission point, points/s²
    float tangentialAccel = 0, tangentialAccelVar = 0;  // counter-clockwise around it, points/s²

    // Radius mode: particles circle the emitter, the radius going from start to end over a life.
    float startRadius = 0, startRadiusVar = 0;  // "maxRadius"
    float endRadius = 0, endRadiusVar = 0;      // "minRadius"
    float rotatePerSecond = 0, rotatePerSecondVar = 0;  // degrees/s counter-clockwise

    // Reads the plist text. `plistPath` is where it came from: textureFileName is taken relative
    // to its folder, and log lines name it. Nullopt with a "ParticleSystem: " log line when the text
    // is not a plist dictionary; unusable values are replaced by defaults with a log line.
    static std::optional<ParticleConfig> parse(std::string_view xml, std::string_view plistPath);
};

}  // namespace engine
