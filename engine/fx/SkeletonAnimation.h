#pragma once
// SkeletonAnimation: a node that plays a skeleton (docs/skeleton-format.md).
//
// Space: the skeleton's origin is the node's local origin (content size zero, so the anchor does
// not move it); one skeleton unit is one point after the loader's scale. Skeleton angles are
// counter-clockwise; the node's own rotation stays clockwise like every node's.
// Time: a per-frame update (scheduled at creation, running while the node is on the stage)
// advances the animation state by dt and poses the skeleton; events reach the listener from there,
// and the listener may remove the node (it stays alive until the update returns).
// Drawing: each slot in order draws its region attachment as one textured quad from the atlas
// page (premultiplied on load) tinted by slot colour × attachment colour × the node's displayed
// colour and opacity, blended with BlendFunc::ALPHA_PREMULTIPLIED.
// Errors: createWithJsonFile throws std::runtime_error on a load error (a missing or malformed
// skeleton or atlas file) — the one throwing call of the engine. A page texture that cannot be
// loaded is logged and its attachments are not drawn. Unknown animation names give null.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/fx/AnimationState.h"
#include "engine/fx/Skeleton.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class SkeletonAnimation : public Node {
public:
    using EventListener = skel::AnimationState::EventListener;  // (trackIndex, eventName, eventString)

    // Names go through FileUtils' search paths; `scale` multiplies every length of the skeleton.
    // Returns an autoreleased node; throws std::runtime_error on a load error.
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1);

    std::shared_ptr<skel::TrackEntry> setAnimation(int trackIndex, const std::string& name, bool loop);
    std::shared_ptr<skel::TrackEntry> addAnimation(int trackIndex, const std::string& name, bool loop,
                                                   float delay = 0);
    std::shared_ptr<skel::TrackEntry> getCurrent(int trackIndex = 0) const;
    void clearTracks();
    void clearTrack(int trackIndex = 0);
    void setEventListener(EventListener listener);

    // Multiplies dt in update (1: real time; 0: paused).
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // The axis-aligned box of the posed attachments, in the parent's space (the node's content
    // size stays zero, so this replaces Node's box of the content rectangle). A skeleton that
    // shows nothing gives a zero-size rectangle at the node's position.
    Rect getBoundingBox() const override;
    // The same in the node's own space (skeleton space).
    Rect getSkeletonBounds() const;

    const skel::Skeleton& getSkeleton() const;
    skel::AnimationState& getState() { return _state; }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint32_t flags) override;

protected:
    SkeletonAnimation(const std::shared_ptr<const skel::SkeletonData>& data, std::vector<RefPtr<Texture2D>> pages);
    ~SkeletonAnimation() override;

private:
    void poseIfNeeded() const;

    mutable skel::Skeleton _skeleton;
    skel::AnimationState _state;
    std::vector<RefPtr<Texture2D>> _pages;  // by atlas page; null when the page could not be loaded
    float _timeScale = 1;
    mutable bool _poseDirty = true;
};

}  // namespace engine
