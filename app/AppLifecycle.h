#pragma once
// The moments of the application's life that an open screen may have to act on, beyond the
// engine's scene callbacks: the program goes to the background, the program is about to close
// (the desktop window was closed), and the screen's size changed (a desktop window was resized).
// A screen subscribes while it is alive and unsubscribes before it goes; the application object
// sends the moments (ZanzoApplication). Handlers run on the main thread, in subscription order.
#include <functional>

#include "engine/base/Math.h"

struct AppLifecycleHandlers {
    std::function<void()> enteredBackground;   // the frame loop has just stopped
    std::function<void()> willClose;           // the last chance to keep what must survive
    // The visible size is now `screen` (points); the design resolution already follows it.
    std::function<void(const engine::Size& screen)> screenResized;
};

// A token for unsubscribing (never 0).
int subscribeToAppLifecycle(AppLifecycleHandlers handlers);
void unsubscribeFromAppLifecycle(int token);   // 0 or an unknown token: nothing happens
bool hasScreenResizeSubscriber();              // some open screen lays itself out again on a resize

void notifyAppEnteredBackground();
void notifyAppWillClose();
void notifyScreenResized(const engine::Size& screen);
