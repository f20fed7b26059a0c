#pragma once
// Test support for the engine core: a GL view without GL, a fixture that gives every test a fresh
// director with such a view, and helpers that step the director with a fixed dt and inject touches.
// Used by the core, scene, actions and input test folders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/scene/Scene.h"

namespace engine {
class Renderer;
}

namespace engine_test {

// A view with a frame size and no GL context; design resolution = frame (NO_BORDER), as the game uses.
class NullGLView : public engine::GLView {
public:
    static NullGLView* create(float width, float height) {
        auto* view = new NullGLView();
        view->setFrameSize(width, height);
        view->setDesignResolutionSize(width, height, engine::ResolutionPolicy::NO_BORDER);
        view->autorelease();
        return view;
    }
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override { ++swaps; }
    void pollEvents() override {}
    bool windowShouldClose() override { return ended; }
    void end() override { ended = true; }

    // Touches given in world points (bottom-left origin), converted to the window pixels a host sends.
    void touchBegin(intptr_t id, engine::Vec2 p) { send(&GLView::handleTouchesBegin, id, p); }
    void touchMove(intptr_t id, engine::Vec2 p) { send(&GLView::handleTouchesMove, id, p); }
    void touchEnd(intptr_t id, engine::Vec2 p) { send(&GLView::handleTouchesEnd, id, p); }
    void touchCancel(intptr_t id, engine::Vec2 p) { send(&GLView::handleTouchesCancel, id, p); }
    void tap(intptr_t id, engine::Vec2 p) { touchBegin(id, p); touchEnd(id, p); }

    int swaps = 0;
    bool ended = false;

private:
    using Handler = void (GLView::*)(int, const intptr_t[], const float[], const float[]);
    void send(Handler handler, intptr_t id, engine::Vec2 p) {
        const intptr_t ids[1] = {id};
        const float xs[1] = {p.x * getScaleX() + getViewportRect().origin.x};
        const float ys[1] = {getFrameSize().height - (p.y * getScaleY() + getViewportRect().origin.y)};
        (this->*handler)(1, ids, xs, ys);
    }
};

// For tests that make engine objects without a running director: drains the autorelease pool.
class AutoreleaseTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().clear(); }
};

// Node::visit takes a renderer that only drawable nodes use; plain nodes never touch it.
inline engine::Renderer& unusedRenderer() {
    alignas(16) static char storage[16];
    return *reinterpret_cast<engine::Renderer*>(storage);
}

class DirectorTest : public ::testing::Test {
protected:
    static constexpr float kWidth = 800, kHeight = 600;

    void SetUp() override {
        engine::Director::reset();
        view = NullGLView::create(kWidth, kHeight);
        director()->setOpenGLView(view);
    }
    void TearDown() override { engine::Director::reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // Runs `frames` frames of `dt` seconds.
    static void step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) director()->mainLoop(dt);
    }
    // Runs frames of `dt` until `seconds` have passed (rounded to whole frames).
    static void stepFor(float seconds, float dt) { step(static_cast<int>(std::lround(seconds / dt)), dt); }

    // A running scene (one frame has passed so that it entered).
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        director()->runWithScene(scene);
        step();
        return scene;
    }

    NullGLView* view = nullptr;  // owned by the director
};

}  // namespace engine_test
