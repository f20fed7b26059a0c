/*
 * Plays script commands, or steps called one by one, as touches, back keys and director frames of
 * one fixed length. Time advances only through frame(), which the other steps call after handing
 * their input to the view; shot() writes a picture without advancing it. Once the director has
 * ended, frame() answers false, and that result passes up through the step to run(), which logs
 * the script line and stops.
 */
#include "hosts/desktop/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/GLViewEGL.h"

namespace zanzo_host {

namespace {
constexpr intptr_t kScriptTouchId = 1;

// Rounds to the nearest frame: with dt 1/60, 0.5 s gives 30 frames and 0.005 s gives none.
int framesFor(float seconds, float dt) { return static_cast<int>(std::lround(seconds / dt)); }
}  // namespace

engine::Vec2 pointAlongPath(const std::vector<engine::Vec2>& path, float fraction) {
    if (path.empty()) return {};
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += path[i - 1].distance(path[i]);
    if (total <= 0) return path.back();
    // Walks the pieces, taking each length off what is left. For (0,0), (30,0), (30,10) and
    // fraction 0.875, 35 of 40 is left; the first piece takes 30, and 5 of the second's 10 gives
    // (30,5).
    float left = std::clamp(fraction, 0.0f, 1.0f) * total;
    for (size_t i = 1; i < path.size(); ++i) {
        const float piece = path[i - 1].distance(path[i]);
        // Repeated points make a piece of length zero, which must be skipped before the division.
        if (piece > 0 && left <= piece) return path[i - 1].lerp(path[i], left / piece);
        left -= piece;
    }
    // Reached when float rounding leaves a trace beyond the last piece.
    return path.back();
}

ScriptRunner::ScriptRunner(engine::GLView& view, float dt, ShotFunction shot)
    : _view(view), _dt(dt > 0 ? dt : 1.0f / 60.0f), _shot(std::move(shot)) {}

bool ScriptRunner::frame() {
    engine::Director* director = engine::Director::getInstance();
    if (director->hasEnded()) return false;
    if (_realtime) {
        const auto now = std::chrono::steady_clock::now();
        if (_frames == 0) _start = now;
        // Counted from the first frame, not the previous one, so sleep errors don't add up: at dt
        // 1/60, frame 120 is due at 2 s. After a slow frame the next ones run without sleeping
        // until they catch up.
        const auto due = _start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<double>(double(_frames) * _dt));
        if (due > now) std::this_thread::sleep_until(due);
    }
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

bool ScriptRunner::firstFrame() { return frame(); }

bool ScriptRunner::tap(engine::Vec2 point) { return touch(0, point.x, point.y) && touch(2, point.x, point.y); }

bool ScriptRunner::drag(const std::vector<engine::Vec2>& path, float seconds) {
    if (path.empty()) return true;
    // At least one step keeps the division below valid and the last move on the path's end, even
    // for zero seconds.
    const int steps = std::max(1, framesFor(seconds, _dt));
    bool ok = touch(0, path.front().x, path.front().y);
    for (int i = 1; ok && i <= steps; ++i) {
        const engine::Vec2 p = pointAlongPath(path, float(i) / float(steps));
        ok = touch(1, p.x, p.y);
    }
    return ok && touch(2, path.back().x, path.back().y);
}

bool ScriptRunner::wait(float seconds) {
    bool ok = true;
    for (int i = framesFor(seconds, _dt); ok && i > 0; --i) ok = frame();
    return ok;
}

bool ScriptRunner::backKey() {
    _view.handleBackKey();
    return frame();
}

bool ScriptRunner::shot(const std::string& path) {
    // Calling an empty std::function throws, so it is tested first.
    if (_shot && _shot(path)) return true;
    engine::logAt(engine::LogLevel::Error, "Script: cannot write %s", path.c_str());
    return false;
}

bool ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    engine::Director* director = engine::Director::getInstance();
    if (!firstFrame()) return false;   // the first frame puts the running scene on the screen
    for (const ScriptCommand& c : commands) {
        // Read again for each command, because the frames run by earlier ones may have changed the
        // visible area.
        const engine::Size visible = director->getVisibleSize();
        const engine::Vec2 origin = director->getVisibleOrigin();
        auto x = [&](const ScriptCoordinate& v) { return origin.x + v.resolve(visible.width); };
        auto y = [&](const ScriptCoordinate& v) { return origin.y + v.resolve(visible.height); };
        bool ok = true;
        switch (c.kind) {
            case ScriptCommand::Kind::Tap:
                ok = tap({x(c.x1), y(c.y1)});
                break;
            case ScriptCommand::Kind::Drag:
                ok = drag({{x(c.x1), y(c.y1)}, {x(c.x2), y(c.y2)}}, c.seconds);
                break;
            case ScriptCommand::Kind::Wait:
                ok = wait(c.seconds);
                break;
            case ScriptCommand::Kind::Shot:
                // Doesn't go through shot(), so that the message can name the script line.
                if (!_shot || !_shot(c.file)) {
                    engine::logAt(engine::LogLevel::Error, "Script: line %d: cannot write %s", c.line, c.file.c_str());
                    return false;
                }
                break;
            case ScriptCommand::Kind::Key:
                ok = backKey();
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
