#include "drawing/scene/DrawScene.h"

#include <algorithm>
#include <cmath>

#include "app/AppLifecycle.h"
#include "app/actions/ActionHelpers.h"
#include "app/layout/NodeGeometry.h"
#include "app/layout/ScreenManager.h"
#include "app/layout/ScreenMetrics.h"
#include "app/sound/SoundManager.h"
#include "drawing/catalogue/ImageFileManager.h"
#include "drawing/catalogue/LevelManager.h"
#include "drawing/overlay/ToolsLayer.h"
#include "drawing/scene/PictureLayout.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

const engine::BlendFunc DrawScene::kMaskedBlend{GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const engine::BlendFunc DrawScene::kEraseBlend{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};
const engine::Vec2 DrawScene::kFarPoint{-10000.0f, -10000.0f};

namespace {

// The frame that shows only `rect` (world points, whole pixels at factor 1) of a canvas whose
// bottom-left sits at world point `origin`: a trimmed frame keeps the canvas's size and placement.
// Canvas rows run bottom-up and the sprites showing them are flipped, so the trimmed rectangle's
// offset is mirrored vertically.
engine::RefPtr<engine::SpriteFrame> partFrame(engine::Texture2D* texture, const engine::Vec2& origin,
                                              const engine::Rect& rect) {
    const float f = engine::Director::getInstance()->getContentScaleFactor();
    const float W = float(texture->getPixelsWide()), H = float(texture->getPixelsHigh());
    const engine::Rect px((rect.origin.x - origin.x) * f, (rect.origin.y - origin.y) * f, rect.size.width * f,
                          rect.size.height * f);
    const engine::Vec2 offset{px.origin.x - (W - px.size.width) / 2, (H - px.size.height) / 2 - px.origin.y};
    return engine::SpriteFrame::createWithTexture(texture, px, false, offset, engine::Size(W, H));
}

// A canvas that covers `rect` (world points, whole points) and lies on it: drawing into it takes
// world points, and its node shows it where it is. Nearest filtering: canvases are copied onto
// each other pixel for pixel, and a linear lookup would blur the edges of the regions.
}  // namespace

engine::Rect DrawScene::screenRect() { return {0, 0, getScreenWidth(1), getScreenHeight(1)}; }

DrawScene::Canvas* DrawScene::makeCanvasAt(const engine::Rect& rect) {
    auto* canvas = DrawScene::Canvas::create(static_cast<int>(rect.size.width), static_cast<int>(rect.size.height));
    if (!canvas) return nullptr;
    canvas->getRenderTarget()->setWorldOrigin(rect.origin);
    canvas->setPosition(rect.getMidX(), rect.getMidY());
    if (canvas->getTexture()) canvas->getTexture()->setAliasTexParameters();
    return canvas;
}

namespace {

DrawScene::Canvas* makeScreenCanvas() { return DrawScene::makeCanvasAt(DrawScene::screenRect()); }

// The screen rectangle, in whole points and inside the screen, that a region's trimmed frame covers
// when drawn with anchor middle at `centre` and `scale` (as drawWhiteMask draws it).
engine::Rect screenRectOfFrame(const engine::SpriteFrame& frame, float scale, engine::Vec2 centre, float W, float H) {
    const float f = engine::Director::getInstance()->getContentScaleFactor();
    const engine::Size original = frame.getOriginalSizeInPixels();
    const engine::Size shown = frame.getRectInPixels().size;   // as shown, also for rotated frames
    const float x0 = ((original.width - shown.width) * 0.5f + frame.getOffsetInPixels().x) / f;
    const float y0 = ((original.height - shown.height) * 0.5f + frame.getOffsetInPixels().y) / f;
    const float left = centre.x + (x0 - original.width / f / 2) * scale;
    const float bottom = centre.y + (y0 - original.height / f / 2) * scale;
    // One point more on each side: the scaled mask's edge pixels may sample just outside.
    const float minX = std::max(0.0f, std::floor(left) - 1), minY = std::max(0.0f, std::floor(bottom) - 1);
    const float maxX = std::min(W, std::ceil(left + shown.width / f * scale) + 1);
    const float maxY = std::min(H, std::ceil(bottom + shown.height / f * scale) + 1);
    return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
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

engine::Rect DrawScene::intersection(const engine::Rect& a, const engine::Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX()), minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX()), maxY = std::min(a.getMaxY(), b.getMaxY());
    if (maxX <= minX || maxY <= minY) return engine::Rect::ZERO;
    return {minX, minY, maxX - minX, maxY - minY};
}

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
    unsubscribeFromAppLifecycle(_lifecycleToken);
    _regionImages.clear();
    if (_built) ImageFileManager::unloadTextureForCurrentGame();
}

