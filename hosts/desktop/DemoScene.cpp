/*
 * Builds a scene with one painting layer. Touches reach the layer through a listener, which turns
 * each movement into a row of stamps drawn into an off-screen canvas and moves the progress bar on
 * by the number of stamps. The end of a touch picks the next palette colour for both stamp and
 * bar. The two textures are drawn in code and shared through the texture cache, so the page needs
 * no image files.
 */
#include "hosts/desktop/DemoScene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace zanzo_host {

namespace {

using namespace engine;

constexpr Color3B kPalette[] = {{230, 57, 70}, {244, 162, 97}, {42, 157, 143}, {38, 70, 83}, {131, 56, 236}};

// A soft round stamp, made once and kept in the texture cache.
Texture2D* stampTexture() {
    const char* const key = "zanzo-demo-stamp";
    if (Texture2D* t = TextureCache::getInstance().getTextureForKey(key)) return t;
    const int size = 48;
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance of the pixel's centre from the middle, 1 at the rim. Alpha stays full up to
            // d = 0.75 (18 pixels) and then fades: d = 0.875 gives 0.5, stored as 128.
            const float d = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) / (size / 2.0f);
            const float a = std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f);
            image.setPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
        }
    }
    return TextureCache::getInstance().addImage(image, key);
}

Texture2D* barTexture() {
    const char* const key = "zanzo-demo-bar";
    if (Texture2D* t = TextureCache::getInstance().getTextureForKey(key)) return t;
    Image image(64, 8);
    image.fill({255, 255, 255, 255});
    return TextureCache::getInstance().addImage(image, key);
}

class DemoLayer : public LayerColor {
public:
    // A layer whose setup fails is released here and never handed out; a good one is autoreleased,
    // so the caller must add it to a parent to keep it.
    static DemoLayer* create() {
        auto* layer = new DemoLayer();
        if (!layer->initWithColor(Color4B::WHITE)) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    bool initWithColor(const Color4B& color) {
        // The base class goes first, because the canvas and bar are measured from the content size
        // it sets.
        if (!LayerColor::initWithColor(color)) return false;
        const Size size = getContentSize();
        _canvas = RenderTexture::create(int(size.width), int(size.height));
        if (!_canvas) return false;
        _canvas->setPosition(size.width / 2, size.height / 2);
        addChild(_canvas.get(), 1);
        _stamp = Sprite::createWithTexture(stampTexture());
        _bar = ProgressTimer::create(Sprite::createWithTexture(barTexture()));
        if (!_stamp || !_bar) return false;
        _bar->setMidpoint({0, 0.5f});
        _bar->setBarChangeRate({1, 0});
        // The page keeps its look whatever the content scale factor: the stamp is 48 points across
        // and the bar 8 points high (the textures are that many pixels, so they are scaled by it).
        const float factor = Director::getInstance()->getContentScaleFactor();
        _stamp->setScale(factor);
        // The width is stretched to the layer's. At a factor of 2 the 8 pixel texture is 4 points
        // high, and scaling by 2 brings it back to 8.
        _bar->setScale(size.width / _bar->getContentSize().width, factor);
        _bar->setPosition(size.width / 2, size.height - _bar->getContentSize().height * factor / 2);
        _bar->setColor(kPalette[0]);
        addChild(_bar.get(), 2);

        auto* touches = EventListenerTouchOneByOne::create();
        touches->setSwallowTouches(true);
        touches->onTouchBegan = [this](Touch* t, Event*) {
            _last = t->getLocation();
            // From and to are the same point, so a plain tap leaves a dot.
            paint(_last, _last);
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) {
            paint(_last, t->getLocation());
            _last = t->getLocation();
        };
        touches->onTouchEnded = [this](Touch*, Event*) {
            _colorIndex = (_colorIndex + 1) % std::size(kPalette);
            _bar->setColor(kPalette[_colorIndex]);
        };
        // Copies the handler, so it must come after onTouchEnded is set.
        touches->onTouchCancelled = touches->onTouchEnded;
        _eventDispatcher->addEventListenerWithSceneGraphPriority(touches, this);

        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [](EventKeyboard::KeyCode key, Event*) {
            if (key == EventKeyboard::KeyCode::KEY_BACK) Director::getInstance()->end();
        };
        _eventDispatcher->addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }

private:
    void paint(Vec2 from, Vec2 to) {
        // One step for every 4 points keeps stamps less than 8 apart, so they overlap into a line.
        // A distance of 10 gives 2 steps and 3 stamps, at 0, 5 and 10.
        const int steps = std::max(1, int(from.distance(to) / 4.0f));
        _stamp->setColor(kPalette[_colorIndex]);
        _canvas->begin();
        for (int i = 0; i <= steps; ++i) {
            _stamp->setPosition(from.lerp(to, float(i) / float(steps)));
            // The stamp has no parent in the scene; it is drawn by hand, between begin and end, so
            // that it lands in the canvas.
            _stamp->visit();
        }
        _canvas->end();
        // Each stamp adds 0.2 percent, so a tap with its two stamps adds 0.4; the bar stops at
        // 100.
        _bar->setPercentage(std::min(100.0f, _bar->getPercentage() + 0.2f * float(steps + 1)));
    }

    RefPtr<RenderTexture> _canvas;
    RefPtr<Sprite> _stamp;
    RefPtr<ProgressTimer> _bar;
    Vec2 _last;
    size_t _colorIndex = 0;
};

}  // namespace

engine::Scene* createDemoScene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene == nullptr) return nullptr;
    // If the layer cannot be made, the scene is still returned, without it.
    if (auto* layer = DemoLayer::create()) scene->addChild(layer);
    return scene;
}

}  // namespace zanzo_host
