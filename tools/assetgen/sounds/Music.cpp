/*
 * Turns written-out melodies into notes and renders a Score as one seamless loop. renderLoop
 * synthesises the notes of a part into a bus that wraps at the loop end, then adds the bus to a
 * dry mix and a reverb send. Filters and reverb go through processCircular, so their state also
 * carries across the seam. One Random, seeded from the score, supplies the velocity variation and
 * the shaker seeds, so the order of parts and notes is part of the result.
 */
#include "tools/assetgen/sounds/Music.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "tools/assetgen/sounds/Voices.h"

namespace assetgen::audio {

// Equal temperament around A4: 69 gives 440 Hz and 81 gives 880 Hz. Fractions are valid, which
// lets effects glide by less than a semitone.
double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

namespace {

// Durations are the held time plus a tail for the instrument, so the result is longer than the
// note and the caller has to wrap it. The shaker ignores both freq and hold, and it alone draws
// from random here.
Samples renderNote(Instrument instrument, double freq, double hold, float velocity, Random& random) {
    ToneSpec t;
    t.freq = freq;
    t.gain = velocity;
    switch (instrument) {
    case Instrument::MusicBox:
        t.duration = hold + 1.6;
        t.attack = 0.004;
        t.release = 0.4;
        t.decay = 2.0;
        t.partials = {{1.0, 1.0, 0.0}, {2.0, 0.28, 5.0}, {3.0, 0.09, 9.0}, {4.17, 0.05, 16.0}};
        return renderTone(t);
    case Instrument::Kalimba:
        t.duration = hold + 0.9;
        t.attack = 0.004;
        t.release = 0.25;
        t.decay = 3.2;
        t.partials = {{1.0, 1.0, 0.0}, {2.0, 0.12, 6.0}, {5.93, 0.12, 30.0}};
        return renderTone(t);
    case Instrument::Flute:
        t.duration = hold + 0.12;
        t.attack = 0.06;
        t.release = 0.14;
        t.decay = 0.35;
        t.partials = {{1.0, 1.0, 0.0}, {2.0, 0.18, 0.0}, {3.0, 0.06, 0.0}};
        t.vibratoHz = 4.8;
        t.vibratoCents = 9.0;
        return renderTone(t);
    case Instrument::Pad: {
        // Two voices a few cents apart give the slow, gentle beating of a string pad.
        t.duration = hold + 0.9;
        t.attack = 0.45;
        t.release = 0.9;
        t.decay = 0.15;
        t.partials = {{1.0, 1.0, 0.0}, {2.0, 0.25, 0.0}, {3.0, 0.07, 0.0}};
        // Halved because two voices are summed below. The copy is taken after the shared fields
        // are set, so only the frequency differs: 5 cents up and 5 down, which at 440 Hz beats
        // about 2.5 times a second.
        t.gain = velocity * 0.5f;
        ToneSpec u = t;
        t.freq = freq * std::pow(2.0, 5.0 / 1200.0);
        u.freq = freq * std::pow(2.0, -5.0 / 1200.0);
        Samples a = renderTone(t);
        const Samples b = renderTone(u);
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) a[i] += b[i];
        return a;
    }
    case Instrument::Bass:
        t.duration = hold + 0.45;
        t.attack = 0.008;
        t.release = 0.2;
        t.decay = 1.8;
        t.partials = {{1.0, 1.0, 0.0}, {2.0, 0.3, 3.0}, {3.0, 0.08, 6.0}};
        return renderTone(t);
    case Instrument::Shaker: {
        NoiseSpec n;
        n.duration = 0.07;
        n.attack = 0.004;
        n.release = 0.04;
        n.decay = 30.0;
        n.cutoffStart = 6500.0;
        n.q = 0.9;
        // A fresh draw gives separate hits different noise while the score's seed keeps them
        // repeatable. The + 1 avoids a zero seed when the draw is 0.
        n.seed = static_cast<uint64_t>(random.uniform() * 1e15) + 1;
        n.gain = velocity;
        return renderNoise(n);
    }
    }
    return {};
}

// Writes past the end continue at the front: with a loop of 10, start 8 and 4 samples, they land
// on 8, 9, 0 and 1. A source longer than the loop wraps repeatedly. The loop must not be empty,
// because of the modulo.
void addCircular(Samples& loop, const Samples& src, size_t start, float gain) {
    const size_t n = loop.size();
    for (size_t j = 0; j < src.size(); ++j) loop[(start + j) % n] += src[j] * gain;
}

// Runs a stateful process over two copies of the loop and keeps the second: by then the process
// carries the state that the loop's own end leaves, so the result joins seamlessly.
void processCircular(Samples& loop, const std::function<void(Samples&)>& process) {
    Samples twice(loop.size() * 2);
    std::copy(loop.begin(), loop.end(), twice.begin());
    std::copy(loop.begin(), loop.end(), twice.begin() + static_cast<std::ptrdiff_t>(loop.size()));
    // The process must keep the buffer's length, since everything after the first copy is written
    // back into loop.
    process(twice);
    std::copy(twice.begin() + static_cast<std::ptrdiff_t>(loop.size()), twice.end(), loop.begin());
}

// C4 is 12 * 5 + 0 = 60 and F#4 is 66. An accidental may push the pitch class to -1 or 12 without
// wrapping, which is right: Cb4 becomes 59, the same key as B3.
int noteNameToMidi(std::string_view name) {
    static constexpr int kPitchClass[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) throw std::invalid_argument("note name too short: " + std::string(name));
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') throw std::invalid_argument("bad note: " + std::string(name));
    int pc = kPitchClass[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') { ++pc; ++i; }
    else if (name[i] == 'b') { --pc; ++i; }
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        throw std::invalid_argument("bad octave: " + std::string(name));
    const int octave = name[i] - '0';
    return 12 * (octave + 1) + pc;
}

}  // namespace

// The tokens are views into text, so the caller's characters must outlive them. A bar line is
// dropped only when it stands alone between spaces.
std::vector<std::string_view> musicTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        if (pos >= text.size()) break;
        size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        const std::string_view token = text.substr(pos, end - pos);
        pos = end;
        if (token != "|") tokens.push_back(token);
    }
    return tokens;
}

