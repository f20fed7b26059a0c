/*
 * Lays out the catalogue's packs as a horizontal strip of pages, each a grid of framed pictures,
 * which the player drags, flings and taps. Frames and white cards are built once in init and stay;
 * previews, saved icons and pattern come and go with restoreArt, rebuildPattern and releaseArt. A
 * page's tag is its pack id and a frame's tag its picture number, and the other methods read the
 * choice back from them. A tap hands both to LevelManager and pushes the colouring page; on
 * return, onEnter refreshes the icon just saved or pans to the current pack.
 */
#include "menus/gallery/Gallery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/actions/ActionHelpers.h"
#include "app/layout/NodeBuilders.h"
#include "app/layout/NodeGeometry.h"
#include "app/layout/ScreenManager.h"
#include "app/layout/ScreenMetrics.h"
#include "app/sound/SoundManager.h"
#include "drawing/catalogue/ImageFileManager.h"
#include "drawing/catalogue/LevelManager.h"
#include "drawing/scene/DrawScene.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "menus/shared/TexturePreload.h"

using engine::Vec2;

// The layer whose init succeeded last, not owned. It can differ from the singleton scene's layer,
// as createScene may build further choosers.
Gallery* Gallery::_galleryInstance = nullptr;

namespace {

engine::RefPtr<engine::Scene>& sceneSingleton() {
    // A function's own static is made on the first call, so it does not depend on the order in
    // which other files' statics are set up.
    static engine::RefPtr<engine::Scene> scene;
    return scene;
}

// Five colours, given twice, indexed by pack id.
const engine::Color3B kPalette[10] = {{150, 118, 217}, {237, 90, 220}, {34, 189, 233}, {131, 211, 50},
                                      {234, 220, 49},  {150, 118, 217}, {237, 90, 220}, {34, 189, 233},
                                      {131, 211, 50},  {234, 220, 49}};

// The preview covers this share of the frame; the card takes that size when a preview is missing.
constexpr float kCardShareOfFrame = 232.0f / 276.0f;

}  // namespace

// --- creation -------------------------------------------------------------------------------------

engine::Scene* Gallery::getInstance() {
    // A failed build leaves the pointer empty, so the next call tries again.
    if (!sceneSingleton()) sceneSingleton() = createScene();
    return sceneSingleton().get();
}

engine::Scene* Gallery::createScene() {
    Gallery* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

Gallery* Gallery::getGalleryInstance() { return _galleryInstance; }

void Gallery::destroyInstance() {
    // Drops only this reference; a scene that the director still holds lives on until it is
    // released there.
    sceneSingleton() = nullptr;
    _galleryInstance = nullptr;
}

Gallery* Gallery::create() {
    auto* layer = new Gallery();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

Gallery::~Gallery() {
    // Cleared only while it still names this layer, so the end of an older chooser does not hide a
    // newer one.
    if (_galleryInstance == this) _galleryInstance = nullptr;
}

bool Gallery::init() {
    if (!GameLayer::init()) return false;
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    // Needed before the pages are built: buildSlot takes the size of each card from its preview's
    // frame.
    ImageFileManager::loadGalleryIconsPreview();

    _background = createLayerColor(engine::Color4B::WHITE, W, H, this, 0, {0, 0}, {0, 0}, -1, "");
    // The layer's tag is still -1, which is no pack's id, so the first setBgColor sets a colour
    // instead of returning early.
    _background->setColor(paletteColour(0));
    setControlsEnabled(false);

    const float m = 0.01f * H;
    _backButton = createButton(this, "gallery-back-button.png", {2 * m, H - 2 * m}, {0, 1}, kBackButtonZ);
    if (_backButton) {
        if (isDeviceProportionBiggerThan2to1()) _backButton->setPositionX(_backButton->getPositionX() + 0.09f * H);
        _backButton->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
            if (type != engine::ui::TouchEventType::ENDED) return;
            // Controls go off before the pop, so that a second tap cannot pop another scene;
            // onEnter turns them on again.
            setControlsEnabled(false);
            SoundManager::playButtonClick();
            engine::Director::getInstance()->popScene();
        });
    }

    _container = createLayer(W, H, this, kContainerZ, {0, 0}, {0, 0}, -1, "");
    _patternLayer = createLayer(W, H, this, 0, {0, 0}, {0, 0}, -1, "");

    // Made without a parent, only to be measured. Every slot is sized from this frame, so init
    // fails without it.
    engine::Sprite* measure = createSprite("gallery_icon_frame.png", nullptr, {0, 0}, -1, "");
    if (!measure) {
        engine::logAt(engine::LogLevel::Error, "Gallery: no \"gallery_icon_frame.png\"; the chooser cannot be built");
        return false;
    }
    const float fw = measure->getBoundingBox().size.width, fh = measure->getBoundingBox().size.height;
    // Has to be known before a page is built, since page widths and slot positions both contain
    // it.
    _gap = calculateHorizontalSpace(fh, 0.11f * fw);

    const std::vector<int>& packs = LevelManager::getInstance()->_packsOrder;
    for (size_t i = 0; i < packs.size(); ++i) buildPage(static_cast<int>(i), packs[i], fw, fh);

    reorderLocations();
    setControlsEnabled(true);
    _galleryInstance = this;
    // Built at launch, before the intro, but shown only later: its art (the previews' atlases, the
    // saved icons, the pattern; 20 MB in the GL) is made on entering and held only on the stage.
    _artReleased = true;
    engine::SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
    engine::TextureCache::getInstance().removeUnusedTextures();
    return true;
}

