// Fuzzes the skeleton JSON reader and the atlas reader: any input may throw std::runtime_error (a
// load error) but must not crash; a skeleton that loads is posed and played for a few steps.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/fx/AnimationState.h"
#include "engine/fx/Skeleton.h"
#include "engine/fx/SkeletonAtlas.h"
#include "engine/fx/SkeletonJson.h"

namespace {

// Two regions for skeletons to attach: arm is stored rotated and trimmed, 8 by 4 out of an
// original 10 by 6.
const char* kAtlas = "page.png\nsize: 64,64\nbody\n  xy: 0, 0\n  size: 20, 10\n"
                     "arm\n  rotate: true\n  xy: 32, 0\n  size: 8, 4\n  orig: 10, 6\n  offset: 1, 2\n";

void play(std::string_view json) {
    using namespace engine::skel;
    static const Atlas atlas = Atlas::parse(kAtlas, "", "fuzz.atlas");
    const auto data = SkeletonJson::read(json, atlas, 0.5f, "fuzz.json");
    Skeleton skeleton(data);
    AnimationState state(data);
    state.setEventListener([](int, const std::string&, const std::string&) {});
    // Track i starts animation i, looping on even tracks, with animation 0 queued behind it. The
    // body runs only when the list has an entry, so animations[0] exists.
    for (size_t i = 0; i < data->animations.size() && i < 4; ++i) {
        state.setAnimation(static_cast<int>(i), data->animations[i].name, i % 2 == 0);
        state.addAnimation(static_cast<int>(i), data->animations[0].name, true, 0);
    }
    // The zero step poses without moving time; the 3 second one can jump past the end of short
    // animations to the queued ones.
    for (float dt : {0.0f, 0.016f, 0.5f, 3.0f}) {
        state.update(dt);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        (void)skeleton.getBounds();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool quiet = [] { engine::setLogLevel(engine::LogLevel::Error); return true; }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    try {
        play(text);
    } catch (const std::runtime_error&) {
    }
    // A separate try, so that bytes refused as a skeleton are still read as an atlas.
    try {
        (void)engine::skel::Atlas::parse(text, "dir", "fuzz.atlas");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
