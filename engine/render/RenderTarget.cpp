/*
 * Pairs a texture with a framebuffer and lets the renderer draw into it. Drawing goes through the
 * renderer's target stack: begin pushes this target, end pops it, and the pop flushes the queued
 * quads into the framebuffer. Begun targets therefore have to be ended in reverse order. Each
 * finished write raises a counter, and end also asks for a redraw. Saving reads the pixels back
 * and writes the file at once, while the callback goes through a replaceable poster shared by all
 * targets.
 */
#include "engine/render/RenderTarget.h"

#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {

namespace {

// A function-local static is built on first use, so the poster can be installed or read during
// static initialisation too.
RenderTarget::MainThreadPoster& poster() {
    static RenderTarget::MainThreadPoster instance;
    return instance;
}

}  // namespace

void RenderTarget::setMainThreadPoster(MainThreadPoster p) { poster() = std::move(p); }

// The small addition rescues products just under a whole number: 149.9995 becomes 150.0005 and
// gives 150, while 149.9 still gives 149.
int RenderTarget::pixelsFor(float points, float contentScaleFactor) {
    const double exact = static_cast<double>(points) * contentScaleFactor;
    return static_cast<int>(std::floor(exact + 1e-3));
}

RefPtr<RenderTarget> RenderTarget::create(Renderer& renderer, float widthPoints, float heightPoints,
                                          float contentScaleFactor) {
    // Written as a negation so that NaN is refused as well; every comparison with NaN is false.
    if (!(contentScaleFactor > 0)) {
        logAt(LogLevel::Error, "RenderTarget: bad content scale factor %g", contentScaleFactor);
        return nullptr;
    }
    const int w = pixelsFor(widthPoints, contentScaleFactor), h = pixelsFor(heightPoints, contentScaleFactor);
    if (w <= 0 || h <= 0) {
        logAt(LogLevel::Error, "RenderTarget: bad size %gx%g points (%dx%d pixels)", widthPoints, heightPoints, w, h);
        return nullptr;
    }
    RefPtr<RenderTarget> target = RefPtr<RenderTarget>::adopt(new RenderTarget(renderer));
    target->_texture = Texture2D::createEmpty(w, h);
    target->_framebuffer = GLFramebuffer::generate();
    if (!target->_texture || !target->_framebuffer) {
        logAt(LogLevel::Error, "RenderTarget: cannot make a %dx%d target", w, h);
        return nullptr;
    }
    // The previous binding is not restored, because the renderer binds its current target again
    // before each flush and clear.
    glBindFramebuffer(GL_FRAMEBUFFER, target->_framebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->_texture->getName(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logAt(LogLevel::Error, "RenderTarget: framebuffer %dx%d incomplete (0x%x)", w, h, status);
        return nullptr;
    }
    target->_contentScaleFactor = contentScaleFactor;
    // Points are recomputed from the whole pixels: 10.3 points at factor 2 make 20 pixels, so the
    // size becomes 10 points and one point stays exactly two pixels.
    target->_points = Size(w / contentScaleFactor, h / contentScaleFactor);
    // New texture storage has no promised content; this makes it transparent and counts as the
    // first write.
    target->clear(0, 0, 0, 0);
    return target;
}

RenderTarget::~RenderTarget() {
    if (_begun) {
        logAt(LogLevel::Warning, "RenderTarget: destroyed between begin and end; ending it");
        // The members still exist while this body runs, so the flush inside end has a framebuffer
        // to draw into.
        end();
    }
}

RenderTargetInfo RenderTarget::getTargetInfo() const {
    return {_framebuffer.get(), getPixelsWide(), getPixelsHigh(), Rect(_origin, _points)};
}

void RenderTarget::begin() {
    if (_begun) {
        logAt(LogLevel::Warning, "RenderTarget: begin while already begun (ignored)");
        return;
    }
    // The origin and size are copied into the renderer here, which is why a later setWorldOrigin
    // waits for the next begin.
    _renderer->pushTarget(getTargetInfo());
    _begun = true;
}

void RenderTarget::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (_begun) _renderer->clear(Color4F(r, g, b, a));
}

void RenderTarget::end() {
    if (!_begun) {
        logAt(LogLevel::Warning, "RenderTarget: end without begin (ignored)");
        return;
    }
    if (_renderer->getCurrentTarget().framebuffer != _framebuffer.get()) {
        // Another target was begun inside this one and not ended: popping would pop that one.
        logAt(LogLevel::Error, "RenderTarget: end while another target is current (ignored)");
        return;
    }
    _renderer->popTarget();   // flushes first
    _begun = false;
    ++_writeCount;
    Director::requestRedraw();   // a sprite may show these pixels
}

void RenderTarget::clear(float r, float g, float b, float a) {
    if (_begun) {
        _renderer->clear(Color4F(r, g, b, a));
        ++_writeCount;
        return;
    }   // end() below asks for the frame
    begin();
    _renderer->clear(Color4F(r, g, b, a));
    end();
}

Image RenderTarget::newImage() { return _renderer->readPixels(getTargetInfo()); }

bool RenderTarget::saveToFile(const std::string& path, SaveCallback callback) {
    const Image image = newImage();
    const bool ok = image.saveToFile(path);   // un-premultiplies: PNG holds straight alpha
    if (!ok) logAt(LogLevel::Error, "RenderTarget: cannot save %s", path.c_str());
    if (callback) {
        if (poster()) {
            // The lambda owns copies of the result and path, since the caller's string may be gone
            // when it runs.
            poster()([callback = std::move(callback), ok, path] { callback(ok, path); });
        } else {
            callback(ok, path);
        }
    }
    return ok;
}

}  // namespace engine