bool DrawScene::init() {
    if (!GameLayer::init()) return false;
    const float W = getScreenWidth(1), H = getScreenHeight(1);

    auto* page = engine::LayerColor::create(engine::Color4B::WHITE, W, H);
    page->setAnchorPoint({0, 0});
    page->setPosition(0, 0);
    page->setBlendFunc(engine::BlendFunc::DISABLE);   // opaque: written, not blended (same pixels)
    addChild(page, 0);
    _whitePage = page;

    initImages();
    if (!_outline || _regionImages.empty()) {
        // Every picture ships with both; without them the page would be blank and untouchable.
        engine::logAt(engine::LogLevel::Error, "DrawScene: picture pack %d level %d has no %s; not opening it",
                      LevelManager::getCurrentPack(), LevelManager::getCurrentLevel(),
                      _outline ? "region images" : "outline");
        return false;
    }
    initCanvases();
    if (!_mainCanvas) {
        engine::logAt(engine::LogLevel::Error, "DrawScene: the canvases could not be made");
        return false;
    }
    initBrushes();
    _lastStampPoint = kFarPoint;
    _toolsLayer = ToolsLayer::createWithParrentLayer(this, kToolsLayerDepth);
    createPermissionPopup();

    // The page is alive from here until its destructor: it keeps its drawing when the program
    // goes to the background or closes, and lays itself out again on a new screen size.
    AppLifecycleHandlers handlers;
    // Only while it is on the stage: once the ok button has saved and popped it, the chooser is
    // the screen (its drawing is saved, and the content scale factor is the menus' again).
    handlers.enteredBackground = [this] {
        if (isRunning()) autoSave();
    };
    handlers.willClose = [this] {
        if (isRunning()) autoSave();
    };
    handlers.screenResized = [this](const engine::Size&) {
        if (!isRunning()) return;
        // The application computed the menus' factor for the new size; the page works at 1.0.
        ScreenManager::setDefaultScaleFactorValue(engine::Director::getInstance()->getContentScaleFactor());
        ScreenManager::setContentScaleFactor(1.0f);
        rebuildForScreenSize();
    };
    _lifecycleToken = subscribeToAppLifecycle(std::move(handlers));
    return true;
}

void DrawScene::initImages() {
    ImageFileManager::loadTextureForCurrentGame();
    _built = true;
    placePicture();

    // The full masks for the hit test, from the atlas image beside the atlas.
    const int pack = LevelManager::getCurrentPack(), level = LevelManager::getCurrentLevel();
    std::vector<std::string> names;
    for (size_t n = 1; n <= _regionImages.size(); ++n)
        names.push_back(ImageFileManager::getRegionFrameName(pack, level, static_cast<int>(n)));
    std::string atlas = ImageFileManager::getAtlasName(pack, level);
    if (const size_t dot = atlas.rfind('.'); dot != std::string::npos) atlas = atlas.substr(0, dot) + ".png";
    if (!names.empty()) _regionMasks.load(atlas, names);
}

