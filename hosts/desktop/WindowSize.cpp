/*
 * Keeps the window's width and height as two integers in UserDefault, with the same range check on
 * writing and on reading.
 */
#include "hosts/desktop/WindowSize.h"

#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

namespace zanzo_host {

namespace {
constexpr const char* kWidthKey = "desktop_window_width";
constexpr const char* kHeightKey = "desktop_window_height";

bool usable(int width, int height) {
    return width >= kSmallestWindowSide && width <= kLargestWindowSide && height >= kSmallestWindowSide &&
           height <= kLargestWindowSide;
}
}  // namespace

void rememberWindowSize(int width, int height) {
    // An unusable size leaves the previously kept one in place.
    if (!usable(width, height)) return;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(kWidthKey, width);
    settings->setIntegerForKey(kHeightKey, height);
}

bool recallWindowSize(int& width, int& height) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int w = settings->getIntegerForKey(kWidthKey, 0), h = settings->getIntegerForKey(kHeightKey, 0);
    // Zero is the default for a missing key, so two zeros mean nothing was kept and pass silently.
    // A single missing side, such as 800x0, fails the range check below and is logged.
    if (w == 0 && h == 0) return false;
    if (!usable(w, h)) {
        engine::logAt(engine::LogLevel::Warning, "Desktop: the kept window size %dx%d is not usable; opening at %dx%d",
                      w, h, width, height);
        return false;
    }
    width = w;
    height = h;
    return true;
}

}  // namespace zanzo_host
