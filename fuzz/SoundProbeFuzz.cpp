// Fuzzes the WAV and MP3 header reader: any bytes give a measure or nothing, never a crash, and a
// measure has a positive rate, one or two channels and a finite, non-negative duration.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/audio/SoundFileInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const auto info = engine::probeSoundFile(bytes, size);
    if (info && (info->sampleRate <= 0 || info->channels <= 0 || !std::isfinite(info->duration) ||
                 info->duration < 0))
        __builtin_trap();
    return 0;
}
