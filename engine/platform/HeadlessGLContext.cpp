/*
 * Sets up OpenGL ES 2 drawing without a window, into a texture held by a framebuffer object.
 * `create` gets the process-wide display, checks what it supports, makes a context on it, makes
 * that current, and then has `makeFramebuffer` build the target. `resize` goes through the same
 * `makeFramebuffer`, so the size, texture and framebuffer members change together. The GL work
 * acts on whichever context is current on the calling thread, so `makeCurrent` has to come first
 * when threads or contexts are switched.
 */
#include "engine/platform/HeadlessGLContext.h"

#include <EGL/eglext.h>

#include <cstring>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace {

// The surfaceless display is shared by every context of the process and never terminated:
// eglTerminate would pull it from under any other live context (tests make many in one process).
EGLDisplay surfacelessDisplay() {
    static std::once_flag once;
    static EGLDisplay display = EGL_NO_DISPLAY;
    // Runs once per process, failures included: if the first attempt fails, `display` stays
    // EGL_NO_DISPLAY and later calls return that without trying or logging again.
    std::call_once(once, [] {
        // Asking with EGL_NO_DISPLAY gives the client extensions, which exist before any display
        // does; the result is null where EGL cannot answer this.
        const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (extensions == nullptr || std::strstr(extensions, "EGL_MESA_platform_surfaceless") == nullptr) {
            logAt(LogLevel::Error, "EGL: the surfaceless platform is not available");
            return;
        }
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay == nullptr) {
            logAt(LogLevel::Error, "EGL: eglGetPlatformDisplayEXT is missing");
            return;
        }
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            logAt(LogLevel::Error, "EGL: cannot initialise the surfaceless display (0x%x)", eglGetError());
            return;
        }
        // Stored only after eglInitialize has succeeded, so callers never receive an uninitialised
        // display.
        display = d;
    });
    return display;
}

}  // namespace

std::unique_ptr<HeadlessGLContext> HeadlessGLContext::create(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        logAt(LogLevel::Error, "EGL: bad frame size %dx%d", pixelsWide, pixelsHigh);
        return nullptr;
    }
    EGLDisplay display = surfacelessDisplay();
    if (display == EGL_NO_DISPLAY) return nullptr;
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // This extension is what lets `makeCurrent` pass EGL_NO_SURFACE for both drawing and reading.
    if (extensions == nullptr || std::strstr(extensions, "EGL_KHR_surfaceless_context") == nullptr) {
        logAt(LogLevel::Error, "EGL: surfaceless contexts are not supported");
        return nullptr;
    }
    // The bound API is per-thread state and decides which kind of context eglCreateContext makes,
    // so it is set before that call.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        logAt(LogLevel::Error, "EGL: no OpenGL ES API (0x%x)", eglGetError());
        return nullptr;
    }
    // No config: nothing is drawn to an EGL surface, only to our own framebuffer object.
    EGLConfig config = nullptr;
    // With either extension a null config is accepted by eglCreateContext; otherwise the first
    // GLES 2 config found is used.
    const bool configless = std::strstr(extensions, "EGL_KHR_no_config_context") != nullptr ||
                            std::strstr(extensions, "EGL_MESA_configless_context") != nullptr;
    if (!configless) {
        const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) {
            logAt(LogLevel::Error, "EGL: no GLES 2 config");
            return nullptr;
        }
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        logAt(LogLevel::Error, "EGL: cannot create a GLES 2 context (0x%x)", eglGetError());
        return nullptr;
    }
    // From here the object owns the context, so the early return below destroys it through the
    // destructor. `makeCurrent` runs first because `makeFramebuffer` issues GL calls.
    std::unique_ptr<HeadlessGLContext> result(new HeadlessGLContext());
    result->_display = display;
    result->_context = context;
    if (!result->makeCurrent() || !result->makeFramebuffer(pixelsWide, pixelsHigh)) return nullptr;
    return result;
}

// The GL objects belong to this context, so it is made current before they are released, and
// unbound before it is destroyed. Afterwards no context is current on this thread, even if another
// one was before.
HeadlessGLContext::~HeadlessGLContext() {
    if (_context == EGL_NO_CONTEXT) return;
    if (eglGetCurrentContext() != _context) {
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
    }
    _framebuffer.reset();
    _colour.reset();
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_display, _context);
    // Threads that were made current keep their bookkeeping until they end; release ours.
    eglReleaseThread();
}

bool HeadlessGLContext::makeCurrent() {
    if (!eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context)) {
        logAt(LogLevel::Error, "EGL: cannot make the context current (0x%x)", eglGetError());
        return false;
    }
    return true;
}

// Builds into locals and moves them to the members only once the framebuffer is complete, so a
// failed resize keeps the previous objects and size. On success the new framebuffer is left bound,
// with a viewport covering it.
bool HeadlessGLContext::makeFramebuffer(int pixelsWide, int pixelsHigh) {
    GLTexture colour = GLTexture::generate();
    GLFramebuffer framebuffer = GLFramebuffer::generate();
    if (!colour || !framebuffer) {
        logAt(LogLevel::Error, "EGL: no GL objects for the frame buffer");
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, colour.get());
    // The default minifying filter needs mipmaps, and GLES 2 requires clamping for sizes that are
    // not powers of two, such as 1280x720; without these settings the texture could not be
    // sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour.get(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logAt(LogLevel::Error, "EGL: frame buffer %dx%d incomplete (0x%x)", pixelsWide, pixelsHigh, status);
        return false;
    }
    glViewport(0, 0, pixelsWide, pixelsHigh);
    // The scissor test also clips glClear, and the texture was allocated with undefined contents,
    // so the whole area must be cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    _colour = std::move(colour);
    _framebuffer = std::move(framebuffer);
    _width = pixelsWide;
    _height = pixelsHigh;
    return true;
}

// Does not make the context current itself. The framebuffer is a new object, so a target info
// fetched earlier no longer describes it.
bool HeadlessGLContext::resize(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        logAt(LogLevel::Error, "EGL: bad frame size %dx%d", pixelsWide, pixelsHigh);
        return false;
    }
    return makeFramebuffer(pixelsWide, pixelsHigh);
}

RenderTargetInfo HeadlessGLContext::getTargetInfo() const {
    return {getFramebuffer(), _width, _height, Rect(0, 0, static_cast<float>(_width), static_cast<float>(_height))};
}

Image HeadlessGLContext::readPixels() const {
    return Renderer::readFramebuffer(getFramebuffer(), _width, _height);
}

}  // namespace engine
