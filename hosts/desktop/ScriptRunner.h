#pragma once
// Runs a parsed headless script (HostScript.h) against the director and a GL view, with a fixed
// time step: taps and drags become touches of the view, waits become frames, shots PNG files of
// the frame, `key back` the back key. Coordinates resolve against the director's visible size.
// The same steps are open to programs that work out their touches as they go (the built-in demo).
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/GLView.h"
#include "hosts/desktop/HostScript.h"

namespace zanzo_host {

class ScriptRunner {
public:
    // `shot(path)` writes the current frame; false when it cannot.
    using ShotFunction = std::function<bool(const std::string& path)>;

    ScriptRunner(engine::GLView& view, float dt, ShotFunction shot);

    // Runs one frame (the scene appears), then every command in order. False (and a log line) when a shot could not be written or the
    // run ended early (the director ended); the remaining commands are skipped then.
    bool run(const std::vector<ScriptCommand>& commands);
    int framesRun() const { return _frames; }
    // Paces the fixed steps to the wall clock: frame n starts no earlier than n × dt after the
    // first, so a wait of 2 s takes 2 s and threads (network, workers) get that time. Each step
    // keeps its fixed dt. Off by default: as fast as the frames can be drawn.
    void setRealtime(bool realtime) { _realtime = realtime; }

    // The steps, in points from the bottom-left corner of the screen. Each answers false when the
    // run ended (the director ended) or, for shot, when the file could not be written (logged).
    bool firstFrame();                       // the running scene appears
    bool tap(engine::Vec2 point);            // down, a frame, up, a frame
    // Down at the first point, then one move a frame along the path at an even speed, so that the
    // last move reaches the last point after `seconds` (at least one move), then up there.
    bool drag(const std::vector<engine::Vec2>& path, float seconds);
    bool wait(float seconds);                // frames for `seconds`
    bool backKey();                          // the back key, then a frame
    bool shot(const std::string& path);

private:
    bool frame();
    bool touch(int phase, float x, float y);   // 0 began, 1 moved, 2 ended; points

    engine::GLView& _view;
    float _dt;
    ShotFunction _shot;
    int _frames = 0;
    bool _realtime = false;
    std::chrono::steady_clock::time_point _start;
};

// The point at `fraction` (0..1) of the way along a path of straight pieces, by length.
engine::Vec2 pointAlongPath(const std::vector<engine::Vec2>& path, float fraction);

}  // namespace zanzo_host
