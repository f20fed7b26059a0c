/*
 * Generates, measures, filters and levels mono sample buffers. Most functions change the buffer
 * they are given in place, and times are turned into sample counts by one shared helper. The
 * whole-buffer filters start from silence on each call, whereas the random source, the
 * state-variable filter and the reverb carry state from call to call, so their results depend on
 * what they processed before.
 */
#include "tools/assetgen/sounds/Dsp.h"

#include <algorithm>
#include <cmath>

namespace assetgen::audio {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// The negated test also sends NaN to 0, which a plain "seconds <= 0" would let through. As an
// example, 0.05 s gives 2205 samples.
size_t samplesFor(double seconds) {
    if (!(seconds > 0.0)) return 0;
    return static_cast<size_t>(std::llround(seconds * kSampleRate));
}

// Zero is replaced because shifts and xors can never leave an all-zero state; every number drawn
// would be 0.
Random::Random(uint64_t seed) : _state(seed ? seed : 0x9E3779B97F4A7C15ull) {}

double Random::uniform() {
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    const uint64_t r = _state * 0x2545F4914F6CDD1Dull;
    // Dropping 11 of the 64 bits leaves 53, which a double holds exactly, and dividing by 2^53
    // keeps the result below 1.
    return static_cast<double>(r >> 11) * (1.0 / 9007199254740992.0);  // 53 bits
}

double Random::bipolar() { return uniform() * 2.0 - 1.0; }

// Samples are added, not replaced, and any gap is filled with silence: one second mixed at 0.5 s
// into an empty buffer gives 66150 samples. dst and src must be different buffers, as growing one
// would change the other's size under the loop.
void mixInto(Samples& dst, const Samples& src, double atSeconds, float gain) {
    const size_t offset = samplesFor(atSeconds);
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

float peakOf(const Samples& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

double rmsOf(const Samples& s) {
    if (s.empty()) return 0.0;
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

void normalisePeak(Samples& s, double peakDbfs) {
    const float p = peakOf(s);
    if (p <= 0.0f) return;
    // Decibels become a linear target divided by the current peak: -20 dBFS is 0.1, so a peak of
    // 0.5 gets a gain of 0.2.
    const float gain = static_cast<float>(std::pow(10.0, peakDbfs / 20.0) / p);
    for (float& v : s) v *= gain;
}

double loudestWindowRms(const Samples& s, double windowSeconds) {
    // The window is never longer than the buffer, so a very short sound is measured over its own
    // length instead of being diluted with silence.
    const size_t w = std::max<size_t>(1, std::min(s.size(), samplesFor(windowSeconds)));
    if (s.empty()) return 0.0;
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        // Keeps a running sum of squares by removing the sample that leaves the window, so the
        // cost doesn't grow with the window length. For 0, 0.6, 0.8 and a window of 2, the best
        // sum is 1.0 and the RMS about 0.71.
        if (i >= w) sum -= static_cast<double>(s[i - w]) * s[i - w];
        if (i + 1 >= w) best = std::max(best, sum);
    }
    return std::sqrt(std::max(best, 0.0) / static_cast<double>(w));
}

void normaliseLoudness(Samples& s, double loudnessDbfs, double peakCeilingDbfs, double windowSeconds) {
    const double rms = loudestWindowRms(s, windowSeconds);
    const float p = peakOf(s);
    if (rms <= 0.0 || p <= 0.0f) return;
    // The smaller gain wins. With a loudest RMS of 0.05, a peak of 0.9, a target of -20 dBFS and a
    // ceiling of 0 dBFS, loudness asks for 2 but the ceiling allows only about 1.11.
    const double gain = std::min(std::pow(10.0, loudnessDbfs / 20.0) / rms, std::pow(10.0, peakCeilingDbfs / 20.0) / p);
    for (float& v : s) v = static_cast<float>(v * gain);
}

void fadeEdges(Samples& s, double inSeconds, double outSeconds) {
    const size_t n = s.size();
    // Each fade is limited to the buffer's length. In a short buffer the two may overlap, and
    // their gains then multiply.
    const size_t fin = std::min(n, samplesFor(inSeconds));
    const size_t fout = std::min(n, samplesFor(outSeconds));
    // The gain reaches 0 at the outermost sample on each side.
    for (size_t i = 0; i < fin; ++i) {
        s[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / fin));
    }
    for (size_t i = 0; i < fout; ++i) {
        s[n - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / fout));
    }
}

StateVariableFilter::Out StateVariableFilter::process(float in, double cutoffHz, double q) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
    // 21609 Hz. The floor on q likewise keeps its reciprocal finite.
    const double fc = std::clamp(cutoffHz, 10.0, kSampleRate * 0.49);
    const double g = std::tan(kPi * fc / kSampleRate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - _ic2;
    const double v1 = a1 * _ic1 + a2 * v3;
    const double v2 = _ic2 + a2 * _ic1 + a3 * v3;
    // Both states are updated only after v1 and v2 have been worked out from the old values. They
    // belong to one signal, so use a separate filter for each sound or call reset() between them.
    _ic1 = 2.0 * v1 - _ic1;
    _ic2 = 2.0 * v2 - _ic2;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(in - k * v1 - v2)};
}

