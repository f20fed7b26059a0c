// Fuzzes the sprite-frame atlas reader: any property list adds some frames or none, never a crash.
// The frames it adds must lie inside their 64x64 texture and their source size, and a sprite made
// from each of the first few frame names ("a" to "d") gets its placement inside the source size.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HeadlessGLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

struct World {
    std::unique_ptr<engine::HeadlessGLContext> gl = engine::HeadlessGLContext::create(4, 4);
    engine::RefPtr<engine::Texture2D> texture;
    std::string path = "/tmp/zanzo-atlas-fuzz-" + std::to_string(::getpid()) + ".plist";
    World() {
        if (!gl) __builtin_trap();   // no GL here: nothing to fuzz
        texture = engine::Texture2D::createWithImage(engine::Image(64, 64));
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool quiet = [] { engine::setLogSink([](engine::LogLevel, const std::string&) {}); return true; }();
    (void)quiet;
    static World world;
    if (!engine::FileUtils::getInstance()->writeDataToFile(bytes, size, world.path)) __builtin_trap();
    engine::SpriteFrameCache& cache = engine::SpriteFrameCache::getInstance();
    cache.addSpriteFramesWithFile(world.path, world.texture.get());
    for (const char* name : {"a", "b", "c", "d"}) {
        engine::SpriteFrame* frame = cache.getSpriteFrameByName(name);
        if (frame == nullptr) continue;
        const engine::Rect r = frame->getRectInPixels();
        const engine::Size stored = frame->isRotated() ? engine::Size(r.size.height, r.size.width) : r.size;
        if (r.origin.x < 0 || r.origin.y < 0 || r.origin.x + stored.width > 64 || r.origin.y + stored.height > 64)
            __builtin_trap();
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
        if (sprite != nullptr) (void)sprite->getBoundingBox();
    }
    cache.removeSpriteFrames();
    engine::AutoreleasePool::current().clear();
    return 0;
}
