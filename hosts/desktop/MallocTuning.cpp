#include "hosts/desktop/MallocTuning.h"

#include <cstdlib>   // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/base/Log.h"

namespace zanzo_host {

namespace {
// Above a few pixel rows of a screen texture: small allocations keep the heap's speed.
constexpr int kMmapThresholdBytes = 256 * 1024;
}  // namespace

void keepLargeBlocksMapped() {
#if defined(__GLIBC__)
    if (mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes) != 1)
        engine::logAt(engine::LogLevel::Warning, "Desktop: cannot set the malloc mmap threshold");
#endif
}

}  // namespace zanzo_host
