// The overlay on the colouring page: its buttons call the page. (In a file of its own, so that the
// overlay alone links without the page.)
#include "drawing/overlay/ToolsLayer.h"
#include "drawing/scene/DrawScene.h"

ToolsLayer* ToolsLayer::createWithParrentLayer(DrawScene* scene, int z) {
    ToolsLayer* layer = createOn(scene, scene, z);
    if (!layer || !scene) return layer;
    // The page owns the overlay as its child and outlives it, so the plain pointer stays valid.
    PageCalls calls;
    calls.save = [scene] { scene->saveButtonPressed(); };
    calls.screenshot = [scene] { scene->screenshotButtonPressed(); };
    calls.undo = [scene] { scene->undoButtonPressed(); };
    calls.clear = [scene] { scene->clearButtonPressed(); };
    calls.canUndo = [scene] { return scene->canUndo(); };
    layer->setPageCalls(std::move(calls));
    return layer;
}
