#pragma once
// Test harness for scenes that draw: a fresh director with a headless GL view (EGL surfaceless,
// design resolution = frame size, so one point is one pixel), fixed-dt stepping, touches and keys
// injected through the view as a host would send them, and readback of the frame.
// Touch positions are world points (bottom-left origin). Use with the pixel assertions of GLHarness.h.
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "tests/support/GLHarness.h"

namespace testing_support {

class SceneHarness {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    // Check ok() (ASSERT_TRUE(h.ok())) before use.
    explicit SceneHarness(int width = 64, int height = 64);
    ~SceneHarness();   // resets the director (scenes exit, caches and the GL context go)
    SceneHarness(const SceneHarness&) = delete;
    SceneHarness& operator=(const SceneHarness&) = delete;

    bool ok() const { return _view != nullptr; }
    engine::GLViewEGL& view() { return *_view; }
    engine::Renderer& renderer() { return *_view->getRenderer(); }

    // Runs the scene (first scene, or a replacement) and steps one frame so that it is drawn.
    void run(engine::Scene* scene);
    void step(int frames = 1, float dt = kStep);
    void advance(float seconds, float dt = kStep);   // round(seconds / dt) frames

    // One frame after each, so listeners and actions see the change.
    void touchDown(engine::Vec2 points, intptr_t id = 1);
    void touchMove(engine::Vec2 points, intptr_t id = 1);
    void touchUp(engine::Vec2 points, intptr_t id = 1);
    void tap(engine::Vec2 points, intptr_t id = 1) { touchDown(points, id); touchUp(points, id); }
    void backKey();

    // The frame as drawn by the last step (premultiplied, top row first).
    engine::Image readScreen();

private:
    engine::RefPtr<engine::GLViewEGL> _view;
};

}  // namespace testing_support
