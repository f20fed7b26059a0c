#pragma once
// The desktop window: SDL2 with an OpenGL ES 2 context, vsync on.
//
// Input: the left mouse button is touch 0; SDL's touch-screen fingers are further touches (their
// mouse emulation is ignored, so a finger is never two touches); Esc is the back key. Closing the
// window asks the loop to end (windowShouldClose). Minimising or hiding the window cancels the
// touches that are down. The frame size is the drawable size in pixels (HiDPI aware); mouse and
// finger positions are scaled to it. F11 toggles between the window and the full screen. `create` returns an autoreleased view, or null with an
// "SDL: " log line (no display, no GLES 2).
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GLView.h"
#include "engine/render/Renderer.h"

namespace engine {

class GLViewSDL : public GLView {
public:
    struct Settings {
        std::string title = "Zanzo Drawing";
        int width = 1280, height = 720;   // window size in screen units (ignored when fullscreen)
        bool fullscreen = false;          // the desktop's resolution, borderless
        bool resizable = true;
    };
    static GLViewSDL* create(const std::string& viewName, const Settings& settings);
    ~GLViewSDL() override;

    bool isOpenGLReady() override { return _renderer != nullptr; }
    void swapBuffers() override;
    void pollEvents() override;
    // Sleeps until an event arrives or `seconds` pass (seconds < 0: until an event), handles it and
    // then every other waiting event. The loop's way to sit still between frames.
    void waitEvents(float seconds);
    // Thread-safe: makes a waitEvents that sleeps now return (a worker's result waits for a frame).
    static void wake();
    bool hasVsync() const { return _vsync; }  // swapping waits for the display
    bool windowShouldClose() override { return _shouldClose; }
    void end() override { _shouldClose = true; }
    Renderer* getRenderer() override;

    SDL_Window* getWindow() const { return _window; }
    // The window's icon from a PNG file (straight RGBA, any size); false and a log line when it
    // cannot be read. The window keeps its own copy.
    bool setIcon(const std::string& pngPath);
    // Between the window and the desktop's full screen (F11 does the same).
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const;
    // The last size of the window while it was not full screen, in screen units: what a later
    // start should open at.
    void getWindowedSize(int& width, int& height) const;
    // Called from pollEvents when the window is minimised or hidden, and when it is shown again
    // (only on a change; the host pauses and resumes the game there).
    void setVisibilityHandler(std::function<void(bool visible)> handler) { _visibilityHandler = std::move(handler); }

private:
    GLViewSDL() = default;
    void updateFrameSize();
    void keepWindowedSize();
    void handleEvent(const SDL_Event& event);
    void touch(void (GLView::*handler)(int, const intptr_t[], const float[], const float[]), intptr_t id, float x,
               float y);

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::unique_ptr<Renderer> _renderer;
    bool _shouldClose = false;
    bool _mouseDown = false;
    bool _visible = true;
    int _windowedWidth = 0, _windowedHeight = 0;   // screen units
    bool _fullscreenAsked = false;
    bool _vsync = false;
    std::function<void(bool)> _visibilityHandler;
};

}  // namespace engine
