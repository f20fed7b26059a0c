/*
 * Synthesises tones and noise bursts sample by sample, shaping both with one shared envelope. A
 * tone takes one of two paths: steady pitch uses rotating phasors, while a glide or vibrato
 * recomputes the frequency and accumulates phase at every sample. Noise runs through two filters
 * in series whose cutoff moves over the burst. A duration that rounds to no samples gives an empty
 * buffer.
 */
#include "tools/assetgen/sounds/Voices.h"

#include <algorithm>
#include <cmath>

namespace assetgen::audio {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Partials above a few kHz are tamed (about -6 dB at 7 kHz, -12 dB an octave higher): bright
// enough to sparkle, never piercing.
double softCeiling(double hz) { return 1.0 / (1.0 + (hz / 7000.0) * (hz / 7000.0)); }

// Interpolates by frequency ratio, so equal times cover equal musical intervals. From 400 to 800
// Hz, the halfway point is 400 * 2^0.5, about 566 Hz; with glideShape 2, x becomes 1 - 0.5^2 =
// 0.75 and the pitch is already about 673 Hz.
double glideFrequency(const ToneSpec& s, double t) {
    if (s.freqEnd <= 0.0) return s.freq;
    double x = std::clamp(t / s.duration, 0.0, 1.0);
    if (s.glideShape != 1.0) x = 1.0 - std::pow(1.0 - x, s.glideShape);
    return s.freq * std::pow(s.freqEnd / s.freq, x);
}
}  // namespace

// The three parts multiply, so attack and release may overlap in a short sound without a jump.
// Halfway through the attack the cosine term is zero and the factor is 0.5. A zero attack or
// release skips that ramp and also avoids dividing by zero.
double envelopeAt(double t, double duration, double attack, double release, double decay) {
    if (t < 0.0 || t > duration) return 0.0;
    double e = decay > 0.0 ? std::exp(-decay * t) : 1.0;
    if (attack > 0.0 && t < attack) e *= 0.5 - 0.5 * std::cos(kPi * t / attack);
    const double untilEnd = duration - t;
    if (release > 0.0 && untilEnd < release) e *= 0.5 - 0.5 * std::cos(kPi * untilEnd / release);
    return e;
}

