#pragma once
// The headless GL view: a GLES 2 context on EGL's surfaceless platform (HeadlessGLContext) with a
// frame buffer of the frame size, for tests, benchmarks and the headless runner. It owns the
// renderer; swapBuffers only finishes the frame's GL work. Input comes from whoever drives it
// (the host's script, a test) through GLView's handleTouches... and handleBackKey.
// `create` returns an autoreleased view, or null with an "EGL: " log line.
#include <memory>
#include <string>

#include "engine/core/GLView.h"
#include "engine/platform/HeadlessGLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class GLViewEGL : public GLView {
public:
    static GLViewEGL* create(const std::string& viewName, int pixelsWide, int pixelsHigh);
    ~GLViewEGL() override;

    bool isOpenGLReady() override { return _renderer != nullptr; }
    void swapBuffers() override;
    void pollEvents() override {}
    bool windowShouldClose() override { return _ended; }
    void end() override { _ended = true; }
    void setFrameSize(float width, float height) override;   // pixels; a new frame buffer
    Renderer* getRenderer() override;

    // The frame as it is now (the renderer flushed first): premultiplied RGBA8, top row first.
    Image readPixels();
    bool saveFrameToFile(const std::string& path);   // PNG; false and a log line on failure

private:
    GLViewEGL() = default;
    std::unique_ptr<HeadlessGLContext> _context;
    std::unique_ptr<Renderer> _renderer;
    bool _ended = false;
};

// The renderer's default target for a view drawing into `framebuffer`: the frame's pixels, and the
// design points they show under the view's resolution policy.
RenderTargetInfo viewTargetInfo(const GLView& view, GLuint framebuffer);
// Design points (bottom-left origin) to window pixels (top-left origin): the inverse of
// GLView::convertFramePixelsToPoints, for whoever injects touches (scripts, tests).
Vec2 pointsToFramePixels(const GLView& view, Vec2 points);

}  // namespace engine
