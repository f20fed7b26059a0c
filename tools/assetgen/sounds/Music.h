#pragma once
// A tiny sequencer for the looping music: a score is a few parts, each a list of notes on one
// soft instrument. Rendering wraps every note tail and the reverb around the loop end, so the
// last sample runs straight into the first and the track loops without a seam.
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/assetgen/sounds/Dsp.h"

namespace assetgen::audio {

enum class Instrument {
    MusicBox,  // bright, bell-like, rings on (lead)
    Kalimba,   // plucked tine, short and warm (lead or arpeggio)
    Flute,     // soft sustained lead with a slow vibrato
    Pad,       // slow-rising, detuned chord bed
    Bass,      // round plucked bass
    Shaker,    // very soft high noise tick (rhythm)
};

struct Note {
    double beat = 0.0;      // start, in beats from the loop start
    double beats = 1.0;     // held length in beats (ringing instruments sound on past it)
    int midi = 60;          // MIDI note number (60 = middle C); ignored by the shaker
    float velocity = 1.0f;  // 0..1
};

struct Part {
    Instrument instrument = Instrument::MusicBox;
    float gain = 1.0f;        // level of the part in the mix
    float reverbSend = 0.2f;  // share sent to the room
    std::vector<Note> notes;
};

struct Score {
    double bpm = 100.0;
    int beatsPerBar = 4;
    int bars = 16;
    std::vector<Part> parts;
    uint64_t seed = 1;  // for the small velocity variations and the shaker noise

    double loopSeconds() const { return bars * beatsPerBar * 60.0 / bpm; }
};

// Renders exactly one loop (samplesFor(loopSeconds())) with its peak at `peakDbfs`.
Samples renderLoop(const Score& score, double peakDbfs);

// Keeps the first `bars` bars (notes starting later are dropped): the short fixture version.
Score firstBars(const Score& score, int bars);

// The tokens of a written-out line of music: runs of non-space characters, one after the other;
// bar lines ("|") are for the reader only and left out.
std::vector<std::string_view> musicTokens(std::string_view text);

// "C5/1 E5/0.5 r/2 F#4/1.5": note name and octave (or r for a rest) / length in beats, one after
// the other from `startBeat`. Returns the notes; a bad token is a programming error and throws.
std::vector<Note> parseMelody(std::string_view text, double startBeat = 0.0, float velocity = 0.9f);

double midiToHz(double midi);

}  // namespace assetgen::audio
