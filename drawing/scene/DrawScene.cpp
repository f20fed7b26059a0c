#include "drawing/scene/DrawScene.h"

#include <algorithm>
#include <cmath>

#include "app/actions/ActionHelpers.h"
#include "app/layout/NodeGeometry.h"
#include "app/layout/ScreenMetrics.h"
#include "app/sound/SoundManager.h"
#include "drawing/catalogue/ImageFileManager.h"
#include "drawing/catalogue/LevelManager.h"
#include "drawing/overlay/ToolsLayer.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SpriteFrameCache.h"

const engine::BlendFunc DrawScene::kMaskedBlend{GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const engine::BlendFunc DrawScene::kEraseBlend{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
const engine::Vec2 DrawScene::kFarPoint{-10000.0f, -10000.0f};

namespace {

// A screen-size canvas centred on the screen. Nearest filtering: canvases are copied onto each
// other pixel for pixel, and a linear lookup would blur the edges of the regions.
DrawScene::Canvas* makeScreenCanvas() {
    auto* canvas = DrawScene::Canvas::create(static_cast<int>(getScreenWidth(1)), static_cast<int>(getScreenHeight(1)));
    if (!canvas) return nullptr;
    canvas->setPosition(getScreenWidth(0.5f), getScreenHeight(0.5f));
    if (canvas->getTexture()) canvas->getTexture()->setAliasTexParameters();
    return canvas;
}

// A saved drawing is read back into a canvas of the page: one wider or taller than the GL can
// hold, or of more than four times the canvas' pixels, is not a drawing of this page (and would
// cost the device its memory), so it is refused before decoding. The file itself is kept.
engine::PixelBudget savedDrawingBudget(const DrawScene::Canvas& canvas) {
    const engine::Texture2D* texture = canvas.getTexture();
    const int64_t pixels = texture ? int64_t{texture->getPixelsWide()} * texture->getPixelsHigh() : 0;
    return {engine::Texture2D::getMaxSize(), 4 * pixels};
}

}  // namespace

engine::Scene* DrawScene::createScene() {
    DrawScene* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

DrawScene* DrawScene::create() {
    auto* layer = new DrawScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

DrawScene::~DrawScene() {
    _regionImages.clear();
    if (_built) ImageFileManager::unloadTextureForCurrentGame();
}

bool DrawScene::init() {
    if (!GameLayer::init()) return false;
    const float W = getScreenWidth(1), H = getScreenHeight(1);

    auto* page = engine::LayerColor::create(engine::Color4B::WHITE, W, H);
    page->setAnchorPoint({0, 0});
    page->setPosition(0, 0);
    addChild(page, 0);

    initImages();
    if (!_outline || _regionImages.empty()) {
        // Every picture ships with both; without them the page would be blank and untouchable.
        engine::logAt(engine::LogLevel::Error, "DrawScene: picture pack %d level %d has no %s; not opening it",
                      LevelManager::getCurrentPack(), LevelManager::getCurrentLevel(),
                      _outline ? "region images" : "outline");
        return false;
    }
    initCanvases();
    if (!_mainCanvas || !_patternCanvas || _canvasPool.size() != kPoolSize) {
        engine::logAt(engine::LogLevel::Error, "DrawScene: the canvases could not be made");
        return false;
    }
    initBrushes();
    _lastStampPoint = kFarPoint;
    _toolsLayer = ToolsLayer::createWithParrentLayer(this, kToolsLayerDepth);
    createPermissionPopup();
    return true;
}

void DrawScene::initImages() {
    const int pack = LevelManager::getCurrentPack(), level = LevelManager::getCurrentLevel();
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    ImageFileManager::loadTextureForCurrentGame();
    _built = true;

    engine::Sprite* outline = engine::Sprite::create(ImageFileManager::getOutlineImageName(pack, level));
    if (!outline || outline->getContentSize().height <= 0) return;
    _outline = outline;
    _pictureScale = H / outline->getContentSize().height;
    outline->setScale(_pictureScale);
    _pictureCenterX = std::ceil(0.5f * W - 0.1f * H);
    outline->setPosition(_pictureCenterX, H / 2);
    addChild(outline, kOutlineDepth);

    // Small pixel copies of the regions for hit testing.
    const float s = _hitTestScale;
    const float scaledW = std::ceil(s * W), scaledH = std::ceil(s * H);
    const float scaledX = (_pictureCenterX / W) * scaledW;
    auto& frames = engine::SpriteFrameCache::getInstance();
    for (int n = 1; n <= kMaxRegions; ++n) {
        const std::string name = ImageFileManager::getRegionFrameName(pack, level, n);
        if (!frames.getSpriteFrameByName(name)) break;
        engine::Sprite* region = engine::Sprite::createWithSpriteFrameName(name);
        if (!region || region->getContentSize().height <= 0) break;
        region->setScale(scaledH / region->getContentSize().height);
        region->setPosition(scaledX, scaledH / 2);
        Canvas* canvas = Canvas::create(static_cast<int>(s * W), static_cast<int>(s * H));
        if (!canvas) break;
        addChild(canvas);
        canvas->begin();
        region->visit();
        canvas->end();
        renderDraw();
        _regionImages.push_back(canvas->newImage());
        removeChild(canvas, true);
    }
}

void DrawScene::initCanvases() {
    _mainCanvas = makeScreenCanvas();
    _patternCanvas = makeScreenCanvas();
    if (!_mainCanvas || !_patternCanvas) return;
    _mainCanvas->clear(0, 0, 0, 0);
    addChild(_mainCanvas.get(), kMainCanvasDepth);
    _patternCanvas->setVisible(false);
    addChild(_patternCanvas.get(), kPatternCanvasDepth);
    for (int i = 0; i < kPoolSize; ++i) {
        Canvas* canvas = makeScreenCanvas();
        if (!canvas) return;
        canvas->setTag(kFreeTag);
        canvas->setVisible(false);
        addChild(canvas, kPoolCanvasDepth);
        _canvasPool.emplace_back(canvas);
    }

    const std::string path = ImageFileManager::getMainImageNameForRead(LevelManager::getCurrentPack(),
                                                                        LevelManager::getCurrentLevel());
    ImageFileManager::removeSpriteFromTextureCache(path);
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return;   // nothing saved yet: transparent
    engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(path, savedDrawingBudget(*_mainCanvas));
    engine::Sprite* saved = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    if (!saved) return;   // unreadable or too large: logged by the image loader; the page starts empty
    saved->setPosition(getScreenWidth(0.5f), getScreenHeight(0.5f));
    _mainCanvas->begin();
    saved->visit();
    _mainCanvas->end();
    renderDraw();
}

// --- hit testing -------------------------------------------------------------------------------

int DrawScene::getTouchedSprite(const engine::Vec2& screenPoint) const {
    const engine::Vec2 q{_hitTestScale * screenPoint.x, _hitTestScale * screenPoint.y};
    for (size_t r = 0; r < _regionImages.size(); ++r) {
        if (tapsOnNonTransparent(q, _regionImages[r])) return static_cast<int>(r);
    }
    return 0;
}

bool DrawScene::tapsOnNonTransparent(const engine::Vec2& q, const engine::Image& image) {
    const int width = image.getWidth(), height = image.getHeight();
    if (width <= 0 || height <= 0 || !image.getData()) return false;
    const float rowValue = static_cast<float>(height) - q.y;
    const unsigned column = (q.x > 0 ? static_cast<unsigned>(q.x) : 0u) % static_cast<unsigned>(width);
    const unsigned row = (rowValue > 0 ? static_cast<unsigned>(rowValue) : 0u) % static_cast<unsigned>(height);
    return !isZeroPixel(image.getData() + (static_cast<size_t>(row) * width + column) * 4);
}

bool DrawScene::isZeroPixel(const uint8_t* pixel) {
    return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0 && pixel[3] == 0;
}

// --- canvases ----------------------------------------------------------------------------------

engine::Sprite* DrawScene::canvasSprite(Canvas* canvas) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(canvas->getTexture());
    if (!sprite) return nullptr;
    sprite->setFlippedY(true);
    canvas->getTexture()->setAliasTexParameters();
    return sprite;
}

void DrawScene::drawWhiteMask(int region) {
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    const std::string name = ImageFileManager::getRegionFrameName(LevelManager::getCurrentPack(),
                                                                  LevelManager::getCurrentLevel(), region + 1);
    if (engine::Sprite* mask = engine::Sprite::createWithSpriteFrameName(name)) {
        mask->setScale(_pictureScale);
        if (mask->getTexture()) mask->getTexture()->setAliasTexParameters();
        mask->setPosition(_pictureCenterX, H / 2);
        mask->visit();
    }
    if (region != 0) return;
    // The background also covers the margins beside the picture, 3 points into its edge.
    const float b = _outline ? _outline->getContentSize().width * _pictureScale : 0;
    const float leftWidth = std::max(0.0f, _pictureCenterX - b / 2 + 3);
    const float rightWidth = std::max(0.0f, W - _pictureCenterX - b / 2 + 3);
    auto* left = engine::LayerColor::create(engine::Color4B::WHITE, leftWidth, H);
    left->setAnchorPoint({0, 0});
    left->setPosition(0, 0);
    left->visit();
    auto* right = engine::LayerColor::create(engine::Color4B::WHITE, rightWidth, H);
    right->setAnchorPoint({0, 0});
    right->setPosition(W - rightWidth, 0);   // its bottom-right corner at (W, 0)
    right->visit();
}

void DrawScene::prepareCanvasToDraw(Canvas* canvas, int region) {
    if (!canvas) return;
    canvas->setVisible(true);
    canvas->setLocalZOrder(kActiveCanvasDepth);
    canvas->setTag(region);
    canvas->beginWithClear(0, 0, 0, 0);
    drawWhiteMask(region);
    if (engine::Sprite* main = canvasSprite(_mainCanvas.get())) {
        main->setPosition(getScreenWidth(0.5f), getScreenHeight(0.5f));
        main->setBlendFunc(kMaskedBlend);
        main->visit();
    }
    canvas->end();
    for (auto it = _undoCanvases.rbegin(); it != _undoCanvases.rend(); ++it) {
        if ((*it)->getTag() == region) {
            drawCanvasOnCanvas(it->get(), canvas);
            break;
        }
    }
}

void DrawScene::drawCanvasOnCanvas(Canvas* source, Canvas* target) {
    if (!source || !target) return;
    engine::Sprite* sprite = canvasSprite(source);
    if (!sprite) return;
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(0, 0);
    target->begin();
    sprite->visit();
    target->end();
    renderDraw();
}

void DrawScene::drawOnMainCanvas(Canvas* canvas) { drawCanvasOnCanvas(canvas, _mainCanvas.get()); }

DrawScene::Canvas* DrawScene::getCleanCanvas() {
    for (auto& canvas : _canvasPool) {
        if (canvas->getTag() == kFreeTag) {
            canvas->setTag(kTakenTag);
            return canvas.get();
        }
    }
    if (_undoCanvases.empty()) return nullptr;
    engine::RefPtr<Canvas> oldest = _undoCanvases.front();
    drawOnMainCanvas(oldest.get());
    _undoCanvases.erase(_undoCanvases.begin());
    cleanupCanvas(oldest.get());
    oldest->setTag(kTakenTag);
    return oldest.get();
}

void DrawScene::cleanupCanvas(Canvas* canvas) {
    if (!canvas) return;
    canvas->setTag(kFreeTag);
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->end();
    canvas->setVisible(false);
    renderDraw();
}

void DrawScene::commitOrder() {
    for (size_t i = 0; i < _undoCanvases.size(); ++i) {
        _undoCanvases[i]->setLocalZOrder(kCommittedCanvasDepth + static_cast<int>(i));
    }
}

void DrawScene::completeDraw() {
    if (_activeCanvas) {
        _undoCanvases.push_back(_activeCanvas);
        _activeCanvas = nullptr;
        commitOrder();
    }
    if (_toolsLayer) {
        _toolsLayer->setShelfVisible(true, true);
        _toolsLayer->setUndoButtonEnabled();
    }
}

void DrawScene::renderDraw() {
    auto* director = engine::Director::getInstance();
    if (!director->isAnimationRunning()) return;
    if (engine::Renderer* renderer = director->getRenderer()) renderer->flush();
}

// --- buttons -----------------------------------------------------------------------------------

void DrawScene::undoButtonPressed() {
    if (_isDrawing) {
        // A stroke still under a finger (the other hand on the undo button) is the newest one, and
        // it is the one undone: it holds a copy of its region taken with the newest committed
        // stroke in it, so dropping that stroke instead would bring it back when this one commits.
        cancelDraw();
        if (_toolsLayer) _toolsLayer->setUndoButtonEnabled();
        return;
    }
    if (!_undoCanvases.empty()) {
        cleanupCanvas(_undoCanvases.back().get());
        _undoCanvases.pop_back();
    }
    if (_toolsLayer) _toolsLayer->setUndoButtonEnabled();
}

bool DrawScene::canUndo() const { return !_undoCanvases.empty(); }

void DrawScene::clearButtonPressed() {
    // A stroke still under a finger (the other hand on the delete button) holds a copy of its region
    // from before the clear; committed later, it would bring that colouring back. It goes too.
    cancelDraw();
    for (auto& canvas : _undoCanvases) cleanupCanvas(canvas.get());
    _undoCanvases.clear();
    _mainCanvas->beginWithClear(1, 1, 1, 1);
    _mainCanvas->end();
    renderDraw();
    if (_toolsLayer) _toolsLayer->setUndoButtonEnabled();
}

// --- guard, controls, stage --------------------------------------------------------------------

void DrawScene::disableDraw() {
    stopActionByTag(kDrawGuardTag);
    _drawEnabled = false;
}

void DrawScene::enableDraw() {
    runAction(aaaSequence({aaaDelay(kDrawGuardSeconds, -1), engine::CallFunc::create([this] { _drawEnabled = true; })},
                          kDrawGuardTag));
}

void DrawScene::cancelDraw() {
    if (!_isDrawing) return;
    cleanupCanvas(_activeCanvas.get());
    _activeCanvas = nullptr;
    if (_secondCanvas) {   // reserved by a pattern or shine stroke
        cleanupCanvas(_secondCanvas.get());
        _secondCanvas = nullptr;
    }
    cleanupCanvas(_patternCanvas.get());
    _isDrawing = false;
}

void DrawScene::endStrokeWithoutTouch() {
    if (!_isDrawing) return;
    if (!engine::Director::getInstance()->isAnimationRunning()) {
        cancelDraw();
        return;
    }
    stopDraw(nullptr);   // the stop operations do not read the touch
    _isDrawing = false;
}

void DrawScene::setControlsEnabled(bool enabled) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (_touchListener) {
        dispatcher->removeEventListener(_touchListener.get());
        _touchListener = nullptr;
        // The listener's touches go with it, so a stroke in progress (the finger still down while a
        // second one pressed the screenshot or ok button) would never end and no stroke could
        // start again. It ends here, kept as if the finger had been lifted.
        endStrokeWithoutTouch();
    }
    if (!enabled) return;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    _touchListener = listener;
    dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
}

void DrawScene::onEnter() {
    GameLayer::onEnter();
    SoundManager::playBackgroundMusic("bg_game", 1.0f, true);
    setControlsEnabled(true);
}

void DrawScene::onExit() {
    GameLayer::onExit();   // drops this node's listeners, the touch listener among them
    _touchListener = nullptr;
    SoundManager::playBackgroundMusic("bg_menu", 1.0f, true);
}

// --- touches -----------------------------------------------------------------------------------

bool DrawScene::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    const engine::Vec2 p = touch->getLocation();
    if (_permissionPopup && _permissionPopup->getName() == "visible" && isNodeBBContainPoint(_permissionPopup.get(), p)) {
        hidePermissionPopup(true);
        return false;
    }
    if (_toolsLayer && _toolsLayer->isToolSelftTouched(p)) {
        _toolsLayer->touchBegan(p);
        return true;
    }
    if (!_drawEnabled || _isDrawing || !engine::Director::getInstance()->isAnimationRunning()) return false;
    const int region = getTouchedSprite(p);
    _isDrawing = true;
    if (_toolsLayer) {
        if (region != 0) {
            _toolsLayer->releaseShelf();
        } else {
            _toolsLayer->setShelfVisible(false, true);   // out of the way while the background is painted
        }
    }
    return startDraw(region, touch);
}

void DrawScene::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (_toolsLayer && _toolsLayer->isTouchInProgress()) {
        _toolsLayer->touchMoved(touch->getLocation());
    } else if (_isDrawing) {
        continueDraw(touch);
    }
}

void DrawScene::onTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    if (_toolsLayer && _toolsLayer->isTouchInProgress()) _toolsLayer->touchEnded(touch->getLocation());
    if (_isDrawing) {
        stopDraw(touch);
        playParticle(touch->getLocation());
        _isDrawing = false;
    }
}

void DrawScene::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    if (!engine::Director::getInstance()->isAnimationRunning()) {
        cancelDraw();
    } else {
        onTouchEnded(touch, event);
    }
}
