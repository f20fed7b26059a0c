#pragma once
// The GL view: the window (or off-screen surface) the director draws into, and the entry point of
// the host's input. Platform views (SDL2 window, EGL surfaceless) derive from it.
//
// Sizes: the frame size is in pixels; the design resolution is in points. The resolution policy maps
// design points onto the frame (the game uses NO_BORDER with design = frame, so one point is one
// pixel). Touch entry points take window pixels with the origin at the top left, as windows report
// them, and hand the dispatcher world points with the origin at the bottom left.
// Views are reference counted; the director retains the view it is given. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Event.h"
#include "engine/input/Touch.h"

namespace engine {


// Bits of the default framebuffer the host asks for (set by Application::initGLContextAttrs).
struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8;
    int depth = 24, stencil = 8;
    int multisamplingCount = 0;
};

enum class ResolutionPolicy {
    EXACT_FIT,     // the design fills the frame, stretched unevenly
    NO_BORDER,     // the design fills the frame evenly; what overflows is cut off
    SHOW_ALL,      // the whole design shows evenly; the rest of the frame is border
    FIXED_HEIGHT,  // the design height fills the frame; the design width follows the frame
    FIXED_WIDTH,   // the design width fills the frame; the design height follows the frame
    UNKNOWN,
};

class Renderer;

class GLView : public Ref {
public:
    static constexpr int kMaxTouches = 10;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // The host registers how its views are made; the application asks for one by name (null and a
    // log line when no host registered a factory or the view cannot be made). Returns autoreleased.
    using Factory = std::function<GLView*(const std::string& viewName)>;
    static void setFactory(Factory factory);
    static GLView* create(const std::string& viewName);

    ~GLView() override;

    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void pollEvents() = 0;
    virtual bool windowShouldClose() = 0;
    virtual void end() = 0;  // the director's run has ended: close the window / leave the loop
    // The renderer that draws into this view, its default target in step with the frame size and
    // resolution policy; null when the view has no GL context.
    virtual Renderer* getRenderer() { return nullptr; }

    virtual void setFrameSize(float width, float height);  // pixels; re-applies the policy
    Size getFrameSize() const { return _frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;   // points of the design that are on screen
    Vec2 getVisibleOrigin() const; // design point at the bottom-left corner of the frame
    Rect getViewportRect() const { return _viewport; }  // pixels, origin at the bottom left
    float getScaleX() const { return _scaleX; }         // pixels per design point
    float getScaleY() const { return _scaleY; }

    void setViewName(const std::string& name) { _viewName = name; }
    const std::string& getViewName() const { return _viewName; }

    // Host input. ids are the host's pointer ids; xs, ys are window pixels from the top-left corner.
    // A begin for an id that is already down, or a move/end for an unknown id, is ignored.
    void handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]);
    // Cancels every touch that is down (the host lost focus or went to the background).
    void cancelAllTouches();
    // The Android back key, or Esc on desktop: a press and a release of KEY_BACK.
    void handleBackKey();
    void handleKey(EventKeyboard::KeyCode key, bool pressed);

    // Window pixels (top-left origin) to design points (bottom-left origin).
    Vec2 convertFramePixelsToPoints(float x, float y) const;

protected:
    GLView();

private:
    void updateDesignResolution();
    void dispatchTouches(EventTouch::EventCode code, int count, const intptr_t ids[], const float xs[],
                         const float ys[]);
    void dispatch(EventTouch::EventCode code, std::vector<Touch*>& touches);
    std::vector<Touch*>& scratchList(std::vector<Touch*>& overflow);
    int findSlot(intptr_t id) const;

    std::string _viewName;
    Size _frameSize;
    Size _designSize;
    Size _requestedDesignSize;
    ResolutionPolicy _policy = ResolutionPolicy::UNKNOWN;
    Rect _viewport;
    float _scaleX = 1, _scaleY = 1;

    std::array<RefPtr<Touch>, kMaxTouches> _touches;  // null = free slot; slot index = touch id
    std::array<intptr_t, kMaxTouches> _touchIds{};
    // Touch lists handed to the dispatcher, one per nesting level (a listener may cancel touches
    // while a dispatch runs), reserved once so that dispatching allocates nothing.
    static constexpr int kNesting = 4;
    std::array<std::vector<Touch*>, kNesting> _eventTouches;
    int _dispatchDepth = 0;
};

}  // namespace engine
