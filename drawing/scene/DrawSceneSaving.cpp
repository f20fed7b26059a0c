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
#include <algorithm>
#include <cmath>

#include "app/actions/ActionHelpers.h"
#include "app/host/HostCalls.h"
#include "app/layout/NodeGeometry.h"
#include "app/layout/RuntimeShapes.h"
#include "app/locale/Locale.h"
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
#include "engine/text/Label.h"
#include "parents/ParentalGate.h"

namespace {

constexpr const char* kScreenshotFile = "screenshot.png";
constexpr const char* kPermissionPopupFile = "permission_popup.png";
// The desktop card: dark text on a warm white card, in the interface language.
constexpr const char* kExportCardFont = "Inter";
const engine::Color3B kExportCardColour{255, 250, 236};
const engine::Color4B kExportCardTextColour{70, 62, 56, 255};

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
    setControlsEnabled(false);
    if (_toolsLayer) _toolsLayer->setButtonsEnabled(false);
    RateUsDialogue::incrementScore(1);

    // The page leaves: the committed strokes go into the main canvas, and their canvases at once.
    for (auto& canvas : _undoCanvases) drawOnMainCanvas(canvas.get());
    for (auto& canvas : _undoCanvases) cleanupCanvas(canvas.get());
    _undoCanvases.clear();
    engine::Image drawingPixels = _mainCanvas->newImage();

    if (engine::RefPtr<Canvas> icon = renderIcon(_mainCanvas.get())) {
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
    // The square is as high as the picture on the screen (the screen's height on landscape
    // screens), so the canvases are copied pixel for pixel; o is where the screen's centre goes so
    // that the picture's centre lands on the square's centre.
    const int side = static_cast<int>(std::lround(getPictureSize().height));
    const float S = static_cast<float>(side);
    const engine::Vec2 o{S / 2 - (_pictureCenterX - W / 2), S / 2 - (_pictureCenterY - H / 2)};

    engine::RefPtr<Canvas> square = side > 0 ? Canvas::create(side, side) : nullptr;
    if (!square) {
        engine::logAt(engine::LogLevel::Error, "DrawScene: no canvas for the screenshot");
        setControlsEnabled(true);
        if (_toolsLayer) _toolsLayer->setButtonsEnabled(true);
        return;
    }
    auto* white = engine::LayerColor::create(engine::Color4B::WHITE, S, S);   // the whole square
    white->setAnchorPoint({0, 0});
    white->setPosition(0, 0);
    square->begin();
    white->visit();
    for (Canvas* canvas : layers) {
        if (engine::Sprite* sprite = canvasSprite(canvas)) {
            // The canvas's place on the screen, moved as the screen's centre is.
            sprite->setPosition(o + sprite->getPosition() - engine::Vec2{W / 2, H / 2});
            sprite->visit();
        }
    }
    const int pack = LevelManager::getCurrentPack(), level = LevelManager::getCurrentLevel();
    if (engine::Sprite* outline = engine::Sprite::create(ImageFileManager::getOutlineImageName(pack, level))) {
        if (outline->getContentSize().height > 0) outline->setScale(S / outline->getContentSize().height);
        outline->setPosition(S / 2, S / 2);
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

#if defined(__ANDROID__)
DrawScene::ExportHint DrawScene::_exportHint = DrawScene::ExportHint::SettingsPicture;
#else
DrawScene::ExportHint DrawScene::_exportHint = DrawScene::ExportHint::DesktopCard;
#endif

void DrawScene::createPermissionPopup() {
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    engine::Sprite* popup = _exportHint == ExportHint::DesktopCard ? createDesktopExportCard()
                                                                   : engine::Sprite::create(kPermissionPopupFile);
    if (!popup) return;   // logged by the sprite; exports still work, without the hint
    popup->setPosition(0, 0);
    addChild(popup, kPermissionPopupDepth);
    popup->setAnchorPoint({0.5f, 1.0f});
    if (_exportHint == ExportHint::SettingsPicture && popup->getContentSize().width > 0)
        popup->setScale(1.1f * H / popup->getContentSize().width);
    _permissionPopup = popup;
    _permissionPopupShownPosition = {W / 2, 0.95f * H};
    // Just above the screen; the card's shadow reaches a little below the card, so it goes higher.
    const float shadow = _exportHint == ExportHint::DesktopCard ? 0.02f * H : 0.0f;
    _permissionPopupHiddenPosition = {W / 2, H + popup->getContentSize().height * popup->getScaleY() + shadow};
    hidePermissionPopup(false);
}

engine::Sprite* DrawScene::createDesktopExportCard() {
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    const float shorter = std::min(W, H);
    const float fontSize = std::max(12.0f, 0.035f * shorter);
    const float padding = 0.9f * fontSize;
    const float width = std::floor(std::min(0.9f * W, 18.0f * fontSize));
    auto* text = engine::Label::createWithSystemFont(Locale::localizedString(kExportFailedDesktopKey, ""),
                                                     kExportCardFont, fontSize, {width - 2 * padding, 0},
                                                     engine::TextHAlignment::CENTER);
    if (!text) return nullptr;
    text->setTextColor(kExportCardTextColour);
    const float height = std::floor(text->getContentSize().height + 2 * padding);
    engine::Sprite* card = createRoundedRectSprite(kExportCardColour, width, height, padding);
    if (!card) return nullptr;
    text->setPosition(card->getContentSize().width / 2, card->getContentSize().height / 2);
    card->addChild(text, 1);
    card->setCascadeOpacityEnabled(true);   // the text fades in and out with the card
    createShadowForSprite(card, {}, 60);
    return card;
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
