/*
 * Drives the engine's director by hand over a headless view: input is converted from points to
 * frame pixels, handed to the view and followed by one main loop step.
 */
#include "tests/support/SceneHarness.h"

#include <cmath>

#include "engine/core/Director.h"

namespace testing_support {

SceneHarness::SceneHarness(int width, int height) {
    // Drops any state an earlier test left in the shared director.
    engine::Director::reset();
    _view = engine::GLViewEGL::create("test", width, height);
    // Without a view ok() stays false, and the other methods must not be called.
    if (!_view) return;
    _view->setDesignResolutionSize(float(width), float(height), engine::ResolutionPolicy::NO_BORDER);
    engine::Director::getInstance()->setOpenGLView(_view.get());
}

SceneHarness::~SceneHarness() {
    // The reset comes first, while this reference still keeps the view alive for scenes that are
    // exiting.
    engine::Director::reset();
    _view = nullptr;
}

void SceneHarness::run(engine::Scene* scene) {
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene()) director->replaceScene(scene);
    else director->runWithScene(scene);
    step();
}

void SceneHarness::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(dt);
}

// Rounding matters: a quotient of 5.9999 gives 6 frames, where truncation would give 5.
void SceneHarness::advance(float seconds, float dt) { step(static_cast<int>(std::lround(seconds / dt)), dt); }

void SceneHarness::touchDown(engine::Vec2 points, intptr_t id) {
    const engine::Vec2 p = engine::pointsToFramePixels(*_view, points);
    _view->handleTouchesBegin(1, &id, &p.x, &p.y);
    step();
}

void SceneHarness::touchMove(engine::Vec2 points, intptr_t id) {
    const engine::Vec2 p = engine::pointsToFramePixels(*_view, points);
    _view->handleTouchesMove(1, &id, &p.x, &p.y);
    step();
}

void SceneHarness::touchUp(engine::Vec2 points, intptr_t id) {
    const engine::Vec2 p = engine::pointsToFramePixels(*_view, points);
    _view->handleTouchesEnd(1, &id, &p.x, &p.y);
    step();
}

void SceneHarness::backKey() {
    _view->handleBackKey();
    step();
}

engine::Image SceneHarness::readScreen() { return _view->readPixels(); }

}  // namespace testing_support