void Gallery::buildPage(int index, int packId, float fw, float fh) {
    const float H = getScreenHeight(1);
    // The position is provisional: reorderLocations sets the final one and shows the page. The
    // width holds one gap per column, which leaves half a gap at either edge.
    engine::Layer* page = createLayer(kColumns * (fw + _gap), H, _container.get(), index,
                                      _container->convertToNodeSpace(getScreenMiddlePosition()), {0.5f, 0.5f},
                                      packId, "");
    for (int p = 0; p < kSlotsPerPage; ++p) buildSlot(page, packId, p, fw, fh);
    page->setVisible(false);
    _pages.emplace_back(page);
}

void Gallery::buildSlot(engine::Layer* page, int packId, int picture, float fw, float /*fh*/) {
    const float H = getScreenHeight(1);
    const int column = picture % kColumns, row = picture / kColumns;
    // Pictures fill a row before the next one starts. Rows are 1.11 fw apart, with row 0 lying
    // 0.555 fw above 0.48 H and row 1 as far below it. With fw = 200, a gap of 20 and H = 1000,
    // column 1 of row 1 is centred at x = 100 + 10 + 220 = 330 and y = 480 + 111 - 222 = 369.
    const Vec2 at{fw / 2 + _gap / 2 + column * (fw + _gap), 0.48f * H + 0.555f * fw - row * 1.11f * fw};
    engine::Sprite* frame = createSprite("gallery_icon_frame.png", page, 0, at, picture, "");
    if (!frame) return;
    const Vec2 centre = getNodeBBPercentPosition(frame, 0.5f);

    const std::string icon = ImageFileManager::getIconImageNameForRead(packId, picture);
    if (engine::FileUtils::getInstance()->isFileExist(icon)) ImageFileManager::removeSpriteFromTextureCache(icon);
    // The card is the preview's size; the preview itself is made on entering (restoreArt).
    const engine::SpriteFrame* preview =
        engine::SpriteFrameCache::getInstance().getSpriteFrameByName(previewName(packId, picture));
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    // Dividing by the content scale factor turns pixels into layout units: 464 pixels at factor 2
    // give 232. A factor of zero or less counts as 1. Without a preview, a frame 276 wide gets a
    // square card of 232.
    const engine::Size card = preview ? preview->getOriginalSizeInPixels() / (scale > 0 ? scale : 1.0f)
                                      : engine::Size{fw * kCardShareOfFrame, fw * kCardShareOfFrame};
    createLayerColor(engine::Color4B::WHITE, card.width, card.height, frame, -1000, centre, {0.5f, 0.5f}, -1, "");
    _iconFrames.emplace_back(frame);
    _slotMap[getMapId(packId, picture)] = frame;
}

