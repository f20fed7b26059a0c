#pragma once
// Runs a parsed headless script (HostScript.h) against the director and a GL view, with a fixed
// time step: taps and drags become touches of the view, waits become frames, shots PNG files of
// the frame, `key back` the back key. Coordinates resolve against the director's visible size.
#include <functional>
#include <string>
#include <vector>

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

private:
    bool frame();
    bool touch(int phase, float x, float y);   // 0 began, 1 moved, 2 ended; points

    engine::GLView& _view;
    float _dt;
    ShotFunction _shot;
    int _frames = 0;
};

}  // namespace zanzo_host
