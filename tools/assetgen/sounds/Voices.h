#pragma once
// The two sound sources every recipe is built from: an additive tone with a pitch glide and a
// smooth envelope, and a band-passed noise burst with a sweeping centre. Both start and end at zero.
#include <cstdint>
#include <vector>

#include "tools/assetgen/sounds/Dsp.h"

namespace assetgen::audio {

struct Partial {
    double ratio = 1.0;       // multiple of the tone's frequency (need not be whole)
    double amp = 1.0;         // relative amplitude
    double extraDecay = 0.0;  // 1/s, added to the tone's decay for this partial (bright onsets)
};

struct ToneSpec {
    double freq = 440.0;        // Hz at the start
    double freqEnd = 0.0;       // Hz reached at the end (a glide over the whole tone); 0: none
    double glideShape = 1.0;    // 1 even in pitch; > 1 fast at first, then settling (ease-out)
    double duration = 0.2;      // s, release included
    double attack = 0.005;      // s, raised-cosine rise from zero
    double release = 0.03;      // s, raised-cosine fall to zero at the very end
    double decay = 0.0;         // 1/s exponential amplitude decay; 0 holds the level
    std::vector<Partial> partials{{1.0, 1.0, 0.0}};
    double vibratoHz = 0.0;     // pitch wobble rate
    double vibratoCents = 0.0;  // pitch wobble depth
    float gain = 1.0f;
};

// Renders `spec.duration` seconds; the peak is about spec.gain for a single low partial.
// Partials are rolled off gently above 7 kHz.
Samples renderTone(const ToneSpec& spec);

struct NoiseSpec {
    double duration = 0.2;       // s, release included
    double attack = 0.01;        // s
    double release = 0.05;       // s
    double decay = 0.0;          // 1/s exponential amplitude decay
    double cutoffStart = 1000.0; // band centre in Hz at the start
    double cutoffEnd = 0.0;      // Hz at the end (exponential sweep); 0 keeps cutoffStart
    double q = 0.7;              // band width: higher is narrower
    uint64_t seed = 1;
    float gain = 1.0f;
};

// White noise through a band-pass and a second low-pass at twice the centre, so the top of the
// band falls off steeply.
Samples renderNoise(const NoiseSpec& spec);

// The smooth envelope both sources use: raised-cosine attack, exponential decay, raised-cosine
// release ending at exactly zero on the last sample. t in seconds.
double envelopeAt(double t, double duration, double attack, double release, double decay);

}  // namespace assetgen::audio
