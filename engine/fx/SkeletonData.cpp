/*
 * Evaluates the curves between keys and looks up skeleton parts by name. Each lookup walks its
 * vector from the front and returns the first match, so it also works on half-filled data, which
 * lets a loader detect duplicates and resolve references while it appends.
 */
#include "engine/fx/SkeletonData.h"

namespace engine::skel {

namespace {

// One coordinate of a cubic Bézier whose end values are fixed at 0 and 1, so the r³ term drops
// out. With p1 = p2 = 1 and s = 0.5 it gives 0.375 + 0.375 + 0.125 = 0.875.
float bezier(float p1, float p2, float s) {
    const float r = 1 - s;
    return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
}

}  // namespace

float Curve::apply(float t) const {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (type) {
    case Type::Linear: return t;
    case Type::Stepped: return 0;
    case Type::Bezier: break;
    }
    // The reader keeps cx1 and cx2 within 0..1, so x(s) rises monotonically and bisection finds the
    // parameter s whose x is t; 24 halvings reach float precision.
    float lo = 0, hi = 1, s = t;
    for (int i = 0; i < 24; ++i) {
        s = 0.5f * (lo + hi);
        if (bezier(cx1, cx2, s) < t) lo = s; else hi = s;
    }
    return bezier(cy1, cy2, 0.5f * (lo + hi));
}

int SkeletonData::findBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findAttachment(int slot, std::string_view name) const {
    for (size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].slot == slot && attachments[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findEvent(std::string_view name) const {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into `animations`, so it dangles once that vector reallocates.
const Animation* SkeletonData::findAnimation(std::string_view name) const {
    for (const Animation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace engine::skel
