#include "hosts/desktop/ScriptRunner.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/GLViewEGL.h"

namespace zanzo_host {

namespace {
constexpr intptr_t kScriptTouchId = 1;

int framesFor(float seconds, float dt) { return static_cast<int>(std::lround(seconds / dt)); }
}  // namespace

ScriptRunner::ScriptRunner(engine::GLView& view, float dt, ShotFunction shot)
    : _view(view), _dt(dt > 0 ? dt : 1.0f / 60.0f), _shot(std::move(shot)) {}

bool ScriptRunner::frame() {
    engine::Director* director = engine::Director::getInstance();
    if (director->hasEnded()) return false;
    director->mainLoop(_dt);
    ++_frames;
    return true;
}

bool ScriptRunner::touch(int phase, float x, float y) {
    const engine::Vec2 p = engine::pointsToFramePixels(_view, {x, y});
    const intptr_t id = kScriptTouchId;
    if (phase == 0) _view.handleTouchesBegin(1, &id, &p.x, &p.y);
    else if (phase == 1) _view.handleTouchesMove(1, &id, &p.x, &p.y);
    else _view.handleTouchesEnd(1, &id, &p.x, &p.y);
    return frame();
}

bool ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    engine::Director* director = engine::Director::getInstance();
    if (!frame()) return false;   // the first frame puts the running scene on the screen
    for (const ScriptCommand& c : commands) {
        const engine::Size visible = director->getVisibleSize();
        const engine::Vec2 origin = director->getVisibleOrigin();
        auto x = [&](const ScriptCoordinate& v) { return origin.x + v.resolve(visible.width); };
        auto y = [&](const ScriptCoordinate& v) { return origin.y + v.resolve(visible.height); };
        bool ok = true;
        switch (c.kind) {
            case ScriptCommand::Kind::Tap:
                ok = touch(0, x(c.x1), y(c.y1)) && touch(2, x(c.x1), y(c.y1));
                break;
            case ScriptCommand::Kind::Drag: {
                const engine::Vec2 from{x(c.x1), y(c.y1)}, to{x(c.x2), y(c.y2)};
                const int steps = std::max(1, framesFor(c.seconds, _dt));
                ok = touch(0, from.x, from.y);
                for (int i = 1; ok && i <= steps; ++i) {
                    const engine::Vec2 p = from.lerp(to, float(i) / float(steps));
                    ok = touch(1, p.x, p.y);
                }
                ok = ok && touch(2, to.x, to.y);
                break;
            }
            case ScriptCommand::Kind::Wait:
                for (int i = framesFor(c.seconds, _dt); ok && i > 0; --i) ok = frame();
                break;
            case ScriptCommand::Kind::Shot:
                if (!_shot || !_shot(c.file)) {
                    engine::logAt(engine::LogLevel::Error, "Script: line %d: cannot write %s", c.line, c.file.c_str());
                    return false;
                }
                break;
            case ScriptCommand::Kind::Key:
                _view.handleBackKey();
                ok = frame();
                break;
        }
        if (!ok) {
            engine::logAt(engine::LogLevel::Error, "Script: line %d: the run ended before the script", c.line);
            return false;
        }
    }
    return true;
}

}  // namespace zanzo_host
