/*
 * Runs a view in a desktop window: it opens the window with a GLES 2 context, turns SDL events
 * into the base view's touch and back-key calls, and tracks size, full screen and visibility.
 * Events arrive by polling or by a wait that another caller can end, and both paths go through one
 * handler. Two sizes are kept apart: the window's own units, remembered for the return from full
 * screen, and the drawable's pixels, which are the frame size. The renderer and the GL caches
 * depend on the context, so they are emptied before it is deleted.
 */
#include "engine/platform/GLViewSDL.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {
constexpr intptr_t kMouseTouchId = 0;
// SDL finger ids are 64-bit and arbitrary; the view maps ids to touch slots, so any distinct value
// works. Offset so that no finger collides with the mouse.
intptr_t fingerTouchId(SDL_FingerID finger) { return static_cast<intptr_t>(finger) + 1; }
// Our own event type that only wakes a waiting loop (registered with the first view).
Uint32 s_wakeEventType = 0;
}  // namespace

GLViewSDL* GLViewSDL::create(const std::string& viewName, const Settings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logAt(LogLevel::Error, "SDL: no video: %s", SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so all of them must
    // be set before SDL_CreateWindow.
    const GLContextAttrs attrs = GLView::getGLContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);     // 2D: no depth or stencil buffer is used
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A touch on a touch screen must not also arrive as a mouse click, nor the mouse as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    // With high DPI allowed, the drawable can hold more pixels than the window's size says;
    // updateFrameSize and handleEvent account for the difference.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    auto* view = new GLViewSDL();
    view->setViewName(viewName);
    view->_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
    if (view->_window) view->_context = SDL_GL_CreateContext(view->_window);
    // Without a window no context is tried, so this test covers both failures. The error is logged
    // before release, because the destructor makes further SDL calls.
    if (!view->_context) {
        logAt(LogLevel::Error, "SDL: no window with a GLES 2 context: %s", SDL_GetError());
        view->release();
        return nullptr;
    }
    SDL_GL_MakeCurrent(view->_window, view->_context);
    // SDL_GL_SetSwapInterval returns 0 on success. A refusal is only logged, and the view works
    // without vsync.
    view->_vsync = SDL_GL_SetSwapInterval(1) == 0;
    if (!view->_vsync) logAt(LogLevel::Warning, "SDL: no vsync: %s", SDL_GetError());
    // The type is registered once and shared by later views. When SDL has no event numbers left,
    // it stays 0 and wake does nothing.
    if (s_wakeEventType == 0) {
        const Uint32 type = SDL_RegisterEvents(1);
        if (type != Uint32(-1)) s_wakeEventType = type;
    }
    // Recorded even when starting in full screen, so that leaving it has a window size to go back
    // to.
    view->_windowedWidth = settings.width;
    view->_windowedHeight = settings.height;
    view->_fullscreenAsked = settings.fullscreen;
    // The frame size must be known before the renderer is created, since viewTargetInfo computes
    // the target from it. Framebuffer 0 is the window's own.
    view->updateFrameSize();
    view->_renderer = Renderer::create(viewTargetInfo(*view, 0));
    if (!view->_renderer) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

GLViewSDL::~GLViewSDL() {
    if (_context) {
        // The cached textures and the renderer's objects belong to this context, so it is made
        // current and they are freed before it is deleted. A view whose creation failed early has
        // no context and skips all this.
        SDL_GL_MakeCurrent(_window, _context);
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        _renderer.reset();
        SDL_GL_DeleteContext(_context);
    }
    if (_window) SDL_DestroyWindow(_window);
    // Balances the SDL_InitSubSystem in create, which SDL counts per call.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GLViewSDL::setIcon(const std::string& pngPath) {
    Image image;
    if (!image.initWithImageFile(pngPath)) {
        logAt(LogLevel::Warning, "SDL: no window icon: %s cannot be read", pngPath.c_str());
        return false;
    }
    image.unpremultiplyAlpha();   // the window system wants straight alpha
    // The surface borrows the image's pixels instead of copying them, so the image must outlive
    // it. The pitch is bytes per row: a 64 pixel wide icon has 256.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.getData(), image.getWidth(), image.getHeight(), 32,
                                                              image.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logAt(LogLevel::Warning, "SDL: no window icon: %s", SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(_window, surface);
    SDL_FreeSurface(surface);
    return true;
}

bool GLViewSDL::isFullscreen() const {
    return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void GLViewSDL::setFullscreen(bool fullscreen) {
    // Returning early also keeps a repeated request for full screen from recording the screen's
    // size as the window's.
    if (fullscreen == isFullscreen()) return;
    // The window's size as the full screen begins is the one to come back to. Size changes that
    // arrive while the full screen is asked for are the screen's, not the window's.
    if (fullscreen) keepWindowedSize();
    _fullscreenAsked = fullscreen;
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        logAt(LogLevel::Warning, "SDL: cannot %s the full screen: %s", fullscreen ? "enter" : "leave", SDL_GetError());
    // Back in a window, at the size it had (not every window manager restores it).
    if (!fullscreen && _windowedWidth > 0 && _windowedHeight > 0)
        SDL_SetWindowSize(_window, _windowedWidth, _windowedHeight);
    updateFrameSize();
}

void GLViewSDL::getWindowedSize(int& width, int& height) const {
    width = _windowedWidth;
    height = _windowedHeight;
}

void GLViewSDL::keepWindowedSize() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    // A size of zero is ignored, so the last usable one remains.
    if (ww > 0 && wh > 0) _windowedWidth = ww, _windowedHeight = wh;
}

void GLViewSDL::updateFrameSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    // Acts only on a real change, so it can be called after every event that might have altered
    // the size. An empty drawable leaves the frame size as it was.
    if (w > 0 && h > 0 && (w != int(getFrameSize().width) || h != int(getFrameSize().height))) {
        setFrameSize(float(w), float(h));
    }
}

Renderer* GLViewSDL::getRenderer() {
    if (!_renderer) return nullptr;
    _renderer->setDefaultTarget(viewTargetInfo(*this, 0));
    return _renderer.get();
}

void GLViewSDL::swapBuffers() { SDL_GL_SwapWindow(_window); }

void GLViewSDL::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
}

