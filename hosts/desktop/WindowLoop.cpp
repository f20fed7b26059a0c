#include "hosts/desktop/WindowLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/GLViewSDL.h"

namespace {
// A stall while busy (a slow frame, the debugger) leaps at most this far.
constexpr double kMaxBusyStep = 0.25;

double secondsSince(Uint64 start) {
    return double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
}
}  // namespace

void runWindowLoop(engine::GLViewSDL& view, engine::Director& director, const std::function<void()>& onResize) {
    director.getScheduler()->setWakeHandler([] { engine::GLViewSDL::wake(); });
    Uint64 last = SDL_GetPerformanceCounter();
    double allowedSleep = 0;   // how long the last wait could sleep: that time is real scheduled time
    engine::Size frame = view.getFrameSize();
    while (!view.windowShouldClose() && !director.hasEnded()) {
        if (view.getFrameSize() != frame) {   // the window was resized (or went full screen)
            frame = view.getFrameSize();
            if (onResize) onResize();
        }
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        const double elapsed = double(frameStart - last) / double(SDL_GetPerformanceFrequency());
        last = frameStart;
        director.mainLoop(float(std::min(elapsed, kMaxBusyStep + allowedSleep)));

        const float wait = director.getIdleWait();
        if (wait <= 0) {
            allowedSleep = 0;
            // Paced to the animation interval; input that arrives meanwhile waits for the next frame.
            const double left = director.getAnimationInterval() - secondsSince(frameStart);
            if (left > 0.001) SDL_Delay(Uint32(left * 1000.0));
            view.pollEvents();
        } else if (wait >= engine::Director::kWaitForever) {
            allowedSleep = 0;   // nothing is scheduled: the time asleep means nothing to anyone
            view.waitEvents(-1);
        } else {
            allowedSleep = wait;
            view.waitEvents(wait);
        }
    }
    director.getScheduler()->setWakeHandler(nullptr);
}
