#pragma once
// What a sound file's headers say about it, without decoding a sample: WAV (RIFF chunks) and MP3
// (MPEG-1/2/2.5 audio frames, layers I to III, with an optional ID3v2 tag and Xing/Info header).
// The recording backend uses it to know how long a sound would play.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace engine {

enum class SoundFormat { Wav, Mp3 };

struct SoundFileInfo {
    SoundFormat format = SoundFormat::Wav;
    int sampleRate = 0;      // Hz
    int channels = 0;
    double duration = 0.0;   // seconds
};

// nullopt when the bytes are neither a WAV nor an MP3 file that can be measured. A file cut short
// is measured up to where it ends (the last, incomplete MP3 frame not counted).
std::optional<SoundFileInfo> probeSoundFile(const uint8_t* data, size_t size);

}  // namespace engine
