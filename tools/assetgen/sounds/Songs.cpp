/*
 * Writes out three looping songs as Scores. For each song, chord symbols are parsed into a
 * timeline from which the pad, bass and other accompaniment are derived, while the lead is parsed
 * from its own text. The lengths in both texts must add up to bars * beatsPerBar (64 beats for
 * menuSong, 48 for the other two), or the parts drift apart or wrap round the loop. The order of
 * s.parts also matters, since renderLoop draws its random variation in that order.
 */
#include "tools/assetgen/sounds/Songs.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace assetgen::audio {

namespace {

// One entry of the harmony timeline; beat counts from the start of the song.
struct Chord {
    double beat;   // start
    double beats;  // length
    int root;      // pitch class, 0 = C
    bool minor;
    bool seventh;
};

// "C/4 Am/2 G7/2": chord symbol / length in beats.
std::vector<Chord> parseChords(std::string_view text) {
    // Semitones above C for the letters A to G, in that order.
    static constexpr int kPitchClass[7] = {9, 11, 0, 2, 4, 5, 7};
    std::vector<Chord> chords;
    double beat = 0.0;
    for (const std::string_view word : musicTokens(text)) {
        const std::string token(word);  // token[token.size()] is '\0', which the checks below rely on
        const size_t slash = token.find('/');
        if (slash == std::string::npos || token[0] < 'A' || token[0] > 'G')
            throw std::invalid_argument("bad chord: " + token);
        Chord c{beat, std::stod(token.substr(slash + 1)), kPitchClass[token[0] - 'A'], false, false};
        size_t i = 1;
        // Adding 11 modulo 12 lowers the root by a semitone without going negative: Bb is (11 +
        // 11) % 12 = 10, and Cb is 11.
        if (token[i] == '#') { c.root = (c.root + 1) % 12; ++i; }
        else if (token[i] == 'b') { c.root = (c.root + 11) % 12; ++i; }
        // The suffixes are read in a fixed order, accidental, then 'm', then '7', so "F#m7"
        // parses.
        if (token[i] == 'm') { c.minor = true; ++i; }
        if (token[i] == '7') { c.seventh = true; ++i; }
        // Anything left before the slash is an error. In "Cmaj7/4" the 'm' is taken as minor, i
        // stops at 2 and the slash is at 5, so it throws.
        if (i != slash) throw std::invalid_argument("bad chord: " + token);
        chords.push_back(c);
        beat += c.beats;
    }
    return chords;
}

// Chord tones as MIDI numbers: root in the given octave, then third, fifth (and seventh).
std::vector<int> chordTones(const Chord& c, int octave) {
    // In octave 4, Am has root 12 * 5 + 9 = 69 and gives 69, 72, 76; D7 gives 62, 66, 69, 72.
    const int root = 12 * (octave + 1) + c.root;
    std::vector<int> tones{root, root + (c.minor ? 3 : 4), root + 7};
    if (c.seventh) tones.push_back(root + 10);
    return tones;
}

Part padPart(const std::vector<Chord>& chords, float gain) {
    Part pad{Instrument::Pad, gain, 0.35f, {}};
    for (const Chord& c : chords) {
        // Releasing a tenth of a beat early shortens the overlap with the next chord. The pad's
        // rendered tail still bridges the gap. Chords must therefore last longer than 0.1 beat.
        for (int tone : chordTones(c, 4)) pad.notes.push_back({c.beat, c.beats - 0.1, tone, 0.5f});
    }
    return pad;
}

// Root on the chord's first beat; on a long chord also the fifth half-way through.
Part bassPart(const std::vector<Chord>& chords, float gain) {
    Part bass{Instrument::Bass, gain, 0.05f, {}};
    for (const Chord& c : chords) {
        const int root = 12 * 3 + c.root;  // octave 2
        // C (36) moves up to 48 and D# (39) to 51, while E (40) stays.
        const int low = root < 40 ? root + 12 : root;  // keep it between E2 and D#3
        if (c.beats >= 4.0) {
            bass.notes.push_back({c.beat, 1.5, low, 0.9f});
            // The fifth drops an octave when it would pass 52: A (45) goes up to 52, but C (48)
            // would reach 55 and so goes down to 43. It starts 2 beats in, which is half-way for a
            // 4-beat chord.
            bass.notes.push_back({c.beat + 2.0, 1.5, low + 7 > 52 ? low - 5 : low + 7, 0.75f});
        } else {
            bass.notes.push_back({c.beat, c.beats * 0.75, low, 0.9f});
        }
    }
    return bass;
}

Part shakerPart(double beats, double step, float gain) {
    Part shaker{Instrument::Shaker, gain, 0.1f, {}};
    int i = 0;
    // step must be positive. The small margin stops rounding in the running sum from adding a hit
    // at the loop end, which would wrap onto the first one. 64 beats at 0.5 give 128 hits.
    for (double b = 0.0; b < beats - 1e-9; b += step, ++i) {
        // With half-beat steps the even hits fall on the beat and are softer, so the off-beats
        // carry the accent. The pitch 0 is a filler, as the shaker has none.
        shaker.notes.push_back({b, step, 0, (i % 2) ? 0.9f : 0.5f});
    }
    return shaker;
}

}  // namespace

