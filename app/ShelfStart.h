#pragma once
// The cross-promotion shelf's start after launch, once per process. The application calls
// scheduleShelfStart() at the end of its launch; from the first frame on, the host's app store is
// asked for its store-front codes (getStoreFrontCodes, app/host/HostCalls.h) every half second
// until it has reported them, at most kShelfStartWaitSeconds, and then the start hook runs once
// with what the store reported (reported = false after the wait: the codes of the previous run
// stay in effect).
//
// The shelf lives in a library above this one, so the program installs the hook
// (installShelfStart() of shelf/ShelfStart.h); without a hook nothing starts. Main thread only.
#include <functional>

#include "app/host/HostBridge.h"

using ShelfStartHook = std::function<void(const StoreFrontCodes& codes)>;

inline constexpr float kShelfStartWaitSeconds = 10.0f;
inline constexpr float kShelfStartPollSeconds = 0.5f;

void setShelfStartHook(ShelfStartHook hook);
void scheduleShelfStart();   // once per process; later calls do nothing
bool hasShelfStartRun();     // the hook has run in this process
void resetShelfStartForTests();
