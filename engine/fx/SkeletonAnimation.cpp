/*
 * Loads a skeleton with its atlas into a scene node, advances its animation tracks on update and
 * draws the slots as textured quads. Time and pose are kept apart: update() and the calls that
 * change tracks mark the pose dirty, and poseIfNeeded() rebuilds the skeleton when drawing or a
 * query next needs it. Code that reads the posed _skeleton has to call poseIfNeeded() first, or it
 * sees the previous pose. Texture pages are matched to attachments by index, so the page list
 * keeps the atlas order.
 */
#include "engine/fx/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/fx/SkeletonAtlas.h"
#include "engine/fx/SkeletonJson.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Stores the resolved path through fullPath, so the caller can find files beside this one; an
// empty path means not found and becomes an exception.
std::string readWholeFile(const std::string& name, const char* what, std::string* fullPath) {
    FileUtils* files = FileUtils::getInstance();
    *fullPath = files->fullPathForFilename(name);
    if (fullPath->empty()) throw std::runtime_error(std::string(what) + " \"" + name + "\": file not found");
    return files->getStringFromFile(*fullPath);
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
    std::string atlasPath, jsonPath;
    const std::string atlasText = readWholeFile(atlasFile, "Skeleton atlas", &atlasPath);
    // The atlas has to be parsed before the skeleton, because SkeletonJson::read() takes it as
    // input.
    const skel::Atlas atlas = skel::Atlas::parse(atlasText, folderOf(atlasPath), atlasFile);
    const std::string jsonText = readWholeFile(jsonFile, "Skeleton", &jsonPath);
    std::shared_ptr<const skel::SkeletonData> data = skel::SkeletonJson::read(jsonText, atlas, scale, jsonFile);

    std::vector<RefPtr<Texture2D>> pages;
    for (const skel::AtlasPage& page : atlas.pages()) {
        Texture2D* texture = page.file.empty() ? nullptr : TextureCache::getInstance().addImage(page.file);
        if (!texture) {
            logAt(LogLevel::Error, "Skeleton: \"%s\": page \"%s\" could not be loaded; its attachments are not drawn",
                  atlasFile.c_str(), page.file.c_str());
        } else if (!page.linearFilter) {
            texture->setAliasTexParameters();
        }
        // A null texture is stored too: skipping it would shift later pages and give attachments
        // the wrong texture.
        pages.emplace_back(texture);
    }

    auto* node = new SkeletonAnimation(data, std::move(pages));
    if (!node->init()) {
        // Released here because the exception leaves before autorelease() below.
        node->release();
        throw std::runtime_error("Skeleton \"" + jsonFile + "\": the node could not be initialised");
    }
    node->scheduleUpdate();
    node->autorelease();
    return node;
}

SkeletonAnimation::SkeletonAnimation(const std::shared_ptr<const skel::SkeletonData>& data,
                                     std::vector<RefPtr<Texture2D>> pages)
    : _skeleton(data), _state(data), _pages(std::move(pages)) {}

SkeletonAnimation::~SkeletonAnimation() = default;

std::shared_ptr<skel::TrackEntry> SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    // Marking the pose dirty is enough here: the new track is applied at the next draw or query.
    // The redraw request is made at once and does not wait for the next update().
    _poseDirty = true;
    Director::requestRedraw();
    return _state.setAnimation(trackIndex, name, loop);
}

std::shared_ptr<skel::TrackEntry> SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop,
                                                                  float delay) {
    _poseDirty = true;
    Director::requestRedraw();
    return _state.addAnimation(trackIndex, name, loop, delay);
}

std::shared_ptr<skel::TrackEntry> SkeletonAnimation::getCurrent(int trackIndex) const {
    return _state.getCurrent(trackIndex);
}

void SkeletonAnimation::clearTracks() {
    _poseDirty = true;
    Director::requestRedraw();
    _state.clearTracks();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    _poseDirty = true;
    Director::requestRedraw();
    _state.clearTrack(trackIndex);
}

