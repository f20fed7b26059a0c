#pragma once
// The handful of soft sound shapes that the effect recipes combine: bells, wooden plucks, bubble
// blips, noise swishes, low thumps and tiny noise ticks. Frequencies in Hz, times in seconds;
// each shape peaks near `gain` and starts and ends at zero.
#include <cstdint>
#include <initializer_list>

#include "tools/assetgen/sounds/Dsp.h"

namespace assetgen::audio {

Samples bell(double freq, double seconds, float gain = 1.0f);           // glassy, rings on
Samples pluck(double freq, double seconds, float gain = 1.0f);          // marimba/kalimba wood
Samples blip(double fromHz, double toHz, double seconds, float gain = 1.0f);   // bubble pop glide
Samples whoosh(double seconds, double fromHz, double toHz, uint64_t seed, float gain = 1.0f,
               double q = 1.2);                                          // swept noise swish
Samples thump(double fromHz, double toHz, double seconds, float gain = 1.0f);  // soft low knock
Samples noiseTick(double seconds, double cutoffHz, uint64_t seed, float gain = 1.0f);  // tiny click
Samples hum(double fromHz, double toHz, double seconds, double wobbleHz, float gain = 1.0f);  // toy motor

// Bells on the MIDI notes, one every `spacing` seconds, each ringing `ring` seconds.
Samples bellRun(std::initializer_list<int> midiNotes, double spacing, double ring, float gain = 1.0f);
Samples pluckRun(std::initializer_list<int> midiNotes, double spacing, double ring, float gain = 1.0f);

// Final touches of every effect: rumble removed, ends faded, and the level set so the loudest
// 50 ms sit at `loudnessDbfs` with the peak never above `peakCeilingDbfs`.
void finishEffect(Samples& s, double loudnessDbfs, double peakCeilingDbfs);

}  // namespace assetgen::audio
