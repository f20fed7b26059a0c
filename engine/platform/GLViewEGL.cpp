/*
 * Draws a view's frames without a window: creation makes a headless GL context and then a renderer
 * on its framebuffer, and destruction takes them down in reverse. Two free helpers convert between
 * frame pixels and design points from the view's scale and viewport; the SDL view uses the first
 * one too. The renderer's default target is computed anew on each request, so it follows a resize
 * or a changed framebuffer.
 */
#include "engine/platform/GLViewEGL.h"

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

RenderTargetInfo viewTargetInfo(const GLView& view, GLuint framebuffer) {
    const Size frame = view.getFrameSize();
    const Rect viewport = view.getViewportRect();
    const float sx = view.getScaleX() > 0 ? view.getScaleX() : 1, sy = view.getScaleY() > 0 ? view.getScaleY() : 1;
    // The rectangle can reach past the viewport: a 1000x600 frame with viewport origin (100, 0)
    // and scale 2 gives (-50, 0, 500, 300), so the left border starts at x = -50.
    return {framebuffer, static_cast<int>(frame.width), static_cast<int>(frame.height),
            Rect(-viewport.origin.x / sx, -viewport.origin.y / sy, frame.width / sx, frame.height / sy)};
}

Vec2 pointsToFramePixels(const GLView& view, Vec2 points) {
    const Rect viewport = view.getViewportRect();
    const float x = points.x * view.getScaleX() + viewport.origin.x;
    // Scaled from the bottom first, then flipped: in a frame 600 high with scale 2 and no offset,
    // y = 100 becomes 200 up, which is 400 from the top.
    const float yUp = points.y * view.getScaleY() + viewport.origin.y;
    return {x, view.getFrameSize().height - yUp};
}

GLViewEGL* GLViewEGL::create(const std::string& viewName, int pixelsWide, int pixelsHigh) {
    // Software rendering unless told otherwise: the same pixels on every machine.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    auto* view = new GLViewEGL();
    view->setViewName(viewName);
    view->_context = HeadlessGLContext::create(pixelsWide, pixelsHigh);
    if (view->_context) view->_renderer = Renderer::create(view->_context->getTargetInfo());
    // A failed context leaves the renderer null as well, so this one test covers both failures.
    if (!view->_renderer) {
        logAt(LogLevel::Error, "EGL: no headless view %s (%dx%d)", viewName.c_str(), pixelsWide, pixelsHigh);
        view->release();
        return nullptr;
    }
    // The context already has this size, so the base method is called directly to skip the
    // override's resize.
    view->GLView::setFrameSize(float(pixelsWide), float(pixelsHigh));
    view->autorelease();
    return view;
}

GLViewEGL::~GLViewEGL() {
    // GL deletes act on the current context, so it must be this one before the caches and the
    // renderer let go of their objects.
    if (_context) _context->makeCurrent();
    // The caches hold GL objects of this context.
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
    _renderer.reset();
    _context.reset();
}

void GLViewEGL::setFrameSize(float width, float height) {
    // On a failed resize the old frame size stays.
    if (_context && !_context->resize(static_cast<int>(width), static_cast<int>(height))) return;
    GLView::setFrameSize(width, height);
}

Renderer* GLViewEGL::getRenderer() {
    if (!_renderer) return nullptr;
    _renderer->setDefaultTarget(viewTargetInfo(*this, _context->getFramebuffer()));
    return _renderer.get();
}

void GLViewEGL::swapBuffers() { glFinish(); }

Image GLViewEGL::readPixels() {
    if (!_renderer) return Image();
    return _renderer->readPixels(viewTargetInfo(*this, _context->getFramebuffer()));
}

bool GLViewEGL::saveFrameToFile(const std::string& path) {
    Image frame = readPixels();
    // The screen shows no transparency: whatever alpha the frame holds, the picture is opaque.
    for (size_t i = 3; i < frame.getDataLen(); i += 4) frame.getData()[i] = 255;
    // Opaque pixels are the same straight or premultiplied; in place, the encoder needs no copy.
    frame.unpremultiplyAlpha();
    return frame.saveToFile(path);
}

}  // namespace engine
