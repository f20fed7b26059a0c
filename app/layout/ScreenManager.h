#pragma once
// ScreenManager: keeps the default content scale factor (initially 1.0), the one the menus use,
// while the colouring page works at 1.0. The picture chooser stores it before it opens the
// colouring page; saving the page restores it. Static members only; main thread only.
class ScreenManager {
public:
    static void setDefaultScaleFactorValue(float factor);   // stores the default
    static float getDefaultContentScaleFactor();
    static void setContentScaleFactor(float factor);        // the director's factor
    static void setDefaultContentScaleFactor();             // the director's factor = the default

    ScreenManager() = delete;

private:
    static float _defaultContentScaleFactor;
};