void SkeletonAnimation::setEventListener(EventListener listener) { _state.setEventListener(std::move(listener)); }

namespace {
// A track still moving (a finished one-shot rests on its last pose and needs no more frames).
bool anyTrackPlaying(const skel::AnimationState& state) {
    for (int track = 0; track < skel::AnimationState::kMaxTracks; ++track) {
        const auto entry = state.getCurrent(track);
        if (entry && !entry->isComplete()) return true;
    }
    return false;
}
}  // namespace

void SkeletonAnimation::update(float dt) {
    _poseDirty = true;
    // Checked before and after the step: before, so a one-shot that completes in this step still
    // gets its last pose drawn; after, so a track started by the listener during the step is
    // shown.
    const bool wasPlaying = anyTrackPlaying(_state);
    _state.update(dt * _timeScale);  // may call the listener, which may change the tracks
    if (wasPlaying || anyTrackPlaying(_state)) Director::requestRedraw();
}

void SkeletonAnimation::poseIfNeeded() const {
    if (!_poseDirty) return;
    // Order matters: apply() sets the pose values, and updateWorldTransform() turns them into the
    // transforms the quads read. The flag and _skeleton are mutable so that const queries can pose
    // on demand.
    _state.apply(_skeleton);
    _skeleton.updateWorldTransform();
    _poseDirty = false;
}

const skel::Skeleton& SkeletonAnimation::getSkeleton() const {
    poseIfNeeded();
    return _skeleton;
}

Rect SkeletonAnimation::getSkeletonBounds() const {
    poseIfNeeded();
    return _skeleton.getBounds();
}

Rect SkeletonAnimation::getBoundingBox() const {
    const Rect local = getSkeletonBounds();
    return getNodeToParentTransform().apply(local);
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint32_t flags) {
    poseIfNeeded();
    const skel::SkeletonData& data = _skeleton.data();
    const Color4F tint(_displayedColor, _displayedOpacity / 255.0f);
    Vec2 corners[4], uvs[4];
    for (size_t s = 0; s < data.slots.size(); ++s) {
        // True also means the slot's attachment index is 0 or more, which the lookups below rely
        // on.
        if (!_skeleton.attachmentQuad(static_cast<int>(s), corners)) continue;
        const skel::Skeleton::Slot& slot = _skeleton.slots()[s];
        const skel::RegionAttachment& a = data.attachments[slot.attachment];
        Texture2D* texture = _pages[a.page].get();
        if (!texture) continue;
        // Slot alpha 1, attachment alpha 0.5 and opacity 128 give about 0.251, stored as the byte
        // 64; a full red is then stored as 64 as well.
        const float alpha = std::clamp(slot.color.a * a.color.a * tint.a, 0.0f, 1.0f);
        if (alpha <= 0) continue;
        // The vertex colour is premultiplied: the renderer multiplies it with the premultiplied texel.
        const Color4B color{toByte(slot.color.r * a.color.r * tint.r * alpha), toByte(slot.color.g * a.color.g * tint.g * alpha),
                            toByte(slot.color.b * a.color.b * tint.b * alpha), toByte(alpha)};
        skel::attachmentUVs(a, uvs);
        // Renderer order: bottom-left, bottom-right, top-left, top-right.
        static constexpr int kOrder[4] = {0, 1, 3, 2};
        RenderVertex v[4];
        // Corners and texture coordinates go through the same kOrder index and so stay paired:
        // v[2] takes entry 3, the top-left, and v[3] takes entry 2, the top-right.
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = nodeToWorld.apply(corners[kOrder[i]]);
            v[i] = {p.x, p.y, uvs[kOrder[i]].x, uvs[kOrder[i]].y, color};
        }
        renderer.addQuad(texture, v, BlendFunc::ALPHA_PREMULTIPLIED);
    }
}

}  // namespace engine
