#pragma once
// Small sample-processing kit for the synthesised sounds: mono float buffers at one fixed rate,
// a seeded random source, a state-variable filter, a soft room reverb and the finishing steps
// (edge fades, peak normalisation). Everything is deterministic: no clock, no global state.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assetgen::audio {

constexpr int kSampleRate = 44100;  // Hz, every buffer and every output file

// Mono samples at kSampleRate, nominal range [-1, 1].
using Samples = std::vector<float>;

size_t samplesFor(double seconds);  // rounded to the nearest sample, never negative

// xorshift64* generator: the same seed gives the same sequence on every machine.
class Random {
public:
    explicit Random(uint64_t seed);
    double uniform();   // [0, 1)
    double bipolar();   // [-1, 1)
private:
    uint64_t _state;
};

// Adds `src` × gain into `dst` starting at `atSeconds`, growing `dst` as needed.
void mixInto(Samples& dst, const Samples& src, double atSeconds, float gain = 1.0f);

float peakOf(const Samples& s);       // largest absolute sample
double rmsOf(const Samples& s);       // root mean square over the whole buffer

// Scales so that the peak sits at `peakDbfs` (e.g. -3.0); a silent buffer stays silent.
void normalisePeak(Samples& s, double peakDbfs);

// The RMS of the loudest `windowSeconds` stretch: how loud a short sound feels at its height.
double loudestWindowRms(const Samples& s, double windowSeconds);

// Scales so that the loudest window's RMS sits at `loudnessDbfs` unless that would push the peak
// above `peakCeilingDbfs`, in which case the peak sits at the ceiling. Dense sounds (noise,
// plain sines) thus come out as loud as sparse ones (bells), and none is louder than the ceiling.
void normaliseLoudness(Samples& s, double loudnessDbfs, double peakCeilingDbfs, double windowSeconds = 0.05);

// Raised-cosine fades over the first `inSeconds` and the last `outSeconds`, so the first and the
// last sample are exactly zero and there is no click at either end.
void fadeEdges(Samples& s, double inSeconds, double outSeconds);

// Topology-preserving state-variable filter (stable under per-sample cutoff changes).
class StateVariableFilter {
public:
    struct Out { float low, band, high; };
    // cutoff in Hz (clamped below Nyquist), q > 0 (0.707 is flat).
    Out process(float in, double cutoffHz, double q);
    void reset();
private:
    double _ic1 = 0.0, _ic2 = 0.0;
};

// One-pole low-pass over a whole buffer, cutoff in Hz.
void lowPass(Samples& s, double cutoffHz);
// One-pole high-pass (removes rumble and any DC), cutoff in Hz.
void highPass(Samples& s, double cutoffHz);

// A soft mono room: four damped combs and two all-passes (Schroeder/Moorer layout).
// process() keeps its state between calls, so a loop can be run twice to reach steady state.
class Reverb {
public:
    explicit Reverb(double roomSize = 0.7, double damping = 0.4);
    void process(Samples& s, float wet, float dry);
private:
    struct Comb { std::vector<float> line; size_t pos = 0; float store = 0.0f; };
    struct AllPass { std::vector<float> line; size_t pos = 0; };
    Comb _combs[4];
    AllPass _allPasses[2];
    float _feedback, _damping;
};

}  // namespace assetgen::audio