std::vector<Note> parseMelody(std::string_view text, double startBeat, float velocity) {
    std::vector<Note> notes;
    double beat = startBeat;
    for (const std::string_view token : musicTokens(text)) {
        const size_t slash = token.find('/');
        if (slash == std::string_view::npos) throw std::invalid_argument("missing length: " + std::string(token));
        // std::stod itself throws std::invalid_argument when no number follows the slash.
        const double beats = std::stod(std::string(token.substr(slash + 1)));
        const std::string_view name = token.substr(0, slash);
        // A rest adds no note but still moves the beat on: "C5/1 r/2 E5/1" from beat 0 gives notes
        // at 0 and 3.
        if (name != "r") notes.push_back({beat, beats, noteNameToMidi(name), velocity});
        beat += beats;
    }
    return notes;
}

Score firstBars(const Score& score, int bars) {
    Score out = score;
    out.bars = bars;
    const double limit = static_cast<double>(bars) * score.beatsPerBar;
    for (Part& part : out.parts) {
        // Notes that start before the limit keep their full length, so their tails wrap round the
        // shorter loop. With 2 bars of 4 beats, a note at beat 8 goes.
        std::erase_if(part.notes, [&](const Note& n) { return n.beat >= limit; });
    }
    return out;
}

Samples renderLoop(const Score& score, double peakDbfs) {
    const size_t n = samplesFor(score.loopSeconds());
    Samples dry(n, 0.0f), send(n, 0.0f);
    // Must come before the note loop, which takes positions modulo n.
    if (n == 0) return dry;
    Random random(score.seed);
    const double secondsPerBeat = 60.0 / score.bpm;
    for (const Part& part : score.parts) {
        Samples bus(n, 0.0f);
        for (const Note& note : part.notes) {
            // A touch of variation so repeated notes do not sound mechanical.
            const float velocity = note.velocity * static_cast<float>(1.0 + 0.05 * random.bipolar());
            const Samples s = renderNote(part.instrument, midiToHz(note.midi),
                                         note.beats * secondsPerBeat, velocity, random);
            // The modulo brings a note that starts at or after the loop end back to the front.
            const size_t start = samplesFor(note.beat * secondsPerBeat) % n;
            addCircular(bus, s, start, 1.0f);
        }
        // Filtered before the split below, so the direct pad and its share of the reverb are both
        // softened.
        if (part.instrument == Instrument::Pad) processCircular(bus, [](Samples& s) { lowPass(s, 2200.0); });
        for (size_t i = 0; i < n; ++i) {
            dry[i] += bus[i] * part.gain;
            // The send is taken after the part's gain, so turning a part down lowers its reverb in
            // proportion.
            send[i] += bus[i] * part.gain * part.reverbSend;
        }
    }
    Reverb room(0.72, 0.45);
    // The same room processes both copies, so the second begins with the echoes of the loop's end
    // still ringing.
    processCircular(send, [&room](Samples& s) { room.process(s, 1.0f, 0.0f); });
    for (size_t i = 0; i < n; ++i) dry[i] += send[i];
    // Runs after the reverb is mixed in, so the filters shape the whole sound.
    processCircular(dry, [](Samples& s) {
        highPass(s, 35.0);
        lowPass(s, 9000.0);  // takes the edge off every onset
    });
    // Last, because the reverb and filters change the peak.
    normalisePeak(dry, peakDbfs);
    return dry;
}

}  // namespace assetgen::audio
