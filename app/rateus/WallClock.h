#pragma once
// The wall clock behind the game's persistent times (the rating prompt's last-shown time), in
// whole seconds since the Unix epoch. This is the one place the game reads a real clock: every
// animation and delay runs on the director's dt instead. Tests install a clock of their own.
#include <cstdint>
#include <functional>

int64_t wallClockSeconds();
// Replaces the clock (nullptr: the system clock again). Main thread only.
void setWallClockSource(std::function<int64_t()> source);
