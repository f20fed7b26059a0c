/*
 * Builds short sounds by filling in a tone or noise description and handing it to the renderer.
 * Attack times are mostly fixed at a few milliseconds, while decay and release scale with the
 * length, so a shape keeps its character when it is stretched. The run functions lay several such
 * sounds into one buffer, and finishEffect is meant as the last step on the finished mix.
 */
#include "tools/assetgen/sounds/EffectKit.h"

#include "tools/assetgen/sounds/Music.h"
#include "tools/assetgen/sounds/Voices.h"

namespace assetgen::audio {

// The length must be above zero, since the decay is divided by it. A bell of 0.5 s gets a decay of
// 8 and a release of 0.2 s; one of 2 s gets 2 and 0.8 s.
Samples bell(double freq, double seconds, float gain) {
    ToneSpec t;
    t.freq = freq;
    t.duration = seconds;
    t.attack = 0.004;
    t.release = seconds * 0.4;
    t.decay = 4.0 / seconds;
    t.partials = {{1.0, 1.0, 0.0}, {2.0, 0.3, 8.0}, {3.0, 0.1, 14.0}, {4.2, 0.05, 24.0}};
    t.gain = gain * 0.75f;
    return renderTone(t);
}

Samples pluck(double freq, double seconds, float gain) {
    ToneSpec t;
    t.freq = freq;
    t.duration = seconds;
    t.attack = 0.005;
    t.release = seconds * 0.4;
    t.decay = 5.0 / seconds;
    t.partials = {{1.0, 1.0, 0.0}, {3.9, 0.12, 40.0}, {9.2, 0.04, 90.0}};
    t.gain = gain * 0.85f;
    return renderTone(t);
}

// The order of the two frequencies sets the direction: a higher toHz glides up, a lower one down.
Samples blip(double fromHz, double toHz, double seconds, float gain) {
    ToneSpec t;
    t.freq = fromHz;
    t.freqEnd = toHz;
    t.glideShape = 2.0;
    t.duration = seconds;
    t.attack = 0.004;
    t.release = seconds * 0.5;
    t.decay = 2.0 / seconds;
    t.partials = {{1.0, 1.0, 0.0}, {2.0, 0.12, 0.0}};
    t.gain = gain;
    return renderTone(t);
}

Samples whoosh(double seconds, double fromHz, double toHz, uint64_t seed, float gain, double q) {
    NoiseSpec n;
    n.duration = seconds;
    // Rise and fall take up nearly the whole sound, so it swells instead of striking: over 0.4 s
    // the attack lasts 0.18 s and the release 0.2 s.
    n.attack = seconds * 0.45;
    n.release = seconds * 0.5;
    n.cutoffStart = fromHz;
    n.cutoffEnd = toHz;
    n.q = q;
    n.seed = seed;
    n.gain = gain * 2.2f;  // a band-passed noise sits well below its input level
    return renderNoise(n);
}

Samples thump(double fromHz, double toHz, double seconds, float gain) {
    ToneSpec t;
    t.freq = fromHz;
    t.freqEnd = toHz;
    t.glideShape = 3.0;
    t.duration = seconds;
    t.attack = 0.004;
    t.release = seconds * 0.6;
    t.decay = 6.0 / seconds;
    t.partials = {{1.0, 1.0, 0.0}, {2.0, 0.2, 20.0}};
    t.gain = gain;
    return renderTone(t);
}

// No end cutoff is given here, unlike in whoosh. The same seed repeats the same noise, so ticks
// that should differ need different seeds.
Samples noiseTick(double seconds, double cutoffHz, uint64_t seed, float gain) {
    NoiseSpec n;
    n.duration = seconds;
    n.attack = 0.003;
    n.release = seconds * 0.7;
    n.decay = 6.0 / seconds;
    n.cutoffStart = cutoffHz;
    n.q = 0.8;
    n.seed = seed;
    n.gain = gain * 2.0f;
    return renderNoise(n);
}

Samples hum(double fromHz, double toHz, double seconds, double wobbleHz, float gain) {
    ToneSpec t;
    t.freq = fromHz;
    t.freqEnd = toHz;
    t.duration = seconds;
    t.attack = seconds * 0.3;
    t.release = seconds * 0.4;
    t.partials = {{1.0, 1.0, 0.0}, {2.0, 0.35, 0.0}, {3.0, 0.15, 0.0}, {4.0, 0.06, 0.0}};
    t.vibratoHz = wobbleHz;
    t.vibratoCents = 35.0;
    t.gain = gain * 0.7f;
    Samples s = renderTone(t);
    // Applied after rendering to soften the upper partials, which would otherwise make the hum
    // buzz.
    lowPass(s, 1800.0);
    return s;
}

// Notes overlap when ring is longer than spacing, and the buffer grows to fit the last one: three
// notes with spacing 0.1 and ring 0.5 give 0.7 s. Overlapping notes add up and can exceed gain. An
// empty list gives an empty buffer.
Samples bellRun(std::initializer_list<int> midiNotes, double spacing, double ring, float gain) {
    Samples out;
    double at = 0.0;
    for (int m : midiNotes) {
        mixInto(out, bell(midiToHz(m), ring, gain), at);
        at += spacing;
    }
    return out;
}

Samples pluckRun(std::initializer_list<int> midiNotes, double spacing, double ring, float gain) {
    Samples out;
    double at = 0.0;
    for (int m : midiNotes) {
        mixInto(out, pluck(midiToHz(m), ring, gain), at);
        at += spacing;
    }
    return out;
}

// The order matters. Filtering alters the ends, so the fades come after it; both alter the level,
// so loudness is set last, and scaling leaves the faded ends at zero.
void finishEffect(Samples& s, double loudnessDbfs, double peakCeilingDbfs) {
    highPass(s, 40.0);
    lowPass(s, 12000.0);  // nothing piercing for small ears
    fadeEdges(s, 0.001, 0.01);
    normaliseLoudness(s, loudnessDbfs, peakCeilingDbfs);
}

}  // namespace assetgen::audio
