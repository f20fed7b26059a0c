#pragma once
// Random numbers from the C library's lrand48 (31 bits), so srand48 makes a sequence repeatable
// (the headless runs and tests rely on it).
#include <cstdint>

// A uniform random float in [min(a, b), max(a, b)). a == b gives a.
float getRandomFloat(float a, float b);

// A uniform random 32-bit value: the high 16 bits of two draws.
uint32_t getRandomUInt32();