void DrawScene::placePicture() {
    const int pack = LevelManager::getCurrentPack(), level = LevelManager::getCurrentLevel();
    const float W = getScreenWidth(1), H = getScreenHeight(1);

    if (_outline) removeChild(_outline.get(), true);
    _outline = nullptr;
    _regionImages.clear();
    _regionRects.clear();
    engine::Sprite* outline = engine::Sprite::create(ImageFileManager::getOutlineImageName(pack, level));
    if (!outline || outline->getContentSize().height <= 0) return;
    _outline = outline;
    const PictureLayout layout = pictureLayoutFor({W, H}, outline->getContentSize());
    _pictureScale = layout.scale;
    _pictureCenterX = layout.centre.x;
    _pictureCenterY = layout.centre.y;
    outline->setScale(_pictureScale);
    outline->setPosition(_pictureCenterX, _pictureCenterY);
    addChild(outline, kOutlineDepth);

    // Small pixel copies of the regions for hit testing: the screen at 7%, the picture on it.
    const float s = _hitTestScale;
    const float scaledW = std::ceil(s * W), scaledH = std::ceil(s * H);
    const float toScaled = scaledH / H;
    const engine::Vec2 scaledCentre{(_pictureCenterX / W) * scaledW, (_pictureCenterY / H) * scaledH};
    auto& frames = engine::SpriteFrameCache::getInstance();
    for (int n = 1; n <= kMaxRegions; ++n) {
        const std::string name = ImageFileManager::getRegionFrameName(pack, level, n);
        if (!frames.getSpriteFrameByName(name)) break;
        engine::Sprite* region = engine::Sprite::createWithSpriteFrameName(name);
        if (!region || region->getContentSize().height <= 0) break;
        _regionRects.push_back(n == 1 ? engine::Rect(0, 0, W, H)   // the background also takes the margins
                                      : screenRectOfFrame(*frames.getSpriteFrameByName(name), _pictureScale,
                                                          {_pictureCenterX, _pictureCenterY}, W, H));
        // As high on the copy as the picture is on the screen (a region frame has the outline's size).
        region->setScale(toScaled * _pictureScale * outline->getContentSize().height / region->getContentSize().height);
        region->setPosition(scaledCentre);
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

void DrawScene::makeCanvases() {
    if (_mainCanvas) removeChild(_mainCanvas.get(), true);
    while (!_strokeCanvases.empty()) cleanupCanvas(_strokeCanvases.back().get());
    _undoCanvases.clear();
    _activeCanvas = nullptr;
    _secondCanvas = nullptr;
    releasePatternCanvas();

    _mainCanvas = makeScreenCanvas();
    if (!_mainCanvas) return;
    _mainCanvas->clear(0, 0, 0, 0);
    _mainBounds = engine::Rect::ZERO;
    _mainWrites = _mainCanvas->getRenderTarget()->getWriteCount();
    _mainCanvas->setVisible(false);   // empty: nothing to draw until something is merged into it
    addChild(_mainCanvas.get(), kMainCanvasDepth);
}

void DrawScene::initCanvases() {
    makeCanvases();
    if (!_mainCanvas) return;
    const std::string path = ImageFileManager::getMainImageNameForRead(LevelManager::getCurrentPack(),
                                                                        LevelManager::getCurrentLevel());
    ImageFileManager::removeSpriteFromTextureCache(path);
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return;   // nothing saved yet: transparent
    // Decoded once and put into the main canvas at once: the drawing gets no texture of its own,
    // and its decoded pixels are freed before the page goes on.
    engine::Image saved;
    if (!saved.initWithImageFile(path, savedDrawingBudget(*_mainCanvas))) return;   // logged; the page starts empty
    saved.premultiplyAlpha();   // what a canvas holds
    engine::Texture2D* canvas = _mainCanvas->getTexture();
    if (canvas && saved.getWidth() == canvas->getPixelsWide() && saved.getHeight() == canvas->getPixelsHigh()) {
        // Drawn on this screen: pixel for pixel, the same as drawing it onto the cleared canvas.
        saved.flipVertically();   // canvas rows run bottom-up
        if (!canvas->updateWithImage(saved)) return;
    } else {
        engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::createWithImage(saved);
        saved = engine::Image();
        engine::Sprite* sprite = texture ? engine::Sprite::createWithTexture(texture.get()) : nullptr;
        if (!sprite) return;
        _mainCanvas->begin();
        drawScreenImageOntoPicture(sprite, sprite->getContentSize());
        _mainCanvas->end();
        renderDraw();
        sprite->setTexture(nullptr);   // the sprite lives until the frame ends; its texture need not
    }
    growMainBounds(screenRect());
}

engine::Size DrawScene::getPictureSize() const {
    if (!_outline) return {};
    const engine::Size outline = _outline->getContentSize();
    return {outline.width * _pictureScale, outline.height * _pictureScale};
}

void DrawScene::drawScreenImageOntoPicture(engine::Sprite* image, const engine::Size& from) {
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    if (!image || !_outline) return;
    image->setAnchorPoint({0.5f, 0.5f});
    if (static_cast<int>(from.width) == static_cast<int>(W) && static_cast<int>(from.height) == static_cast<int>(H)) {
        image->setPosition(W / 2, H / 2);   // drawn on this screen: pixel for pixel
        image->visit();
        return;
    }
    // Drawn on a screen of another size: the picture had the place that screen gives it. Scale by
    // the ratio of the picture's sizes and move the old picture's centre onto the new one.
    const PictureLayout then = pictureLayoutFor(from, _outline->getContentSize());
    const float k = then.scale > 0 ? _pictureScale / then.scale : 1.0f;
    const engine::Vec2 offset{then.centre.x - from.width / 2, then.centre.y - from.height / 2};
    if (image->getTexture()) image->getTexture()->setAntiAliasTexParameters();   // a resampled copy: smooth it
    image->setScale(k);
    image->setPosition(_pictureCenterX - k * offset.x, _pictureCenterY - k * offset.y);
    image->visit();
    engine::logAt(engine::LogLevel::Info, "DrawScene: a drawing of %gx%g placed on a %gx%g screen (scale %g)",
                  from.width, from.height, W, H, k);
}

void DrawScene::rebuildForScreenSize() {
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    if (!_mainCanvas || W <= 0 || H <= 0) return;
    const engine::Size old = _mainCanvas->getContentSize();
    if (static_cast<int>(old.width) == static_cast<int>(W) && static_cast<int>(old.height) == static_cast<int>(H)) return;

    // What the canvases hold, in one image of the old size: the stroke under a finger is ended as
    // if lifted, and the committed strokes are merged (the undo list starts over at the new size).
    endStrokeWithoutTouch();
    for (auto& canvas : _undoCanvases) drawOnMainCanvas(canvas.get());
    engine::RefPtr<Canvas> previous = _mainCanvas;
    engine::RefPtr<engine::Sprite> held = canvasSprite(previous.get());

    if (_whitePage) _whitePage->setContentSize({W, H});
    placePicture();
    makeCanvases();
    if (!_mainCanvas) {
        engine::logAt(engine::LogLevel::Error, "DrawScene: no canvases at %gx%g; the page keeps the old ones", W, H);
        _mainCanvas = previous;
        addChild(previous.get(), kMainCanvasDepth);
        return;
    }
    if (held) {
        _mainCanvas->begin();
        drawScreenImageOntoPicture(held.get(), old);
        _mainCanvas->end();
        renderDraw();
        growMainBounds({0, 0, W, H});
    }
    initBrushes();
    _lastStampPoint = kFarPoint;
    if (_toolsLayer) {
        _toolsLayer->initScaleAndPosition();
        _toolsLayer->setShelfVisible(true, false);
        _toolsLayer->setUndoButtonEnabled();
    }
    if (_permissionPopup) {
        removeChild(_permissionPopup.get(), true);
        _permissionPopup = nullptr;
    }
    createPermissionPopup();
}

// --- hit testing -------------------------------------------------------------------------------

int DrawScene::getTouchedSprite(const engine::Vec2& screenPoint) const {
    const engine::Vec2 q{_hitTestScale * screenPoint.x, _hitTestScale * screenPoint.y};
    if (_regionMasks.size() != _regionImages.size()) {   // no full masks: the small copies decide alone
        for (size_t r = 0; r < _regionImages.size(); ++r)
            if (tapsOnNonTransparent(q, _regionImages[r])) return static_cast<int>(r);
        return 0;
    }
    // A pixel of the copies spans about 14 screen pixels, so near an edge the copy can name the
    // neighbouring region, or miss a thin one. Every region whose copy is opaque at the point or
    // next to it is a candidate; the first, in region order, whose full mask covers the finger wins.
    for (size_t r = 0; r < _regionImages.size(); ++r) {
        bool candidate = false;
        for (int dy = -1; dy <= 1 && !candidate; ++dy)
            for (int dx = -1; dx <= 1 && !candidate; ++dx)
                candidate = tapsOnNonTransparent({q.x + static_cast<float>(dx), q.y + static_cast<float>(dy)},
                                                 _regionImages[r]);
        if (candidate && regionMaskCovers(static_cast<int>(r), screenPoint)) return static_cast<int>(r);
    }
    return 0;
}

bool DrawScene::regionMaskCovers(int region, const engine::Vec2& screenPoint) const {
    if (region < 0 || _pictureScale <= 0) return false;
    // The centre of the screen pixel under the finger, in the mask's pixels: where drawWhiteMask's
    // sprite (nearest filtering) takes that pixel's colour from.
    const float dx = (std::floor(screenPoint.x) + 0.5f - _pictureCenterX) / _pictureScale;
    const float dy = (std::floor(screenPoint.y) + 0.5f - _pictureCenterY) / _pictureScale;
    return _regionMasks.covers(static_cast<size_t>(region), dx, dy);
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
    const engine::Rect rect = canvasRect(canvas);
    sprite->setPosition(rect.getMidX(), rect.getMidY());
    return sprite;
}

engine::Rect DrawScene::canvasRect(const Canvas* canvas) {
    const engine::RenderTarget* target = canvas ? canvas->getRenderTarget() : nullptr;
    if (!target) return engine::Rect::ZERO;
    return {target->getWorldOrigin(), target->getSizeInPoints()};
}

engine::Sprite* DrawScene::canvasSprite(Canvas* canvas, const engine::Rect& rect) {
    engine::Sprite* sprite = canvasSprite(canvas);
    if (!sprite) return nullptr;
    if (rect.size.width <= 0 || rect.size.height <= 0) {
        sprite->setVisible(false);   // nothing there: copying it would change no pixel
        return sprite;
    }
    if (auto frame = partFrame(canvas->getTexture(), canvasRect(canvas).origin, rect)) sprite->setSpriteFrame(frame.get());
    return sprite;
}

engine::Rect DrawScene::shownRect(Canvas* canvas) {
    engine::Sprite* sprite = canvas ? canvas->getSprite() : nullptr;
    if (!sprite || !canvas->getTexture()) return engine::Rect::ZERO;
    // Texture rows run bottom-up like world points: the texture rectangle (points) moved to the
    // canvas's place is the world rectangle.
    const engine::Rect part = sprite->getTextureRect();
    const engine::Vec2 origin = canvasRect(canvas).origin;
    return {part.origin.x + origin.x, part.origin.y + origin.y, part.size.width, part.size.height};
}

void DrawScene::showOnly(Canvas* canvas, const engine::Rect& rect) {
    engine::Sprite* sprite = canvas ? canvas->getSprite() : nullptr;
    if (!sprite || !canvas->getTexture()) return;
    if (auto frame = partFrame(canvas->getTexture(), canvasRect(canvas).origin, rect)) sprite->setSpriteFrame(frame.get());
}

engine::Rect DrawScene::regionRect(int region) const {
    if (region >= 0 && static_cast<size_t>(region) < _regionRects.size()) return _regionRects[region];
    return screenRect();
}

void DrawScene::growMainBounds(const engine::Rect& rect) {
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    _mainBounds = _mainBounds.size.width > 0 ? _mainBounds.unionWithRect(rect) : rect;
    showOnly(_mainCanvas.get(), _mainBounds);
    _mainCanvas->setVisible(true);
    _mainWrites = _mainCanvas->getRenderTarget()->getWriteCount();
}

void DrawScene::syncMainBounds() {
    if (!_mainCanvas || _mainCanvas->getRenderTarget()->getWriteCount() == _mainWrites) return;
    _mainBounds = engine::Rect::ZERO;
    growMainBounds(screenRect());
}

void DrawScene::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld, uint32_t parentFlags) {
    syncMainBounds();
    GameLayer::visit(renderer, parentToWorld, parentFlags);
}

void DrawScene::drawWhiteMask(int region) {
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    const std::string name = ImageFileManager::getRegionFrameName(LevelManager::getCurrentPack(),
                                                                  LevelManager::getCurrentLevel(), region + 1);
    if (engine::Sprite* mask = engine::Sprite::createWithSpriteFrameName(name)) {
        mask->setScale(_pictureScale);
        if (mask->getTexture()) mask->getTexture()->setAliasTexParameters();
        mask->setPosition(_pictureCenterX, _pictureCenterY);
        mask->visit();
    }
    if (region != 0) return;
    // The background also covers the margins beside the picture, 3 points into its edge (and
    // above and below it where the picture is fitted beside the panel, lower than the screen).
    const engine::Size picture = getPictureSize();
    const float b = picture.width;
    auto strip = [](float x, float y, float width, float height) {
        if (width <= 0 || height <= 0) return;
        auto* layer = engine::LayerColor::create(engine::Color4B::WHITE, width, height);
        layer->setAnchorPoint({0, 0});
        layer->setPosition(x, y);
        layer->visit();
    };
    const float leftWidth = std::max(0.0f, _pictureCenterX - b / 2 + 3);
    const float rightWidth = std::max(0.0f, W - _pictureCenterX - b / 2 + 3);
    strip(0, 0, leftWidth, H);
    strip(W - rightWidth, 0, rightWidth, H);   // its bottom-right corner at (W, 0)
    const float below = _pictureCenterY - picture.height / 2, above = H - _pictureCenterY - picture.height / 2;
    if (below > 0) strip(0, 0, W, below + 3);
    if (above > 0) strip(0, H - above - 3, W, above + 3);
}

void DrawScene::prepareCanvasToDraw(Canvas* canvas, int region) {
    if (!canvas) return;
    canvas->setVisible(true);
    canvas->setLocalZOrder(kActiveCanvasDepth);
    canvas->setTag(region);
    const engine::Rect rect = intersection(regionRect(region), canvasRect(canvas));
    showOnly(canvas, rect);
    canvas->beginWithClear(0, 0, 0, 0);
    drawWhiteMask(region);
    // Outside the region's rectangle the mask left the canvas transparent, where the masked blend
    // lands nothing: the main canvas is copied inside the rectangle only.
    syncMainBounds();
    if (_mainBounds.size.width > 0) {
        if (engine::Sprite* main = canvasSprite(_mainCanvas.get(), intersection(rect, _mainBounds))) {
            main->setBlendFunc(kMaskedBlend);
            main->visit();
        }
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
    engine::Sprite* sprite = canvasSprite(source, shownRect(source));   // transparent beyond it
    if (!sprite) return;
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(canvasRect(source).origin);
    target->begin();
    sprite->visit();
    target->end();
    renderDraw();
}

void DrawScene::drawOnMainCanvas(Canvas* canvas) {
    syncMainBounds();   // writes of others first: they may cover more than this canvas
    drawCanvasOnCanvas(canvas, _mainCanvas.get());
    if (canvas) growMainBounds(shownRect(canvas));
}

bool DrawScene::makeRoomForCanvas() {
    // At most kMaxStrokeCanvases at once: the oldest committed stroke goes into the main canvas.
    if (_strokeCanvases.size() < static_cast<size_t>(kMaxStrokeCanvases)) return true;
    if (_undoCanvases.empty()) return false;
    engine::RefPtr<Canvas> oldest = _undoCanvases.front();
    drawOnMainCanvas(oldest.get());
    _undoCanvases.erase(_undoCanvases.begin());
    cleanupCanvas(oldest.get());
    return true;
}

DrawScene::Canvas* DrawScene::getCleanCanvas() {
    return makeRoomForCanvas() ? holdCanvasAt(screenRect()) : nullptr;
}

DrawScene::Canvas* DrawScene::holdCanvasAt(const engine::Rect& rect) {
    Canvas* canvas = makeCanvasAt(rect);
    if (!canvas) return nullptr;
    canvas->setTag(kNewCanvasTag);
    canvas->setVisible(false);
    addChild(canvas, kNewCanvasDepth);
    _strokeCanvases.emplace_back(canvas);
    return canvas;
}

void DrawScene::keepCommittedRegionsAfterNextFrame() {
    // Not in the frame that shows the stroke's end (a fill's frame) but in the one after it. A
    // callback of the page: it waits while the page is covered and goes when the page leaves.
    const uint64_t shown = engine::Director::getInstance()->getDrawnFrames();
    schedule(
        [this, shown](float) {
            if (engine::Director::getInstance()->getDrawnFrames() <= shown) return;
            unschedule(kKeepRegionsKey);
            for (auto& canvas : _undoCanvases) {
                Canvas* kept = keepRegionOnly(canvas.get());
                if (kept != canvas.get()) canvas = kept;
            }
            commitOrder();
        },
        kKeepRegionsKey);
}

DrawScene::Canvas* DrawScene::keepRegionOnly(Canvas* canvas) {
    const engine::Rect rect = regionRect(canvas->getTag());
    const engine::Rect whole = canvasRect(canvas);
    if (rect.size.width >= whole.size.width && rect.size.height >= whole.size.height) return canvas;
    Canvas* kept = holdCanvasAt(rect);
    if (!kept) return canvas;   // logged; the stroke keeps its screen canvas
    kept->setTag(canvas->getTag());
    drawCanvasOnCanvas(canvas, kept);   // pixel for pixel: the same pixels at the same place
    kept->setVisible(canvas->isVisible());
    cleanupCanvas(canvas);
    return kept;
}

void DrawScene::cleanupCanvas(Canvas* canvas) {
    if (!canvas) return;
    canvas->setVisible(false);
    auto live = std::find_if(_strokeCanvases.begin(), _strokeCanvases.end(),
                             [canvas](const engine::RefPtr<Canvas>& c) { return c.get() == canvas; });
    if (live == _strokeCanvases.end()) return;   // not a stroke canvas of this page (or let go already)
    removeChild(canvas, true);   // its texture goes with the last sprite showing it
    _strokeCanvases.erase(live);
}

void DrawScene::releasePatternCanvas() {
    if (!_patternCanvas) return;
    removeChild(_patternCanvas.get(), true);
    _patternCanvas = nullptr;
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
        keepCommittedRegionsAfterNextFrame();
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
    growMainBounds(screenRect());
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
    releasePatternCanvas();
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
