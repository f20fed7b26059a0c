#pragma once
// The three pieces of music: the main menu's, the colouring page's and the intro's. Each is a
// cheerful, calm loop of 20-40 s: a bell or flute melody over a soft pad and a round bass.
#include "tools/assetgen/sounds/Music.h"

namespace assetgen::audio {

Score menuSong();   // "bg_menu": C major, 100 beats per minute, 16 bars of 4 (38.4 s)
Score gameSong();   // "bg_game": F major waltz, 88 beats per minute, 16 bars of 3 (32.7 s)
Score introSong();  // "intro/bg": G major, 120 beats per minute, 12 bars of 4 (24 s)

}  // namespace assetgen::audio
