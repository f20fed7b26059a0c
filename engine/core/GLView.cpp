/*
 * Maps the window's pixels to design points and turns the host's touch and key input into events
 * for the director's dispatcher. The frame size and the design resolution may come in either
 * order; updateDesignResolution combines them into the scale and viewport that touch conversion
 * reads. A touch occupies one of kMaxTouches slots from its begin until its end or cancel. Begin
 * has its own path because it fills slots, while move, end and cancel share one that finds them by
 * the host's id.
 */
#include "engine/core/GLView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"

namespace engine {
namespace {
// A function-local static is built on first use, so the host may set it before other globals are
// ready.
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}
GLView::Factory& factory() {
    static GLView::Factory f;
    return f;
}
}  // namespace

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs() = attrs; }
GLContextAttrs GLView::getGLContextAttrs() { return contextAttrs(); }

void GLView::setFactory(Factory f) { factory() = std::move(f); }

// Null comes back both without a factory and when the factory fails; the log tells the two apart.
GLView* GLView::create(const std::string& viewName) {
    if (!factory()) {
        logAt(LogLevel::Error, "GLView: no view factory registered by the host; cannot create '%s'", viewName.c_str());
        return nullptr;
    }
    GLView* view = factory()(viewName);
    if (!view) logAt(LogLevel::Error, "GLView: the host could not create '%s'", viewName.c_str());
    return view;
}

GLView::GLView() {
    for (auto& list : _eventTouches) list.reserve(kMaxTouches);
}

// A listener may feed in more input during a dispatch, so each nesting level fills its own list
// and the outer event's list is not cleared under it. Past kNesting levels the caller's local
// vector serves.
std::vector<Touch*>& GLView::scratchList(std::vector<Touch*>& overflow) {
    std::vector<Touch*>& list = _dispatchDepth < kNesting ? _eventTouches[_dispatchDepth] : overflow;
    list.clear();
    return list;
}

void GLView::dispatch(EventTouch::EventCode code, std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    EventTouch event(code, touches);
    // Raised only around the dispatch: scratchList sees 0 for an outermost event and 1 for one
    // sent by its listener.
    ++_dispatchDepth;
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    --_dispatchDepth;
}

GLView::~GLView() = default;

void GLView::setFrameSize(float width, float height) {
    _frameSize = {width, height};
    Director::requestRedraw();
    if (_policy != ResolutionPolicy::UNKNOWN) {
        updateDesignResolution();
    } else {  // no design resolution yet: one point per pixel
        _designSize = _frameSize;
        _scaleX = _scaleY = 1;
        _viewport = {0, 0, width, height};
    }
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // UNKNOWN is refused because setFrameSize reads it as no design resolution set yet.
    if (width <= 0 || height <= 0 || policy == ResolutionPolicy::UNKNOWN) {
        logAt(LogLevel::Error, "GLView: design resolution %gx%g with this policy is not valid; ignored", width, height);
        return;
    }
    _requestedDesignSize = {width, height};
    _policy = policy;
    Director::requestRedraw();
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // Starts again from the requested size, because the FIXED policies overwrite one side and a
    // resize must not build on that result.
    _designSize = _requestedDesignSize;
    // Until both sizes are positive, scale and viewport keep their earlier values.
    if (_frameSize.width <= 0 || _frameSize.height <= 0 || _designSize.width <= 0 || _designSize.height <= 0) return;
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    // For a 1920x1080 frame and a 960x640 design the scales are 2 and 1.6875. NO_BORDER takes 2,
    // giving a 1920x1280 viewport at y -100, cropped; SHOW_ALL takes 1.6875, giving 1620x1080 at x
    // 150, with bars.
    switch (_policy) {
        case ResolutionPolicy::NO_BORDER: _scaleX = _scaleY = std::max(_scaleX, _scaleY); break;
        case ResolutionPolicy::SHOW_ALL: _scaleX = _scaleY = std::min(_scaleX, _scaleY); break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            // Rounded up so that the design still covers the frame: 1920 / 1.6875 = 1137.8 becomes
            // 1138.
            _designSize.width = std::ceil(_frameSize.width / _scaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            _designSize.height = std::ceil(_frameSize.height / _scaleY);
            break;
        case ResolutionPolicy::EXACT_FIT:
        case ResolutionPolicy::UNKNOWN: break;
    }
    const float w = _designSize.width * _scaleX, h = _designSize.height * _scaleY;
    _viewport = {(_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h};
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER && _scaleX > 0 && _scaleY > 0)
        return {_frameSize.width / _scaleX, _frameSize.height / _scaleY};
    return _designSize;
}

// In the NO_BORDER example 540 of 640 points show in height, so the origin is y 50.
Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        const Size visible = getVisibleSize();
        return {(_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2};
    }
    return Vec2::ZERO;
}