std::string Gallery::previewName(int packId, int picture) {
    char name[48];
    // File names count from 1: pack 0, picture 4 is "img-preview-1-5.png".
    std::snprintf(name, sizeof name, "img-preview-%i-%i.png", packId + 1, picture + 1);
    return name;
}

void Gallery::addSlotArt(engine::Sprite* frame, int packId, int picture) {
    // The preview comes first, because putSavedIcon takes the icon's height from it and then hides
    // it.
    createSprite(previewName(packId, picture), frame, 10, getNodeBBPercentPosition(frame, 0.5f), kPreviewTag, "");
    const std::string icon = ImageFileManager::getIconImageNameForRead(packId, picture);
    if (engine::FileUtils::getInstance()->isFileExist(icon)) putSavedIcon(frame, icon);
}

void Gallery::releaseArt() {
    // Lets the call be repeated: openSlot releases the art before the page loads, and onExit calls
    // this again.
    if (_artReleased) return;
    _artReleased = true;
    for (const auto& frame : _iconFrames) {
        // Frames and cards stay, since the hit test and the slot lookup go on using them.
        frame->removeChildByTag(kPreviewTag);
        frame->removeChildByTag(kSavedIconTag);
    }
    _patternLayer->removeAllChildren();
    // The previews' atlases are held by their sprite frames in the cache; both go now.
    engine::SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
    engine::TextureCache::getInstance().removeUnusedTextures();
}

void Gallery::restoreArt() {
    // init leaves the flag true, so the first entry builds the art just as later ones do. The
    // pattern is only preloaded here; its tiles are made by rebuildPattern.
    if (!_artReleased) return;
    _artReleased = false;
    // Every texture decodes side by side first: the previews' atlases (named as their sprite
    // sheets), the pattern and the saved icons; the sprites then find them in the cache.
    std::vector<std::string> textures = {"gallery_icons1.png", "gallery_icons2.png", "gallery_icons3.png",
                                         "gallery_pattern.png"};
    for (const auto& frame : _iconFrames)
        textures.push_back(ImageFileManager::getIconImageNameForRead(frame->getParent()->getTag(), frame->getTag()));
    preloadTextures(textures);
    // releaseArt let the unused preview frames go from the cache, so they are loaded again before
    // addSlotArt asks for them by name.
    ImageFileManager::loadGalleryIconsPreview();
    for (const auto& frame : _iconFrames) addSlotArt(frame.get(), frame->getParent()->getTag(), frame->getTag());
}

void Gallery::putSavedIcon(engine::Sprite* frame, const std::string& file) {
    engine::Sprite* icon = engine::Sprite::create(file);
    // Checked before anything is removed, so an unreadable file leaves the slot's present picture
    // in place. It also keeps a zero height out of the division below.
    if (!icon || icon->getContentSize().height <= 0) {
        engine::logAt(engine::LogLevel::Warning, "Gallery: cannot show the saved icon %s", file.c_str());
        return;
    }
    frame->removeChildByTag(kSavedIconTag);
    engine::Node* preview = frame->getChildByTag(kPreviewTag);
    const float height = preview ? preview->getContentSize().height : frame->getContentSize().height * kCardShareOfFrame;
    icon->setPosition(getNodeBBPercentPosition(frame, 0.5f));
    // Scaled by height alone, which keeps the proportions: an icon 464 high over a preview 232
    // high gets 0.5.
    icon->setScale(height / icon->getContentSize().height);
    icon->setTag(kSavedIconTag);
    // At -10 the icon lies above the white card at -1000 and below the preview at 10.
    frame->addChild(icon, -10);
    // The previews are coloured pictures, which would hide the child's colouring under them; the
    // saved icon carries the picture's outline itself, so it takes the preview's place.
    if (preview) preview->setVisible(false);
}

// --- layout ---------------------------------------------------------------------------------------

