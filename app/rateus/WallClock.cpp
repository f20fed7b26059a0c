/*
 * Returns seconds from the installed clock, or else from the system clock.
 */
#include "app/rateus/WallClock.h"

#include <chrono>

namespace {

// Built on first use, so static initialisers elsewhere can already call it.
std::function<int64_t()>& source() {
    static std::function<int64_t()> clock;
    return clock;
}

}  // namespace

int64_t wallClockSeconds() {
    if (source()) return source()();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void setWallClockSource(std::function<int64_t()> clock) { source() = std::move(clock); }
