#pragma once
// One posable instance of a SkeletonData: the current local values of every bone, the colour and
// attachment of every slot, and the bones' world transforms.
//
// "World" here is skeleton space: the root bones' parent is the skeleton's origin (the node that
// shows it adds its own transform). Bone rotations are degrees counter-clockwise, as in the file.
// A pose is made by setToSetupPose(), then applyAnimation() for each playing animation, then
// updateWorldTransform(); the quads and bounds read the world transforms of the last update.
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/fx/SkeletonData.h"

namespace engine::skel {

class Skeleton {
public:
    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local, relative to the parent
        AffineTransform world;                                      // bone space -> skeleton space
    };
    struct Slot {
        Color4F color;        // straight RGBA
        int attachment = -1;  // index into SkeletonData::attachments, -1 for none
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);  // in the setup pose, updated

    const SkeletonData& data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return _data; }
    std::vector<Bone>& bones() { return _bones; }
    const std::vector<Bone>& bones() const { return _bones; }
    std::vector<Slot>& slots() { return _slots; }
    const std::vector<Slot>& slots() const { return _slots; }

    void setToSetupPose();
    // Sets every value that `animation` keys to its value at `time` (seconds into the animation):
    // rotations and translations add to the setup pose, scales multiply it, colours and attachments
    // replace. Before an animation's first key the first key's value holds, after its last the last.
    void applyAnimation(const Animation& animation, float time);
    void updateWorldTransform();

    // The corners of the quad a slot shows, in skeleton space: bottom-left, bottom-right,
    // top-right, top-left of the image as it is meant to be seen. False when the slot shows nothing.
    bool attachmentQuad(int slot, Vec2 corners[4]) const;
    // Axis-aligned box of the quads of every slot that shows an attachment (whatever its colour);
    // Rect::ZERO when none does.
    Rect getBounds() const;

private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
};

// Texture coordinates (v down) of a region attachment's quad corners, in attachmentQuad's order.
void attachmentUVs(const RegionAttachment& attachment, Vec2 uvs[4]);

}  // namespace engine::skel