float Gallery::calculateHorizontalSpace(float a, float b, float width) {
    // Widens the gap b in steps of 0.02 a until the gap plus r, the width left beside n whole
    // slots, lies strictly between 0.3 a and 0.8 a. r is taken once, for the gap as given. With a
    // = 100, b = 11 and width = 350, slot is 111, n is 3 and r is 17; e = 0 gives 28 and e = 2
    // gives 30, neither above 30, then e = 4 gives 32 and the result is 15.
    const float slot = a + b;
    if (slot <= 0) return b;
    const float n = std::floor(width / slot);
    const float r = width - n * slot;
    const float low = static_cast<float>(0.3 * a), high = static_cast<float>(0.8 * a);
    for (double e = 0; e < 0.5 * a; e += 0.02 * a) {
        const double space = e + b + r;
        if (low < space && space < high) return static_cast<float>(e + b);
    }
    // No step fits when the leftover is already too wide: for a = 100, b = 11 and width = 440, r
    // is 107, the sum starts at 118, above 80, and only grows. The gap then stays as given.
    return b;
}

float Gallery::calculateHorizontalSpace(float a, float b) const {
    return calculateHorizontalSpace(a, b, getScreenWidth(1));
}

engine::Color3B Gallery::paletteColour(int packId) {
    // Ids outside 0..9 take the first colour, so the table is not read past its ends.
    return packId >= 0 && packId < 10 ? kPalette[packId] : kPalette[0];
}

Gallery::Bounds Gallery::stripBounds(float P, float g, float lastX, float W, float H, bool wide) {
    Bounds b;
    // Limits for the container's x. With P = 1200, W = 1000, g = 20 and lastX = 2900, the maximum
    // is 100 + 20 = 120, which puts the first page's left edge one gap inside the screen; the
    // minimum is 500 - 2900 - 100 - 20 = -2520, which does the same for the last page's right
    // edge. Wide screens get 0.05 H more at both ends.
    b.maximumX = (P - W) / 2 + g + (wide ? 0.05f * H : 0.0f);
    b.minimumX = W / 2 - lastX - (P - W) / 2 - g - (wide ? 0.05f * H : 0.0f);
    return b;
}

float Gallery::getPageWidth() const { return _pages.empty() ? 0.0f : _pages.front()->getContentSize().width; }

void Gallery::reorderLocations() {
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    _visiblePages.clear();
    if (_pages.empty()) return;
    const float P = getPageWidth();
    for (auto& page : _pages) {
        page->setPositionY(10 * H);
        page->setVisible(false);
    }
    for (size_t k = 0; k < _pages.size(); ++k) {
        // Page k is centred at W/2 + k P, so the container at x = 0 shows the first page in the
        // middle of the screen.
        _pages[k]->setPosition({W / 2 + P * static_cast<float>(k), H / 2});
        _pages[k]->setVisible(true);
        _visiblePages.push_back(_pages[k]);
    }
    const Bounds b = stripBounds(P, _gap, _visiblePages.back()->getPositionX(), W, H, isDeviceProportionBiggerThan2to1());
    _maximumX = b.maximumX;
    _minimumX = b.minimumX;
}

void Gallery::setBgColor(bool animated) {
    if (_visiblePages.empty()) return;
    const float middle = getScreenWidth(0.5f);
    engine::Layer* nearest = nullptr;
    float best = 0;
    for (const auto& page : _visiblePages) {
        // Compared in world space, because the pages keep their places while the container moves
        // under the finger. On equal distances the earlier page wins.
        const float x = _container->convertToWorldSpace(page->getPosition()).x;
        const float distance = std::fabs(x - middle);
        if (!nearest || distance < best) {
            nearest = page.get();
            best = distance;
        }
    }
    const int pack = nearest->getTag();
    // The background's tag remembers the pack whose colour it has or is turning to. update asks
    // every frame, and without this return the tint would start anew each time.
    if (pack == _background->getTag()) return;
    // A tint still running towards the former pack would otherwise go on changing the colour
    // alongside the new one.
    _background->stopActionByTag(kTintActionTag);
    _background->setTag(pack);
    if (animated) {
        _background->runAction(aaaTintTo(0.5f, paletteColour(pack), kTintActionTag));
    } else {
        _background->setColor(paletteColour(pack));
    }
}

// --- visits ---------------------------------------------------------------------------------------

