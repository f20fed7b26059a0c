/*
 * Steps a particle emitter with the frame time and, at draw, turns its living particles into
 * coloured quads in world space. A plist path is parsed into a config, which becomes a scheduled,
 * autoreleased node, and the texture is attached last. update() passes the emitter the birth
 * origin that currentOrigin() gives for the position type, and draw() maps the recorded origins
 * back into node space. The two switches over the position type are inverses of each other and
 * have to change together.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Each system gets its own seed from one sequence: bursts differ from one another, and a run that
// creates the same systems in the same order sees the same particles.
uint64_t nextSeed() {
    // The count is raised before use, so the first seed is the constant itself and not 0. The
    // multiplier is odd, so modulo 2^64 different counts give different seeds.
    static uint64_t counter = 0;
    return ++counter * 0x2545F4914F6CDD1Dull;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

ParticleSystem::ParticleSystem(const ParticleConfig& config)
    : _emitter(config, nextSeed()), _blendFunc{config.blendSrc, config.blendDst} {
    setPosition(config.sourcePosition);
}

ParticleSystem::~ParticleSystem() = default;

Vec2 ParticleSystem::currentOrigin() const {
    switch (_positionType) {
    case PositionType::FREE: return getNodeToWorldTransform().apply(Vec2::ZERO);
    case PositionType::RELATIVE: return getNodeToParentTransform().apply(Vec2::ZERO);
    case PositionType::GROUPED: break;
    }
    return Vec2::ZERO;
}

void ParticleSystem::update(float dt) {
    // Sampled before the step, so the step in which the last particle dies still asks for the
    // redraw that clears it from the screen.
    const bool wasAlive = !_emitter.isFinished();
    _emitter.update(dt, currentOrigin());
    if (wasAlive) Director::requestRedraw();  // particles moved, were born or died
    // Removal comes last because it may drop the last reference to this node; nothing may touch
    // members after it.
    if (_autoRemoveOnFinish && _emitter.isFinished() && getParent()) removeFromParent();
}

ParticleSystemQuad* ParticleSystemQuad::createWithConfig(const ParticleConfig& config) {
    auto* node = new ParticleSystemQuad(config);
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->scheduleUpdate();
    node->autorelease();
    return node;
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(plistFile);
    if (path.empty()) {
        logAt(LogLevel::Error, "ParticleSystem: \"%s\" not found", plistFile.c_str());
        return nullptr;
    }
    const auto config = ParticleConfig::parse(files->getStringFromFile(path), path);
    if (!config) return nullptr;
    ParticleSystemQuad* node = createWithConfig(*config);
    if (node && !config->texturePath.empty()) {
        Texture2D* texture = TextureCache::getInstance().addImage(config->texturePath);
        if (!texture)
            logAt(LogLevel::Warning, "ParticleSystem: \"%s\": texture \"%s\" could not be loaded; particles drawn solid",
                  plistFile.c_str(), config->texturePath.c_str());
        node->setTexture(texture);
    }
    return node;
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint32_t flags) {
    const auto& particles = _emitter.particles();
    if (particles.empty()) return;

    // Birth origins are kept in world or parent space; one transform brings them into this node.
    AffineTransform originToNode;
    switch (_positionType) {
    case PositionType::FREE: originToNode = nodeToWorld.inverse(); break;
    case PositionType::RELATIVE: originToNode = getParentToNodeTransform(); break;
    case PositionType::GROUPED: break;
    }
    // Premultiplied textures and colours: "source × its alpha" is already in the source.
    BlendFunc blend = _blendFunc;
    // The vertex colour below already carries alpha; GL_SRC_ALPHA would apply it again, giving
    // 0.25 of the colour instead of 0.5 at alpha 0.5.
    if (blend.src == GL_SRC_ALPHA) blend.src = GL_ONE;
    const Color4F tint(_displayedColor, _displayedOpacity / 255.0f);
    Texture2D* texture = _texture.get();

    for (const Particle& p : particles) {
        const float alpha = std::clamp(p.color.a * tint.a, 0.0f, 1.0f);
        if (alpha <= 0 || p.size <= 0) continue;
        const Color4B color{toByte(p.color.r * tint.r * alpha), toByte(p.color.g * tint.g * alpha),
                            toByte(p.color.b * tint.b * alpha), toByte(alpha)};
        // p.position is an offset from the birth origin in node space. For FREE, nodeToWorld later
        // cancels the inverse on the origin, so moving the node leaves the particle in place while
        // its offset still turns and scales with the node.
        const Vec2 centre = originToNode.apply(p.origin) + p.position;
        const float half = p.size * 0.5f;
        const float r = -degreesToRadians(p.rotation);  // clockwise
        // With r = 0 and size 10, cs is 5 and sn is 0, so the corners are (-5, -5), (5, -5), (-5,
        // 5), (5, 5) around the centre: bottom-left, bottom-right, top-left, top-right, the order
        // kU and kV follow.
        const float cs = std::cos(r) * half, sn = std::sin(r) * half;
        // Corner (±1, ±1) turned by r and scaled by half: (x·cs − y·sn, x·sn + y·cs).
        const Vec2 corner[4] = {centre + Vec2{-cs + sn, -sn - cs}, centre + Vec2{cs + sn, sn - cs},
                                centre + Vec2{-cs - sn, -sn + cs}, centre + Vec2{cs - sn, sn + cs}};
        static constexpr float kU[4] = {0, 1, 0, 1}, kV[4] = {1, 1, 0, 0};  // v = 0 is the image's top
        RenderVertex v[4];
        for (int i = 0; i < 4; ++i) {
            const Vec2 w = nodeToWorld.apply(corner[i]);
            v[i] = {w.x, w.y, kU[i], kV[i], color};
        }
        renderer.addQuad(texture, v, blend);
    }
}

}  // namespace engine
