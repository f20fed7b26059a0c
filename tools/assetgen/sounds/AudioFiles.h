#pragma once
// Turning rendered samples into the two file formats the game plays: 16-bit PCM WAV for effects
// and MP3 (libmp3lame) for music. Both are byte-for-byte deterministic for the same samples.
#include <string>

#include "tools/assetgen/sounds/Dsp.h"

namespace assetgen::audio {

// A canonical 44-byte-header RIFF/WAVE file: PCM, 16 bits, mono, kSampleRate. Samples outside
// [-1, 1] are clamped (the recipes normalise first, so none are).
std::string encodeWav(const Samples& samples);

// Constant-bit-rate mono MP3 at kSampleRate with a LAME "Info" header (encoder delay and padding,
// which gapless decoders use to loop without a gap) and no ID3 tags. Empty on encoder failure.
std::string encodeMp3(const Samples& samples, int kbps);

}  // namespace assetgen::audio