Score menuSong() {
    Score s;
    s.bpm = 100.0;
    s.beatsPerBar = 4;
    s.bars = 16;
    s.seed = 11;
    const auto chords = parseChords(
        "C/4 Am/4 F/4 G/4 | C/4 Am/4 Dm/2 G/2 C/4 | F/4 G/4 Em/2 Am/2 Dm/2 G/2 | C/4 F/4 G/4 C/4");
    Part lead{Instrument::MusicBox, 0.9f, 0.3f, parseMelody(
        "C5/0.5 E5/0.5 G5/1 E5/1 G5/1 | A5/1.5 G5/0.5 E5/2 | F5/0.5 A5/0.5 C6/1 A5/1 F5/1 | "
        "G5/1.5 F5/0.5 E5/1 D5/1 | C5/0.5 E5/0.5 G5/1 E5/1 G5/1 | A5/1 C6/1 B5/1 A5/1 | "
        "F5/1 A5/1 G5/1 B4/1 | C5/3 r/1 | A5/1 A5/0.5 G5/0.5 F5/1 A5/1 | G5/1 G5/0.5 F5/0.5 E5/1 G5/1 | "
        "E5/1 G5/1 A5/1 C6/1 | D6/1.5 C6/0.5 B5/1 G5/1 | C6/1 G5/1 E5/1 G5/1 | A5/1 F5/1 C6/1 A5/1 | "
        "G5/1 D5/1 F5/1 B4/1 | C5/2 E5/1 G5/1")};
    // Soft off-beat chords on the kalimba give the tune its gentle bounce.
    Part comp{Instrument::Kalimba, 0.32f, 0.25f, {}};
    for (const Chord& c : chords) {
        // A 4-beat chord is struck at 1 and 3 beats after its start, a 2-beat chord only at 1.
        for (double b = 1.0; b < c.beats; b += 2.0) {
            for (int tone : chordTones(c, 4)) comp.notes.push_back({c.beat + b, 0.5, tone + 12, 0.6f});
        }
    }
    // The shaker's 64 beats are 16 bars of 4 and must follow any change to bars.
    s.parts = {lead, comp, padPart(chords, 0.22f), bassPart(chords, 0.55f), shakerPart(64.0, 0.5, 0.06f)};
    return s;
}