Samples renderTone(const ToneSpec& s) {
    const size_t n = samplesFor(s.duration);
    Samples out(n, 0.0f);
    if (n == 0) return out;
    const double dt = 1.0 / kSampleRate;
    // The envelope is given the time of the last sample as its duration, so a positive release
    // reaches zero exactly there. The early return above matters too: n - 1 would wrap around for
    // n = 0.
    const double lastT = static_cast<double>(n - 1) * dt;
    const size_t count = s.partials.size();
    std::vector<double> phases(count, 0.0), partialGain(count), partialStep(count);
    for (size_t p = 0; p < count; ++p) {
        partialGain[p] = s.partials[p].amp;
        // Multiplying by this factor once per sample equals exp(-extraDecay * t) without calling
        // exp in the inner loop.
        partialStep[p] = std::exp(-s.partials[p].extraDecay * dt);  // per-sample decay factor
    }
    const bool glides = s.freqEnd > 0.0;
    const bool wobbles = s.vibratoHz > 0.0 && s.vibratoCents != 0.0;
    if (!glides && !wobbles) {
        // Steady pitch: each partial is a phasor turned by a fixed rotation per sample, which is
        // much cheaper than a sine call; it is renormalised now and then against rounding drift.
        std::vector<double> re(count, 1.0), im(count, 0.0), stepRe(count), stepIm(count);
        for (size_t p = 0; p < count; ++p) {
            const double pf = s.freq * s.partials[p].ratio;
            // Partials from 0.45 of the sample rate up are muted, since those beyond half the rate
            // would fold back as false lower tones. The roll-off can be fixed here because the
            // pitch does not move.
            partialGain[p] = pf >= kSampleRate * 0.45 ? 0.0 : partialGain[p] * softCeiling(pf);
            stepRe[p] = std::cos(kTwoPi * pf * dt);
            stepIm[p] = std::sin(kTwoPi * pf * dt);
        }
        for (size_t i = 0; i < n; ++i) {
            double v = 0.0;
            for (size_t p = 0; p < count; ++p) {
                v += partialGain[p] * im[p];
                partialGain[p] *= partialStep[p];
                // Complex multiplication by the step turns the phasor. The new real part waits in
                // r because the next line still needs the old one. im starts at 0, so the tone
                // starts at zero.
                const double r = re[p] * stepRe[p] - im[p] * stepIm[p];
                im[p] = re[p] * stepIm[p] + im[p] * stepRe[p];
                re[p] = r;
                if ((i & 1023) == 1023) {
                    const double norm = 1.0 / std::sqrt(re[p] * re[p] + im[p] * im[p]);
                    re[p] *= norm;
                    im[p] *= norm;
                }
            }
            const double t = static_cast<double>(i) * dt;
            out[i] = static_cast<float>(v * envelopeAt(t, lastT, s.attack, s.release, s.decay) * s.gain);
        }
        return out;
    }
    // With a moving pitch, sin(2 * pi * f * t) would jump whenever f changed, so each partial sums
    // its own phase increments instead.
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * dt;
        double f = glides ? glideFrequency(s, t) : s.freq;
        if (wobbles) {
            // The wobble fades in over the first 0.15 s so the onset stays clean.
            const double depth = s.vibratoCents * std::min(1.0, t / 0.15);
            // 1200 cents make an octave: a swing of 50 cents multiplies the pitch by at most
            // 2^(50/1200), about 1.029.
            f *= std::exp2(depth / 1200.0 * std::sin(kTwoPi * s.vibratoHz * t));
        }
        double v = 0.0;
        for (size_t p = 0; p < count; ++p) {
            const double pf = f * s.partials[p].ratio;
            // Muting is decided per sample here, so a partial can drop out or come in during a
            // glide. Its phase and decay advance even while muted, so it resumes where it would
            // have been.
            if (pf < kSampleRate * 0.45) v += partialGain[p] * softCeiling(pf) * std::sin(phases[p]);
            partialGain[p] *= partialStep[p];
            phases[p] += kTwoPi * pf * dt;
            if (phases[p] >= kTwoPi) phases[p] -= kTwoPi;
        }
        out[i] = static_cast<float>(v * envelopeAt(t, lastT, s.attack, s.release, s.decay) * s.gain);
    }
    return out;
}

Samples renderNoise(const NoiseSpec& s) {
    const size_t n = samplesFor(s.duration);
    Samples out(n, 0.0f);
    if (n == 0) return out;
    Random random(s.seed);
    // Both filters carry state from sample to sample, so they must live outside the loop and see
    // the samples in order.
    StateVariableFilter filter, smoother;
    const double dt = 1.0 / kSampleRate;
    const double lastT = static_cast<double>(n - 1) * dt;
    const double end = s.cutoffEnd > 0.0 ? s.cutoffEnd : s.cutoffStart;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * dt;
        // A single-sample burst has lastT = 0; the test avoids 0 / 0.
        const double x = lastT > 0.0 ? t / lastT : 0.0;
        // The sweep is even in octaves: from 500 to 2000 Hz it passes 1000 Hz halfway. cutoffStart
        // must be above zero, as it is a divisor.
        const double cutoff = s.cutoffStart * std::pow(end / s.cutoffStart, x);
        const auto o = filter.process(static_cast<float>(random.bipolar()), cutoff, s.q);
        // A second, gentle low-pass above the band steepens its top: an airy swish, not a hiss.
        const float v = smoother.process(o.band, cutoff * 2.0, 0.6).low;
        out[i] = static_cast<float>(v * envelopeAt(t, lastT, s.attack, s.release, s.decay) * s.gain);
    }
    return out;
}

}  // namespace assetgen::audio
