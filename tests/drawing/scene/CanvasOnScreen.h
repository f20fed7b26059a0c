#pragma once
// A canvas of the colouring page read back where it lies on the screen: an image of the screen's
// size (top row first, premultiplied), transparent outside the canvas's rectangle. Stroke canvases
// cover only their region's rectangle, so tests that look at screen points read them through this.
#include <algorithm>
#include <cstring>

#include "app/layout/ScreenMetrics.h"
#include "drawing/scene/DrawScene.h"
#include "engine/render/Image.h"

inline engine::Image canvasOnScreen(DrawScene::Canvas* canvas) {
    const int W = static_cast<int>(getScreenWidth(1)), H = static_cast<int>(getScreenHeight(1));
    engine::Image screen(W, H, true);
    screen.fill({0, 0, 0, 0});
    if (!canvas) return screen;
    const engine::Image part = canvas->newImage();
    const engine::Rect rect = DrawScene::canvasRect(canvas);
    const int x0 = static_cast<int>(rect.origin.x), top = H - static_cast<int>(rect.origin.y) - part.getHeight();
    for (int row = 0; row < part.getHeight(); ++row) {
        const int y = top + row;
        const int from = std::max(0, -x0), to = std::min(part.getWidth(), W - x0);
        if (y < 0 || y >= H || to <= from) continue;
        std::memcpy(screen.getData() + (static_cast<size_t>(y) * W + x0 + from) * 4,
                    part.getData() + (static_cast<size_t>(row) * part.getWidth() + from) * 4,
                    static_cast<size_t>(to - from) * 4);
    }
    return screen;
}