// Window y runs down from the top and design y up from the bottom, hence the flip. With NO_BORDER
// as above, pixel y 1080 gives (0 + 100) / 2 = 50, the visible origin.
Vec2 GLView::convertFramePixelsToPoints(float x, float y) const {
    const float fromBottom = _frameSize.height - y;
    return {(x - _viewport.origin.x) / _scaleX, (fromBottom - _viewport.origin.y) / _scaleY};
}

// An id counts only while its slot holds a touch, since freeing a slot leaves the old id behind.
int GLView::findSlot(intptr_t id) const {
    for (int i = 0; i < kMaxTouches; ++i)
        if (_touches[i] && _touchIds[i] == id) return i;
    return -1;
}

void GLView::handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    if (count <= 0 || !ids || !xs || !ys) return;
    std::vector<Touch*> overflow;
    std::vector<Touch*>& touches = scratchList(overflow);
    std::array<RefPtr<Touch>, kMaxTouches> held;  // a listener may cancel them during the dispatch
    for (int k = 0; k < count; ++k) {
        if (findSlot(ids[k]) >= 0) continue;  // already down: a lost end; keep the old touch
        int slot = -1;
        // The lowest free slot is filled before the next id is looked up, so an id listed twice
        // begins once.
        for (int i = 0; i < kMaxTouches && slot < 0; ++i)
            if (!_touches[i]) slot = i;
        // A touch dropped here has no slot, so its later moves and end are skipped as well.
        if (slot < 0) {
            logAt(LogLevel::Warning, "GLView: more than %d touches at once; touch ignored", kMaxTouches);
            continue;
        }
        auto touch = makeRef<Touch>();
        touch->setTouchInfo(slot, convertFramePixelsToPoints(xs[k], ys[k]));
        _touches[slot] = touch;
        held[slot] = touch;
        _touchIds[slot] = ids[k];
        touches.push_back(touch.get());
    }
    dispatch(EventTouch::EventCode::BEGAN, touches);
}

void GLView::handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    dispatchTouches(EventTouch::EventCode::MOVED, count, ids, xs, ys);
}

void GLView::handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    dispatchTouches(EventTouch::EventCode::ENDED, count, ids, xs, ys);
}

void GLView::handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    dispatchTouches(EventTouch::EventCode::CANCELLED, count, ids, xs, ys);
}

void GLView::dispatchTouches(EventTouch::EventCode code, int count, const intptr_t ids[], const float xs[],
                             const float ys[]) {
    if (count <= 0 || !ids || !xs || !ys) return;
    std::vector<Touch*> overflow;
    std::vector<Touch*>& touches = scratchList(overflow);
    // Held for the dispatch: ending touches leave their slots before it, and a listener may cancel
    // the others meanwhile.
    std::array<RefPtr<Touch>, kMaxTouches> held;
    for (int k = 0; k < count; ++k) {
        const int slot = findSlot(ids[k]);
        if (slot < 0) continue;
        held[slot] = _touches[slot];
        held[slot]->updateLocation(convertFramePixelsToPoints(xs[k], ys[k]));
        touches.push_back(held[slot].get());
        // Freed before listeners run, so a cancelAllTouches from one of them does not report this
        // touch again.
        if (code != EventTouch::EventCode::MOVED) _touches[slot] = nullptr;
    }
    dispatch(code, touches);
}

// Copies the live touches out first, because the cancel empties the slots, then sends them as one
// event.
void GLView::cancelAllTouches() {
    intptr_t ids[kMaxTouches];
    float xs[kMaxTouches], ys[kMaxTouches];
    int count = 0;
    for (int i = 0; i < kMaxTouches; ++i) {
        if (!_touches[i]) continue;
        // Back to window pixels, so that the cancel reports the last known location.
        const Vec2 p = _touches[i]->getLocation();
        ids[count] = _touchIds[i];
        // The inverse of convertFramePixelsToPoints; the cancel path converts these back to
        // points.
        xs[count] = p.x * _scaleX + _viewport.origin.x;
        ys[count] = _frameSize.height - (p.y * _scaleY + _viewport.origin.y);
        ++count;
    }
    if (count > 0) handleTouchesCancel(count, ids, xs, ys);
}

// Sends press and release together, so listeners for either one hear the key.
void GLView::handleBackKey() {
    handleKey(EventKeyboard::KeyCode::KEY_BACK, true);
    handleKey(EventKeyboard::KeyCode::KEY_BACK, false);
}

void GLView::handleKey(EventKeyboard::KeyCode key, bool pressed) {
    EventKeyboard event(key, pressed);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
}

}  // namespace engine
