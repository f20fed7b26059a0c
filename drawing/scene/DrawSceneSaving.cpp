// How a drawing leaves the colouring page: saving the drawing and its icon (the only way out),
// and exporting a square screenshot to the photo gallery behind the parental gate.
//
// Saving never loses a drawing: each PNG goes to a temporary file that is renamed over the old one
// only when it is complete, so a crash, a kill or a full disk during a save leaves the previous
// drawing readable. A failed write is logged; the page still leaves.
// Saving stays off the frame: the pixels are read back on the main thread (GLES 2 has no
// asynchronous readback), then converted, encoded and written by the image saver's worker while
// the page leaves at once. The new icon goes into the texture cache under its file's name straight
// away, so the picture chooser shows it as soon as it enters; whoever reads either file before the
// worker is done waits for it (Image::initWithImageFile).
#include <cmath>

#include "app/actions/ActionHelpers.h"
#include "app/host/HostCalls.h"
#include "app/layout/NodeGeometry.h"
#include "app/layout/ScreenManager.h"
#include "app/layout/ScreenMetrics.h"
#include "app/rateus/RateUsDialogue.h"
#include "app/sound/SoundManager.h"
#include "drawing/catalogue/ImageFileManager.h"
#include "drawing/catalogue/LevelManager.h"
#include "drawing/overlay/ToolsLayer.h"
#include "drawing/scene/DrawScene.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageSaver.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "parents/ParentalGate.h"

namespace {

constexpr const char* kScreenshotFile = "screenshot.png";
constexpr const char* kPermissionPopupFile = "permission_popup.png";

void logFailedWrite(bool ok, const std::string& path) {
    if (!ok) engine::logAt(engine::LogLevel::Error, "DrawScene: could not write %s; the old file is kept", path.c_str());
}

std::string writablePath(const std::string& name) { return engine::FileUtils::getInstance()->getWritablePath() + name; }

}  // namespace

// --- saving ------------------------------------------------------------------------------------

void DrawScene::saveButtonPressed() {
    save();
    ScreenManager::setDefaultContentScaleFactor();
    engine::Director::getInstance()->popScene();
}

void DrawScene::save() {
    const int pack = LevelManager::getCurrentPack(), level = LevelManager::getCurrentLevel();
    const double W = getScreenWidth(1), H = getScreenHeight(1);
    setControlsEnabled(false);
    if (_toolsLayer) _toolsLayer->setButtonsEnabled(false);
    RateUsDialogue::incrementScore(1);

    for (auto& canvas : _undoCanvases) drawOnMainCanvas(canvas.get());
    engine::Image drawingPixels = _mainCanvas->newImage();

    // The icon: white, the outline, and the drawing over it, centred on the picture's centre.
    const int s = static_cast<int>(std::floor(0.3 * H));
    if (Canvas* icon = Canvas::create(s, s)) {
        engine::RefPtr<Canvas> keep = icon;
        engine::Sprite* drawing = canvasSprite(_mainCanvas.get());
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
        if (drawing && drawing->getContentSize().height > 0) {
            const double k = s / static_cast<double>(drawing->getContentSize().height);
            _mainCanvas->getTexture()->setAntiAliasTexParameters();   // a scaled-down copy: smooth it
            drawing->setScale(static_cast<float>(k));
            drawing->setPosition(static_cast<float>(s / 2.0 - k * (_pictureCenterX - W / 2)), s / 2.0f);
            drawing->visit();
        }
        icon->end();
        _mainCanvas->getTexture()->setAliasTexParameters();
        engine::Image pixels = icon->newImage();
        const std::string iconPath = ImageFileManager::getIconImageNameForRead(pack, level);
        auto& textures = engine::TextureCache::getInstance();
        textures.removeTextureForKey(iconPath);
        // In the cache at once, and kept there until its file is written (a purge of unused
        // textures would otherwise drop it); the icon is queued first: it is small and shown first.
        engine::RefPtr<engine::Texture2D> fresh = textures.addImage(pixels, iconPath);
        engine::ImageSaver::getInstance().save(std::move(pixels), iconPath,
                                               [fresh](bool ok, const std::string& path) { logFailedWrite(ok, path); });
    }

    engine::ImageSaver::getInstance().save(std::move(drawingPixels),
                                           writablePath(ImageFileManager::getMainImageNameForSave(pack, level)),
                                           logFailedWrite);
    LevelManager::setLastSavedImage(pack, level);
    renderDraw();
}

// --- export ------------------------------------------------------------------------------------

void DrawScene::screenshotButtonPressed() {
    if (LevelManager::isCalcPopupPermissionShown()) {
        makeScreenshot();
        return;
    }
    SoundManager::playButtonClick();
    engine::RefPtr<DrawScene> self = this;
    ParentalGate::show(this, [self] { self->makeScreenshot(); }, {});
}