void StateVariableFilter::reset() { _ic1 = _ic2 = 0.0; }

void lowPass(Samples& s, double cutoffHz) {
    // The step is the share of the remaining distance covered per sample: about 0.23 at 1800 Hz
    // and 0.82 at 12000 Hz.
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoffHz / kSampleRate);
    double y = 0.0;
    for (float& v : s) {
        y += a * (v - y);
        v = static_cast<float>(y);
    }
}

void highPass(Samples& s, double cutoffHz) {
    const double a = std::exp(-2.0 * kPi * cutoffHz / kSampleRate);
    double prevIn = 0.0, y = 0.0;
    for (float& v : s) {
        y = a * (y + v - prevIn);
        // The input has to be saved before v is overwritten with the output. A constant input
        // cancels itself in the difference, so its output dies away.
        prevIn = v;
        v = static_cast<float>(y);
    }
}

Reverb::Reverb(double roomSize, double damping)
    : _feedback(static_cast<float>(0.7 + 0.28 * std::clamp(roomSize, 0.0, 1.0))),
      _damping(static_cast<float>(std::clamp(damping, 0.0, 1.0))) {
    // Mutually prime delay lengths (in samples at 44.1 kHz) keep the echoes from lining up.
    const size_t combLengths[4] = {1557, 1617, 1491, 1422};
    const size_t allPassLengths[2] = {556, 441};
    for (int i = 0; i < 4; ++i) _combs[i].line.assign(combLengths[i], 0.0f);
    for (int i = 0; i < 2; ++i) _allPasses[i].line.assign(allPassLengths[i], 0.0f);
}

// The buffer keeps its length, so a tail is heard only if the caller leaves silence at the end;
// what remains in the delay lines sounds in the next call.
void Reverb::process(Samples& s, float wet, float dry) {
    for (float& v : s) {
        const float in = v * 0.25f;
        float out = 0.0f;
        for (auto& c : _combs) {
            const float delayed = c.line[c.pos];
            // A low-pass inside the feedback loop makes each repeat duller than the last. More
            // damping dulls faster, and at 1 nothing is fed back.
            c.store = delayed * (1.0f - _damping) + c.store * _damping;
            c.line[c.pos] = in + c.store * _feedback;
            c.pos = (c.pos + 1) % c.line.size();
            out += delayed;
        }
        for (auto& a : _allPasses) {
            const float delayed = a.line[a.pos];
            // The line must take in the incoming value before the next statement replaces out.
            a.line[a.pos] = out + delayed * 0.5f;
            out = delayed - out;
            a.pos = (a.pos + 1) % a.line.size();
        }
        v = v * dry + out * wet;
    }
}

}  // namespace assetgen::audio
