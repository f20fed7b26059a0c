#pragma once
// A GLES 2 context with no window: EGL on Mesa's surfaceless platform (llvmpipe needs no display).
//
// The context has no default framebuffer of its own, so this class makes one: an FBO with an
// RGBA8 texture of the frame size, which the renderer uses as its default target and which can be
// read back. The context is current on the creating thread after `create`.
// Failure (no EGL, no surfaceless platform, no GLES 2): null and an "EGL: " log line.
#include <EGL/egl.h>

#include <memory>

#include "engine/render/GLObjects.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class HeadlessGLContext {
public:
    static std::unique_ptr<HeadlessGLContext> create(int pixelsWide, int pixelsHigh);
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    bool makeCurrent();
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    GLuint getFramebuffer() const { return _framebuffer.get(); }
    // The frame buffer as a target whose world points are its pixels (one point, one pixel).
    RenderTargetInfo getTargetInfo() const;
    // Makes a new frame buffer of another size (contents become transparent black).
    bool resize(int pixelsWide, int pixelsHigh);

    // The frame's pixels as they are now (call after the renderer's flush), top row first.
    Image readPixels() const;

private:
    HeadlessGLContext() = default;
    bool makeFramebuffer(int pixelsWide, int pixelsHigh);

    EGLDisplay _display = EGL_NO_DISPLAY;
    EGLContext _context = EGL_NO_CONTEXT;
    GLTexture _colour;
    GLFramebuffer _framebuffer;
    int _width = 0, _height = 0;
};

}  // namespace engine