void DrawScene::makeScreenshot() {
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    setControlsEnabled(false);
    if (_toolsLayer) _toolsLayer->setButtonsEnabled(false);
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + kScreenshotFile;

    std::vector<Canvas*> layers{_mainCanvas.get()};
    for (auto& canvas : _undoCanvases) layers.push_back(canvas.get());
    const engine::Vec2 o{H / 2 - (_pictureCenterX - W / 2), H / 2};

    engine::RefPtr<Canvas> square = Canvas::create(static_cast<int>(H), static_cast<int>(H));
    if (!square) {
        engine::logAt(engine::LogLevel::Error, "DrawScene: no canvas for the screenshot");
        setControlsEnabled(true);
        if (_toolsLayer) _toolsLayer->setButtonsEnabled(true);
        return;
    }
    auto* white = engine::LayerColor::create(engine::Color4B::WHITE, W, H);
    white->setAnchorPoint({0, 0});
    white->setPosition(0, 0);
    square->begin();
    white->visit();
    for (Canvas* canvas : layers) {
        if (engine::Sprite* sprite = canvasSprite(canvas)) {
            sprite->setPosition(o);
            sprite->visit();
        }
    }
    const int pack = LevelManager::getCurrentPack(), level = LevelManager::getCurrentLevel();
    if (engine::Sprite* outline = engine::Sprite::create(ImageFileManager::getOutlineImageName(pack, level))) {
        if (outline->getContentSize().height > 0) outline->setScale(H / outline->getContentSize().height);
        outline->setPosition(H / 2, H / 2);
        outline->visit();
    }
    square->end();
    renderDraw();

    auto* files = engine::FileUtils::getInstance();
    if (files->isFileExist(path)) files->removeFile(path);

    engine::RefPtr<DrawScene> self = this;
    const bool written = square->saveToFile(kScreenshotFile, [self](bool ok, const std::string& fullPath) {
        if (!ok) {
            // Nothing to hand over: the export failed, and says so like a refused one.
            engine::logAt(engine::LogLevel::Error, "DrawScene: could not write %s", fullPath.c_str());
        }
        auto result = [self](bool success) {
            if (success) {
                LevelManager::setCalcPopupPermissionShown(true);
                self->playScreenshotEffect();
                return;
            }
            if (LevelManager::isCalcPopupPermissionShown()) {
                SoundManager::playButtonClick();
            } else {
                LevelManager::setCalcPopupPermissionShown(true);
            }
            self->showPermissionPopup(true);
            self->setControlsEnabled(true);
            if (self->_toolsLayer) self->_toolsLayer->setButtonsEnabled(true);
        };
        if (ok) {
            saveToGallery(fullPath, result);
        } else {
            result(false);
        }
    });
    (void)written;   // a failure arrives through the callback as well
}

void DrawScene::playScreenshotEffect() {
    auto* flash = engine::LayerColor::create(engine::Color4B::WHITE, getScreenWidth(1), getScreenHeight(1));
    flash->setAnchorPoint({0, 0});
    flash->setPosition(0, 0);
    flash->setOpacity(0);
    addChild(flash, kFlashDepth);
    SoundManager::playEffect("screenshot", 1.0f, false);
    engine::RefPtr<DrawScene> self = this;
    flash->runAction(aaaSequence({aaaFadeIn(0.05f, -1), aaaDelay(0.15f, -1), aaaFadeOut(0.4f, -1),
                                  engine::CallFunc::create([self, flash] {
                                      self->setControlsEnabled(true);
                                      if (self->_toolsLayer) self->_toolsLayer->setButtonsEnabled(true);
                                      flash->removeFromParent();
                                  })},
                                 -1));
}

// --- the hint shown when an export fails -------------------------------------------------------

void DrawScene::createPermissionPopup() {
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    engine::Sprite* popup = engine::Sprite::create(kPermissionPopupFile);
    if (!popup) return;   // logged by the sprite; exports still work, without the hint
    popup->setPosition(0, 0);
    addChild(popup, kPermissionPopupDepth);
    popup->setAnchorPoint({0.5f, 1.0f});
    if (popup->getContentSize().width > 0) popup->setScale(1.1f * H / popup->getContentSize().width);
    _permissionPopup = popup;
    _permissionPopupShownPosition = {W / 2, 0.95f * H};
    _permissionPopupHiddenPosition = {W / 2, H + popup->getContentSize().height * popup->getScaleY()};
    hidePermissionPopup(false);
}

void DrawScene::showPermissionPopup(bool animated) {
    if (!_permissionPopup) return;
    _permissionPopup->stopAllActions();
    if (animated) {
        _permissionPopup->setPosition(_permissionPopupHiddenPosition);
        _permissionPopup->setOpacity(0);
        _permissionPopup->setName("visible");
        engine::RefPtr<DrawScene> self = this;
        _permissionPopup->runAction(aaaSequence(
            {aaaSpawn({aaaMoveTo(Ease::BackOut, 0.5f, _permissionPopupShownPosition, -1), aaaFadeIn(0.5f, -1)}, -1),
             aaaDelay(4.0f, -1), engine::CallFunc::create([self] { self->hidePermissionPopup(true); })},
            -1));
    } else {
        _permissionPopup->setPosition(_permissionPopupShownPosition);
        _permissionPopup->setOpacity(255);
    }
    _permissionPopup->setName("visible");
}

void DrawScene::hidePermissionPopup(bool animated) {
    if (!_permissionPopup) return;
    if (!animated) {
        _permissionPopup->stopAllActions();
        _permissionPopup->setPosition(_permissionPopupHiddenPosition);
    } else if (_permissionPopup->getName() == "visible") {
        _permissionPopup->stopAllActions();
        _permissionPopup->runAction(
            aaaSpawn({aaaMoveTo(Ease::BackIn, 0.3f, _permissionPopupHiddenPosition, -1), aaaFadeOut(0.3f, -1)}, -1));
    }
    _permissionPopup->setName("hidden");
}

bool DrawScene::isPermissionPopupTouched(const engine::Vec2& point) const {
    return _permissionPopup && _permissionPopup->getName() == "visible" &&
           isNodeBBContainPoint(_permissionPopup.get(), point);
}
