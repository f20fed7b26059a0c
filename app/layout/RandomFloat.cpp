#include "app/layout/RandomFloat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

float getRandomFloat(float a, float b) {
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    const double r = static_cast<double>(lrand48()) * (1.0 / 2147483648.0);   // [0, 1)
    const float value = static_cast<float>(lo + (static_cast<double>(hi) - lo) * r);
    // Rounding to float can land on hi itself; the range stays open at the top.
    return value < hi ? value : (lo < hi ? std::nextafter(hi, lo) : lo);
}

uint32_t getRandomUInt32() {
    const auto high = static_cast<uint32_t>(lrand48()) >> 15;   // lrand48 gives 31 bits: keep the top 16
    const auto low = static_cast<uint32_t>(lrand48()) >> 15;
    return (high << 16) | low;
}
