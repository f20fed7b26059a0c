#pragma once
// ParticleSystem: a node that runs a ParticleEmitter (docs/particle-format.md); ParticleSystemQuad
// draws each particle as one textured square.
//
// Space: the emitter sits at the node's local origin (content size zero). Where living particles
// go when the node moves is the position type:
//   GROUPED  - they move with the node (kept in its space);
//   RELATIVE - they stay where they were born in the parent's space, so moving the node leaves them
//              behind, but moving the parent carries them;
//   FREE     - they stay where they were born in world space (the default).
// Sizes and offsets are points in the node's space, so setScale scales the whole effect.
// Time: a per-frame update (scheduled at creation; runs while on the stage) steps the emitter;
// with auto-remove on, the node removes itself from its parent once emission has ended and the
// last particle died.
// Colour: particle colours are straight RGBA 0..1, multiplied by the node's displayed colour and
// opacity, and given to the renderer premultiplied. Textures are premultiplied, so a source factor
// GL_SRC_ALPHA from the file is drawn as GL_ONE (the same look). No texture: solid squares.
// Errors: create gives null and a "ParticleSystem: " log line when the file is missing or is no
// plist; a texture that cannot be loaded is logged and the squares are drawn solid.
#include <cstdint>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/fx/ParticleEmitter.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };

    void setTexture(Texture2D* texture) { _texture = texture; requestRedraw(); }
    Texture2D* getTexture() const { return _texture.get(); }

    // Apply to particles born from now on.
    void setStartColor(const Color4F& c) { _emitter.config().startColor = c; }
    const Color4F& getStartColor() const { return _emitter.config().startColor; }
    void setStartColorVar(const Color4F& c) { _emitter.config().startColorVar = c; }
    const Color4F& getStartColorVar() const { return _emitter.config().startColorVar; }
    void setEndColor(const Color4F& c) { _emitter.config().endColor = c; }
    const Color4F& getEndColor() const { return _emitter.config().endColor; }
    void setEndColorVar(const Color4F& c) { _emitter.config().endColorVar = c; }
    const Color4F& getEndColorVar() const { return _emitter.config().endColorVar; }

    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; requestRedraw(); }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }  // as the file gives it

    void resetSystem() { _emitter.resetSystem(); }  // starts emitting again from time 0, no particles
    void stopSystem() { _emitter.stopSystem(); }    // stops emitting; living particles play out
    bool isActive() const { return _emitter.isActive(); }
    size_t getParticleCount() const { return _emitter.getParticleCount(); }

    ParticleEmitter& getEmitter() { return _emitter; }
    const ParticleEmitter& getEmitter() const { return _emitter; }

    void update(float dt) override;

protected:
    explicit ParticleSystem(const ParticleConfig& config);
    ~ParticleSystem() override;

    // Where a particle is now, in the node's space.
    Vec2 particlePosition(const Particle& p) const;
    // The origin recorded for particles born now, in the space the position type keeps them in.
    Vec2 currentOrigin() const;

    ParticleEmitter _emitter;
    RefPtr<Texture2D> _texture;
    BlendFunc _blendFunc;
    PositionType _positionType = PositionType::FREE;
    bool _autoRemoveOnFinish = false;
};

class ParticleSystemQuad : public ParticleSystem {
public:
    // Reads the plist (through FileUtils' search paths) and its texture (through the texture
    // cache). Autoreleased, positioned at the file's source position; null on failure.
    static ParticleSystemQuad* create(const std::string& plistFile);
    // The same from a config already read (no texture unless set).
    static ParticleSystemQuad* createWithConfig(const ParticleConfig& config);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint32_t flags) override;

protected:
    using ParticleSystem::ParticleSystem;
};

}  // namespace engine