Score gameSong() {
    Score s;
    s.bpm = 88.0;
    s.beatsPerBar = 3;
    s.bars = 16;
    s.seed = 23;
    const auto chords = parseChords(
        "F/3 C/3 Dm/3 Bb/3 | F/3 Gm/3 C/3 C/3 | Bb/3 F/3 Gm/3 C/3 | Dm/3 Bb/3 C/3 F/3");
    Part lead{Instrument::Flute, 0.7f, 0.35f, parseMelody(
        "A4/1 C5/1 F5/1 | E5/2 C5/1 | D5/1 F5/1 A5/1 | G5/2 F5/1 | F5/1 A5/1 C6/1 | Bb5/2 A5/1 | "
        "G5/1 E5/1 C5/1 | G5/3 | D5/1 F5/1 Bb5/1 | A5/2 F5/1 | G5/1 Bb5/1 A5/1 | G5/2 E5/1 | "
        "F5/1 E5/1 D5/1 | F5/2 D5/1 | C5/1 E5/1 G5/1 | F5/3", 0.0, 0.85f)};
    // A music box doubles the melody's first beats an octave up, very softly.
    Part sparkle{Instrument::MusicBox, 0.18f, 0.4f, {}};
    for (const Note& n : lead.notes) {
        // The cast drops fractions, so a note at beat 3.5 would count as a first beat too; this
        // melody only has whole-beat starts. The 3 is beatsPerBar.
        if (static_cast<int>(n.beat) % 3 == 0) sparkle.notes.push_back({n.beat, n.beats, n.midi + 12, 0.6f});
    }
    // Broken chords in eighths: root, fifth, octave, tenth, octave, fifth.
    Part arp{Instrument::Kalimba, 0.3f, 0.3f, {}};
    for (const Chord& c : chords) {
        const auto t = chordTones(c, 3);
        // For F in octave 3 the tones are 53, 57, 60, and the pattern is 53, 60, 65, 69, 65, 60.
        // The third is raised an octave to make the tenth.
        const int pattern[6] = {t[0], t[2], t[0] + 12, t[1] + 12, t[0] + 12, t[2]};
        // Six half-beat notes fill exactly 3 beats whatever c.beats says, so this song's chords
        // must each last one bar.
        for (int i = 0; i < 6; ++i) arp.notes.push_back({c.beat + 0.5 * i, 0.5, pattern[i], i == 0 ? 0.8f : 0.55f});
    }
    s.parts = {lead, sparkle, arp, padPart(chords, 0.2f), bassPart(chords, 0.5f)};
    return s;
}

Score introSong() {
    Score s;
    s.bpm = 120.0;
    s.beatsPerBar = 4;
    s.bars = 12;
    s.seed = 37;
    const auto chords = parseChords("G/4 C/4 D/4 G/4 | Em/4 C/4 D/4 D7/4 | G/4 C/4 D/4 G/4");
    Part lead{Instrument::MusicBox, 0.85f, 0.3f, parseMelody(
        "G5/0.5 B5/0.5 D6/1 B5/1 G5/1 | E5/0.5 G5/0.5 C6/1 G5/1 E5/1 | F#5/0.5 A5/0.5 D6/1 C6/1 A5/1 | "
        "B5/1 G5/1 D5/2 | E5/0.5 G5/0.5 B5/1 G5/1 E5/1 | C5/0.5 E5/0.5 G5/1 A5/1 G5/1 | "
        "F#5/1 A5/1 D6/1 C6/1 | B5/1 A5/1 F#5/1 D5/1 | G5/0.5 B5/0.5 D6/1 B5/1 G5/1 | "
        "E5/0.5 G5/0.5 C6/1 B5/1 A5/1 | D6/1 C6/1 A5/1 F#5/1 | G5/2 r/2")};
    Part doubling{Instrument::Kalimba, 0.3f, 0.2f, {}};
    // Doubles the whole lead an octave lower, on the kalimba.
    for (const Note& n : lead.notes) doubling.notes.push_back({n.beat, n.beats, n.midi - 12, 0.7f});
    Part comp{Instrument::Kalimba, 0.28f, 0.25f, {}};
    for (const Chord& c : chords) {
        for (double b = 1.0; b < c.beats; b += 2.0) {
            // Unlike in menuSong, the chords stay in octave 4.
            for (int tone : chordTones(c, 4)) comp.notes.push_back({c.beat + b, 0.5, tone, 0.6f});
        }
    }
    s.parts = {lead, doubling, comp, padPart(chords, 0.18f), bassPart(chords, 0.55f),
               shakerPart(48.0, 0.5, 0.07f)};
    return s;
}

}  // namespace assetgen::audio