void Gallery::onEnter() {
    GameLayer::onEnter();
    // Clears before restoreArt loads, so that unused art of the scene just left does not stay in
    // memory beside the chooser's own.
    engine::SpriteFrameCache::getInstance().removeUnusedSpriteFrames();
    engine::TextureCache::getInstance().removeUnusedTextures();
    restoreArt();
    setControlsEnabled(true);
    if (LevelManager::lastSavedImageExist()) {
        const GameStruct saved = LevelManager::getLastSavedImage();
        // Forgotten once read, so that the next entry without a new save pans to the current pack
        // instead.
        LevelManager::resetLastSavedImage();
        // The strip is not moved here and stays where the player left it. restoreArt must have run
        // already, since the icon is fitted to the preview.
        refreshSavedIcon(saved.packId, saved.level);
    } else {
        panToCurrentPack();
    }
    rebuildPattern();
    // Comes after the pan has placed the container, as the colour follows the page nearest the
    // middle.
    setBgColor(false);
    scheduleUpdate();
}

void Gallery::onExit() {
    GameLayer::onExit();   // drops every listener of this layer, the touch listener with them
    _touchListener = nullptr;
    unscheduleUpdate();
    releaseArt();
}

void Gallery::update(float dt) {
    _clockSeconds += dt;
    setBgColor(true);
}

void Gallery::refreshSavedIcon(int pack, int picture) {
    const std::string icon = ImageFileManager::getIconImageNameForRead(pack, picture);
    // A saved picture keeps its file name, so a texture cached under that name would show the
    // earlier colouring.
    ImageFileManager::removeSpriteFromTextureCache(icon);
    const auto slot = _slotMap.find(getMapId(pack, picture));
    if (slot == _slotMap.end()) {
        engine::logAt(engine::LogLevel::Warning, "Gallery: no slot for pack %i picture %i", pack, picture);
        return;
    }
    putSavedIcon(slot->second, icon);
}

void Gallery::panToCurrentPack() {
    if (_visiblePages.empty()) return;
    const float W = getScreenWidth(1), P = getPageWidth();
    const int current = LevelManager::getCurrentPack();
    // The front page serves both when its own pack is current and when the current pack has no
    // page, so the search starts at 1.
    engine::Layer* page = _visiblePages.front().get();
    bool first = true;
    for (size_t k = 1; k < _visiblePages.size(); ++k) {
        if (_visiblePages[k]->getTag() == current) {
            page = _visiblePages[k].get();
            first = false;
            break;
        }
    }
    // The strip jumps to T, with the page's right edge on the screen's right edge, then slides to
    // E, with its left edge three gaps inside the screen. For P = 1200, W = 1000, a gap of 20 and
    // a page at 1700, T is 500 - 1700 - 100 = -1300 and E is -1300 + 200 + 60 = -1040. The first
    // page slides to _maximumX instead.
    const float T = W / 2 - page->getPositionX() - (P - W) / 2;
    const float E = first ? _maximumX : T + (P - W) + 3 * _gap;
    _container->stopAllActions();
    _container->setPositionX(T);
    _container->runAction(aaaMoveTo(Ease::BackInOut, 2.0f, E, 0.0f, -1));
}

void Gallery::rebuildPattern() {
    _patternLayer->removeAllChildren();
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    engine::Sprite* probe = createSprite("gallery_pattern.png", nullptr, {0, 0}, -1, "");
    const float tw = probe ? probe->getBoundingBox().size.width : 0.0f;
    // This also keeps the loop below from running forever on a step of zero.
    if (tw <= 0) return;   // logged by createSprite
    bool flip = false;
    // Tiles start at each multiple of the tile width below W, every second one flipped: W = 1000
    // and tw = 300 give four, at 0, 300, 600 and 900.
    for (float x = 0; x < W; x += tw) {
        engine::Sprite* tile =
            createSprite("gallery_pattern.png", _patternLayer.get(), _patternLayer->convertToNodeSpace({x, H / 2}), -1, "");
        if (tile) tile->setFlippedY(flip);
        flip = !flip;
    }
}

// --- touches --------------------------------------------------------------------------------------

