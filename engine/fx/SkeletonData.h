#pragma once
// The immutable data of a skeleton: bones, slots, the region attachments of the default skin,
// declared events and animations. Made by SkeletonJson (docs/skeleton-format.md), shared by every
// Skeleton and AnimationState built on it (std::shared_ptr<const SkeletonData>).
//
// Units: lengths in skeleton units (the JSON's numbers times the loader's scale), angles in degrees
// counter-clockwise (the skeletal convention; nodes turn clockwise), times in seconds, colours as
// straight (not premultiplied) RGBA floats 0..1. Indices refer into the vectors of SkeletonData.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine::skel {

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, always lower than this bone's index; -1 for a root
    float length = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // setup pose, relative to the parent
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;                 // setup colour
    int setupAttachment = -1;      // index into SkeletonData::attachments, -1 for none
};

// A textured rectangle fixed to a slot's bone. The quad is width × height centred on (x, y) in the
// bone's space, turned by `rotation` and scaled by (scaleX, scaleY); of it, the atlas region's
// packed pixels cover the part that `offset`/`packedSize` of `originalSize` say (trimmed borders).
struct RegionAttachment {
    std::string name;              // the attachment's name within its slot
    std::string regionName;        // the atlas region it shows
    int slot = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4F color;                 // multiplied with the slot colour
    // From the atlas (texture pixels).
    int page = 0;                  // index into the atlas' pages (SkeletonData::pageFiles)
    float u = 0, v = 0, u2 = 0, v2 = 0;  // texture coordinates of the packed pixels, v down
    bool rotated = false;          // packed turned 90° clockwise
    Size packedSize, originalSize;
    Vec2 offset;                   // packed pixels' bottom-left inside the original, y up
};

struct EventData {
    std::string name;
    std::string defaultString;
};

// How a value goes from one key to the next: straight, held until the next key, or along a cubic
// Bézier from (0,0) to (1,1) with control points (cx1, cy1), (cx2, cy2) in (time, value) fractions.
struct Curve {
    enum class Type : uint8_t { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    float apply(float t) const;    // t: fraction 0..1 of the time between the keys -> value fraction
};

struct BoneKey {
    float time = 0;
    float x = 0, y = 0;            // rotate: x is the angle
    Curve curve;
};

struct BoneTimeline {
    enum class Kind : uint8_t { Rotate, Translate, Scale };
    Kind kind = Kind::Rotate;
    int bone = 0;
    std::vector<BoneKey> keys;     // ascending time, at least one
};

struct ColorKey {
    float time = 0;
    Color4F color;
    Curve curve;
};

struct SlotColorTimeline {
    int slot = 0;
    std::vector<ColorKey> keys;
};

struct AttachmentKey {
    float time = 0;
    int attachment = -1;           // -1: no attachment
};

struct SlotAttachmentTimeline {
    int slot = 0;
    std::vector<AttachmentKey> keys;
};

struct EventKey {
    float time = 0;
    int event = 0;                 // index into SkeletonData::events
    std::string stringValue;
};

struct Animation {
    std::string name;
    float duration = 0;            // the latest key or event time of any timeline
    std::vector<BoneTimeline> boneTimelines;
    std::vector<SlotColorTimeline> colorTimelines;
    std::vector<SlotAttachmentTimeline> attachmentTimelines;
    std::vector<EventKey> events;  // ascending time
};

struct SkeletonData {
    std::vector<BoneData> bones;   // parents before children
    std::vector<SlotData> slots;   // in draw order, back to front
    std::vector<RegionAttachment> attachments;
    std::vector<EventData> events;
    std::vector<Animation> animations;
    std::vector<std::string> pageFiles;  // atlas textures, paths as the atlas resolved them
    float width = 0, height = 0;         // from the "skeleton" header when given (informative)

    int findBone(std::string_view name) const;         // -1 when absent
    int findSlot(std::string_view name) const;
    int findAttachment(int slot, std::string_view name) const;
    int findEvent(std::string_view name) const;
    const Animation* findAnimation(std::string_view name) const;  // null when absent
};

}  // namespace engine::skel
