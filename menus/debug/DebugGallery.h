#pragma once
// DebugGallery: a plain developer screen that lists the first eight pictures of the current pack
// and opens one on the colouring page, without the animated menus. Reached only through its own
// createScene (the desktop program's `--start debug-gallery`, or `--start picture PACK LEVEL`).
#include <vector>

#include "app/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine::ui {
class Button;
}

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
    // The button that opens `level` (0-based), or null when there is none.
    engine::ui::Button* getLevelButton(int level) const;

protected:
    DebugGallery() = default;
    ~DebugGallery() override;

private:
    std::vector<engine::RefPtr<engine::ui::Button>> _levelButtons;
};