void Gallery::setControlsEnabled(bool enabled) {
    GameLayer::setControlsEnabled(enabled);
    switchTouchListener(enabled, [this](engine::EventListenerTouchOneByOne& listener) {
        listener.onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
        listener.onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
        listener.onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
        listener.onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    });
    // init calls this once before the button is made, and the button stays null when its art is
    // missing.
    if (_backButton) {
        _backButton->setEnabled(enabled);
        // Kept bright, so that the button does not look greyed while it is disabled.
        _backButton->setBright(true);
    }
}

bool Gallery::onTouchBegan(engine::Touch* touch, engine::Event*) {
    _drag.touchDown(touch->getLocation());
    // A touch catches a strip that is still gliding. Answering true claims the touch, without
    // which no move or end would be reported.
    _container->stopAllActions();
    return true;
}

void Gallery::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!_drag.dragStarted) {
        // Movement within the threshold is ignored, so a slightly unsteady tap still opens a
        // picture.
        if (_drag.isBeyond(touch->getLocation(), kDragThreshold * getScreenWidth(1)))
            _drag.press(*touch, *_container, nowMs());
    } else if (_drag.pressed) {
        _drag.move(*touch, *_container, nowMs());
    }
}

void Gallery::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (_drag.dragStarted) {
        handleReleaseLogic(*touch);
        return;
    }
    engine::Sprite* slot = levelClicked(*touch);
    if (!slot) {
        // A tap beside the slots goes through the release as well: onTouchBegan may have stopped
        // the strip outside its bounds, and this brings it back.
        handleReleaseLogic(*touch);
        return;
    }
    openSlot(slot);
}

void Gallery::handleReleaseLogic(const engine::Touch&) {
    const float v = _drag.release(nowMs());
    // The strip glides on by half the release speed, within the bounds. With bounds -2520 and 120,
    // x = -300 and v = -800 aim at -700, while x = 50 and v = 400 aim at 250 and are held to 120.
    float p = _container->getPositionX() + v / 2;
    p = std::min(p, _maximumX);
    p = std::max(p, _minimumX);
    _container->stopAllActions();
    _container->runAction(aaaMoveTo(Ease::BackOut, 1.0f, p, 0.0f, -1));
}

engine::Sprite* Gallery::levelClicked(const engine::Touch& touch) const {
    for (const auto& frame : _iconFrames) {
        const engine::Node* page = frame->getParent();
        if (!page || !page->isVisible()) continue;
        // A frame's bounding box is in its page's space, so the touch is converted to that space,
        // which also accounts for the scrolled container.
        if (frame->getBoundingBox().containsPoint(page->convertToNodeSpace(touch.getLocation()))) return frame.get();
    }
    return nullptr;
}

bool Gallery::openSlot(engine::Sprite* slot) {
    SoundManager::playButtonClick();
    // Stays off after a successful push, so a second tap cannot open another page; onEnter turns
    // it on when the player returns.
    setControlsEnabled(false);
    // The page's createScene takes no arguments, so the choice has to be in LevelManager before it
    // is called.
    LevelManager::setCurrentPack(slot->getParent()->getTag());
    LevelManager::setCurrentLevel(slot->getTag());
    const float menusFactor = engine::Director::getInstance()->getContentScaleFactor();
    ScreenManager::setDefaultScaleFactorValue(menusFactor);
    ScreenManager::setContentScaleFactor(1.0f);
    // The chooser's own textures go before the page loads its own: no frame of the chooser is
    // drawn before the page's, and both sets never stand in memory together.
    releaseArt();
    engine::Scene* page = DrawScene::createScene();
    if (!page) {
        // Logged by the page. The chooser stays, at its own scale, and takes touches again.
        ScreenManager::setContentScaleFactor(menusFactor);
        // The scale factor is put back first, so that the art is rebuilt at the menus' scale.
        // releaseArt emptied the pattern layer too, and restoreArt does not fill it, hence the
        // separate rebuildPattern.
        restoreArt();
        rebuildPattern();
        setControlsEnabled(true);
        return false;
    }
    engine::Director::getInstance()->pushScene(page);
    return true;
}

engine::Sprite* Gallery::getSlot(int pack, int picture) const {
    // Looked up with find, so asking for a pair without a slot answers null and adds no entry.
    const auto it = _slotMap.find(getMapId(pack, picture));
    return it == _slotMap.end() ? nullptr : it->second;
}