void GLViewSDL::waitEvents(float seconds) {
    SDL_Event event;
    // A negative time waits without limit. Longer waits are cut to a day, 86,400,000 ms, which
    // fits an int; rounding up turns 0.0004 s into 1 ms rather than a wait of zero.
    const int got = seconds < 0 ? SDL_WaitEvent(&event)
                                : SDL_WaitEventTimeout(&event, int(std::ceil(std::min(seconds, 86400.0f) * 1000.0f)));
    // The wait has already taken this event off the queue, so it is handled here, before the rest
    // that pollEvents drains.
    if (got) handleEvent(event);
    pollEvents();
}

void GLViewSDL::wake() {
    if (s_wakeEventType == 0) return;
    // The event carries no data: handleEvent lets it fall through to its default case, and its
    // arrival alone ends the wait in waitEvents.
    SDL_Event event{};
    event.type = s_wakeEventType;
    SDL_PushEvent(&event);
}

// Passes a single touch to a handler that takes arrays, by pointing at the parameters; those
// pointers are valid only during the call.
void GLViewSDL::touch(void (GLView::*handler)(int, const intptr_t[], const float[], const float[]), intptr_t id,
                      float x, float y) {
    (this->*handler)(1, &id, &x, &y);
}

void GLViewSDL::handleEvent(const SDL_Event& e) {
    // Window coordinates to drawable pixels (they differ on HiDPI screens).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    // A window 800 wide with a drawable of 1600 gives a factor of 2, so a click at x = 100 lands
    // on pixel 200.
    const float toPixelsX = getFrameSize().width / float(ww > 0 ? ww : 1);
    const float toPixelsY = getFrameSize().height / float(wh > 0 ? wh : 1);
    switch (e.type) {
        case SDL_QUIT: _shouldClose = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Both tests are needed: _fullscreenAsked is set before SDL begins to enter
                    // full screen, and isFullscreen still holds while the window has yet to leave
                    // it.
                    if (!_fullscreenAsked && !isFullscreen()) keepWindowedSize();
                    updateFrameSize();
                    break;
                case SDL_WINDOWEVENT_EXPOSED: Director::requestRedraw(); break;   // the window's pixels were lost
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    // The release of a held button or finger may not reach a hidden window, so
                    // touches end here. Clearing _mouseDown keeps later motion or a late release
                    // from being passed on for a cancelled touch.
                    cancelAllTouches();
                    _mouseDown = false;
                    // The handler hears only changes: a window that is minimized and then hidden
                    // reports false once.
                    if (_visible && _visibilityHandler) _visibilityHandler(false);
                    _visible = false;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (!_visible && _visibilityHandler) _visibilityHandler(true);
                    _visible = true;
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                _mouseDown = true;
                touch(&GLView::handleTouchesBegin, kMouseTouchId, e.button.x * toPixelsX, e.button.y * toPixelsY);
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion counts as a touch only while the left button is held; plain hovering is
            // dropped.
            if (_mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                touch(&GLView::handleTouchesMove, kMouseTouchId, e.motion.x * toPixelsX, e.motion.y * toPixelsY);
            break;
        case SDL_MOUSEBUTTONUP:
            // A release is passed on only if its press was, and not after a minimize has cancelled
            // the touch.
            if (e.button.button == SDL_BUTTON_LEFT && _mouseDown && e.button.which != SDL_TOUCH_MOUSEID) {
                _mouseDown = false;
                touch(&GLView::handleTouchesEnd, kMouseTouchId, e.button.x * toPixelsX, e.button.y * toPixelsY);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are 0..1 of the window.
            const float x = e.tfinger.x * getFrameSize().width, y = e.tfinger.y * getFrameSize().height;
            // Each finger keeps its own id from down to up, so several can be tracked at once
            // beside the mouse.
            const intptr_t id = fingerTouchId(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) touch(&GLView::handleTouchesBegin, id, x, y);
            else if (e.type == SDL_FINGERMOTION) touch(&GLView::handleTouchesMove, id, x, y);
            else touch(&GLView::handleTouchesEnd, id, x, y);
            break;
        }
        case SDL_KEYDOWN:
            // Key repeats are ignored, so holding Escape goes back once and holding F11 does not
            // flip the screen mode repeatedly.
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) handleBackKey();
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) setFullscreen(!isFullscreen());
            break;
        default: break;
    }
}

}  // namespace engine
