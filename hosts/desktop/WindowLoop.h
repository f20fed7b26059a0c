#pragma once
// The desktop window's frame loop: frames on demand, paced to the director's animation interval.
//
// Each turn handles the window's events, runs one director frame with the real elapsed time and
// then waits: while the director wants frames (something moves or was touched) until one animation
// interval after the frame began (vsync may have spent it already; where vsync is refused this is
// the only pacing), otherwise asleep in SDL_WaitEventTimeout until input, a worker's result or the
// next scheduled timer. A still screen therefore costs no CPU. Returns when the window closes or the
// director's run ends. `onResize` runs after the events that changed the view's frame size, before
// the next frame.
#include <functional>

namespace engine {
class Director;
class GLViewSDL;
}  // namespace engine

void runWindowLoop(engine::GLViewSDL& view, engine::Director& director, const std::function<void()>& onResize = {});
