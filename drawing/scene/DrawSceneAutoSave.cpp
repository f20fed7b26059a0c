// Keeping a drawing without leaving the page: the auto-save when the program goes to the
// background or is closed, and the icon that both the ok button's save and the auto-save write.
//
// The auto-save writes the same two files as the ok button, synchronously (the process may be
// ending), each atomically through the render texture's save. It does not merge the committed
// strokes into the main canvas: they are composed into a scratch canvas, so every stroke stays
// undoable and the page goes on as before.
#include <cmath>

#include "app/layout/ScreenMetrics.h"
#include "drawing/catalogue/ImageFileManager.h"
#include "drawing/catalogue/LevelManager.h"
#include "drawing/scene/DrawScene.h"
#include "engine/base/Log.h"
#include "engine/scene/LayerColor.h"

engine::RefPtr<DrawScene::Canvas> DrawScene::renderIcon(Canvas* drawing) {
    const int pack = LevelManager::getCurrentPack(), level = LevelManager::getCurrentLevel();
    const double W = getScreenWidth(1), H = getScreenHeight(1);
    // White, the outline, and the drawing over it, as high as the icon and centred on the
    // picture's centre.
    const int s = static_cast<int>(std::floor(0.3 * H));
    engine::RefPtr<Canvas> icon = s > 0 ? Canvas::create(s, s) : nullptr;
    if (!icon || !drawing) return nullptr;
    engine::Sprite* shown = canvasSprite(drawing);
    engine::Sprite* outline = engine::Sprite::create(ImageFileManager::getOutlineImageName(pack, level));
    auto* white = engine::LayerColor::create(engine::Color4B::WHITE, static_cast<float>(s), static_cast<float>(s));
    white->setAnchorPoint({0, 0});
    white->setPosition(0, 0);
    icon->begin();
    white->visit();
    if (outline && outline->getContentSize().height > 0) {
        outline->setScale(static_cast<float>(s) / outline->getContentSize().height);
        outline->setPosition(s / 2.0f, s / 2.0f);
        outline->visit();
    }
    const double pictureHeight = getPictureSize().height;
    if (shown && pictureHeight > 0) {
        const double k = s / pictureHeight;   // s / H on landscape screens
        drawing->getTexture()->setAntiAliasTexParameters();   // a scaled-down copy: smooth it
        shown->setScale(static_cast<float>(k));
        shown->setPosition(static_cast<float>(s / 2.0 - k * (_pictureCenterX - W / 2)),
                           static_cast<float>(s / 2.0 - k * (_pictureCenterY - H / 2)));
        shown->visit();
    }
    icon->end();
    drawing->getTexture()->setAliasTexParameters();
    return icon;
}

bool DrawScene::autoSave() {
    if (!_mainCanvas) return false;
    const int pack = LevelManager::getCurrentPack(), level = LevelManager::getCurrentLevel();
    // A stroke under a finger when the program leaves is kept as if the finger had been lifted.
    endStrokeWithoutTouch();

    // The main canvas with the committed strokes over it, oldest first: what the ok button's
    // merge leaves in the main canvas.
    engine::RefPtr<Canvas> drawing = _mainCanvas;
    if (!_undoCanvases.empty()) {
        const engine::Size size = _mainCanvas->getContentSize();
        drawing = Canvas::create(static_cast<int>(size.width), static_cast<int>(size.height));
        if (!drawing) {
            engine::logAt(engine::LogLevel::Error, "DrawScene: no canvas for the auto-save; nothing saved");
            return false;
        }
        drawing->clear(0, 0, 0, 0);
        drawCanvasOnCanvas(_mainCanvas.get(), drawing.get());
        for (auto& canvas : _undoCanvases) drawCanvasOnCanvas(canvas.get(), drawing.get());
    }
    // saveToFile writes before it returns (its callback would only come with the next frame).
    auto written = [](bool done, const std::string& name) {
        if (!done)
            engine::logAt(engine::LogLevel::Error, "DrawScene: auto-save could not write %s; the old file is kept",
                          name.c_str());
        return done;
    };
    const std::string drawingName = ImageFileManager::getMainImageNameForSave(pack, level);
    const std::string iconName = ImageFileManager::getIconImageNameForSave(pack, level);
    bool ok = written(drawing->saveToFile(drawingName), drawingName);
    engine::RefPtr<Canvas> icon = renderIcon(drawing.get());
    ok = written(icon && icon->saveToFile(iconName), iconName) && ok;
    // The chooser shows the icon from its file: the cached texture of the old one must go.
    ImageFileManager::removeSpriteFromTextureCache(ImageFileManager::getIconImageNameForRead(pack, level));
    if (ok) engine::log("DrawScene: auto-saved pack %d level %d", pack, level);
    return ok;
}
