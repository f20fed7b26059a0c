/*
 * Poses a bone hierarchy from shared data and works out the quads its slots show. setToSetupPose()
 * and applyAnimation() write local bone values and slot states; updateWorldTransform() then
 * combines the locals down the hierarchy, and attachmentQuad() and getBounds() read the result.
 * Bones and slots lie at the same indices as in the data, and the timelines address them by those
 * indices. After a change to local bone values the quads keep their old place until the next
 * updateWorldTransform().
 */
#include "engine/fx/Skeleton.h"

#include <algorithm>

namespace engine::skel {

namespace {

// Index of the key whose segment holds `time` (the last key at or before it), or -1 before the first.
template <typename Key>
int segment(const std::vector<Key>& keys, float time) {
    // Keys must be sorted by time. With keys at 0, 1 and 2, time 0.5 gives 0, time 1 gives 1, time
    // 5 gives 2 and time -1 gives -1; of two keys at the same time the later in the list wins.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& k) { return t < k.time; });
    return static_cast<int>(after - keys.begin()) - 1;
}

// The eased fraction between key i and key i + 1 at `time`; the caller ensures i + 1 exists.
template <typename Key>
float fraction(const std::vector<Key>& keys, int i, float time) {
    const float t0 = keys[i].time, t1 = keys[i + 1].time;  // t1 > t0: upper_bound left time < t1
    return keys[i].curve.apply((time - t0) / (t1 - t0));
}

// Scales first, then rotates, then moves: with 90 degrees and sx = 2, the point (1, 0) lands at
// (x, y + 2).
AffineTransform localTransform(float x, float y, float degrees, float sx, float sy) {
    const float r = degreesToRadians(degrees);
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

}  // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    _bones.resize(_data->bones.size());
    _slots.resize(_data->slots.size());
    setToSetupPose();
    updateWorldTransform();
}

// Leaves the world transforms alone. Calling it before the animations clears values left by an
// earlier animation that the next one does not key.
void Skeleton::setToSetupPose() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        const BoneData& b = _data->bones[i];
        _bones[i].x = b.x;
        _bones[i].y = b.y;
        _bones[i].rotation = b.rotation;
        _bones[i].scaleX = b.scaleX;
        _bones[i].scaleY = b.scaleY;
    }
    for (size_t i = 0; i < _slots.size(); ++i) {
        _slots[i].color = _data->slots[i].color;
        _slots[i].attachment = _data->slots[i].setupAttachment;
    }
}

void Skeleton::applyAnimation(const Animation& animation, float time) {
    for (const BoneTimeline& tl : animation.boneTimelines) {
        const int i = std::max(segment(tl.keys, time), 0);
        float x = tl.keys[i].x, y = tl.keys[i].y;
        // Both tests matter: the last key has no successor, and before the first key i was raised
        // from -1 to 0, where blending would run with a negative fraction.
        if (i + 1 < static_cast<int>(tl.keys.size()) && time >= tl.keys[i].time) {
            const float f = fraction(tl.keys, i, time);
            // Rotation keys are blended as plain numbers: 350 and 10 give 180 at f = 0.5.
            x += (tl.keys[i + 1].x - x) * f;
            y += (tl.keys[i + 1].y - y) * f;
        }
        const BoneData& setup = _data->bones[tl.bone];
        Bone& bone = _bones[tl.bone];
        // Values start from the setup pose, not the current one, so applying twice does not add
        // up. A setup rotation of 30 with a key of 15 gives 45; a setup scale of 2 with a key of
        // 0.5 gives 1.
        switch (tl.kind) {
        case BoneTimeline::Kind::Rotate: bone.rotation = setup.rotation + x; break;
        case BoneTimeline::Kind::Translate: bone.x = setup.x + x; bone.y = setup.y + y; break;
        case BoneTimeline::Kind::Scale: bone.scaleX = setup.scaleX * x; bone.scaleY = setup.scaleY * y; break;
        }
    }
    for (const SlotColorTimeline& tl : animation.colorTimelines) {
        const int i = std::max(segment(tl.keys, time), 0);
        Color4F c = tl.keys[i].color;
        if (i + 1 < static_cast<int>(tl.keys.size()) && time >= tl.keys[i].time) {
            const float f = fraction(tl.keys, i, time);
            const Color4F& n = tl.keys[i + 1].color;
            c = {c.r + (n.r - c.r) * f, c.g + (n.g - c.g) * f, c.b + (n.b - c.b) * f, c.a + (n.a - c.a) * f};
        }
        _slots[tl.slot].color = c;
    }
    // Attachments switch without blending: a key's attachment holds until the next key's time.
    for (const SlotAttachmentTimeline& tl : animation.attachmentTimelines)
        _slots[tl.slot].attachment = tl.keys[std::max(segment(tl.keys, time), 0)].attachment;
}

