#pragma once
// DebugGallery: a plain developer screen that lists the first eight pictures of the current pack
// and opens one on the colouring page, without the animated menus. Reached only through its own
// createScene (the desktop program's `--start debug-gallery`, or `--start picture PACK LEVEL`).
#include "drawing/scene/GameLayer.h"
#include "engine/scene/Scene.h"

class DebugGallery : public GameLayer {
public:
    static constexpr int kLevels = 8;

    static engine::Scene* createScene();
    static DebugGallery* create();
    bool init() override;
    void onEnter() override;

    // What a level button does: the click, the level, the content scale factor 1.0, and the
    // colouring page pushed. A picture that cannot be opened is logged and the gallery stays.
    // Answers whether the page was pushed.
    bool openLevel(int level);

protected:
    DebugGallery() = default;
};
