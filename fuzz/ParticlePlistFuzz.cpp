// Fuzzes the particle plist reader: any input gives a config or nothing, never a crash; a config
// that loads is simulated for a few steps.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/ParticleEmitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool quiet = [] { engine::setLogLevel(engine::LogLevel::Error); return true; }();
    (void)quiet;
    const auto config = engine::ParticleConfig::parse(
        std::string_view(reinterpret_cast<const char*>(bytes), size), "fuzz/particle.plist");
    if (!config) return 0;
    engine::ParticleEmitter emitter(*config, 1);
    for (float dt : {0.0f, 0.016f, 0.25f, 1.0f, 0.016f}) emitter.update(dt, {1, 2});
    return 0;
}