void Skeleton::updateWorldTransform() {
    for (size_t i = 0; i < _bones.size(); ++i) {
        Bone& b = _bones[i];
        const AffineTransform local = localTransform(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        const int parent = _data->bones[i].parent;
        b.world = parent < 0 ? local : local.then(_bones[parent].world);  // parents come first
    }
}

bool Skeleton::attachmentQuad(int slot, Vec2 corners[4]) const {
    if (slot < 0 || slot >= static_cast<int>(_slots.size())) return false;
    const int index = _slots[slot].attachment;
    if (index < 0) return false;
    const RegionAttachment& a = _data->attachments[index];
    // The packed pixels' share of the untrimmed image, then the image centred on (x, y).
    const float kx = a.originalSize.width > 0 ? a.width / a.originalSize.width : 0;
    const float ky = a.originalSize.height > 0 ? a.height / a.originalSize.height : 0;
    // With width 100, original width 200, offset 20 and packed width 120, kx is 0.5, so the quad
    // runs from -50 + 10 = -40 to -40 + 60 = 20 and the trimmed margin stays empty.
    const float left = -a.width * 0.5f + a.offset.x * kx, bottom = -a.height * 0.5f + a.offset.y * ky;
    const float right = left + a.packedSize.width * kx, top = bottom + a.packedSize.height * ky;
    const AffineTransform toSkeleton =
        localTransform(a.x, a.y, a.rotation, a.scaleX, a.scaleY).then(_bones[_data->slots[slot].bone].world);
    corners[0] = toSkeleton.apply(Vec2{left, bottom});
    corners[1] = toSkeleton.apply(Vec2{right, bottom});
    corners[2] = toSkeleton.apply(Vec2{right, top});
    corners[3] = toSkeleton.apply(Vec2{left, top});
    return true;
}

Rect Skeleton::getBounds() const {
    bool any = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    Vec2 q[4];
    for (size_t s = 0; s < _slots.size(); ++s) {
        if (!attachmentQuad(static_cast<int>(s), q)) continue;
        for (const Vec2& p : q) {
            // Seeding from the first corner keeps (0, 0) out of the box when the quads lie away
            // from the origin.
            if (!any) { minX = maxX = p.x; minY = maxY = p.y; any = true; }
            minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
        }
    }
    return any ? Rect(minX, minY, maxX - minX, maxY - minY) : Rect::ZERO;
}

void attachmentUVs(const RegionAttachment& a, Vec2 uvs[4]) {
    if (!a.rotated) {
        uvs[0] = {a.u, a.v2}; uvs[1] = {a.u2, a.v2}; uvs[2] = {a.u2, a.v}; uvs[3] = {a.u, a.v};
    } else {
        // Stored turned 90° clockwise: the image's top-left sits at the stored top-right, and so on.
        uvs[0] = {a.u, a.v}; uvs[1] = {a.u, a.v2}; uvs[2] = {a.u2, a.v2}; uvs[3] = {a.u2, a.v};
    }
}

}  // namespace engine::skel
