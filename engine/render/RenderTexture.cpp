/*
 * Wraps a RenderTarget in a scene node and shows its texture through a child sprite.
 * Initialisation needs the director's renderer, builds the target first and then the sprite on its
 * texture. The drawing calls forward straight to the target, so they need an initialisation that
 * succeeded.
 */
#include "engine/render/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/FileUtils.h"

namespace engine {

RenderTexture::RenderTexture() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }
RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int widthPoints, int heightPoints, PixelFormat format) {
    auto* rt = new RenderTexture();
    if (!rt->initWithWidthAndHeight(widthPoints, heightPoints, format)) {
        // On failure the reference held since construction is dropped; on success autorelease
        // hands it over, so a caller that keeps the node must retain it or add it to a parent.
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithWidthAndHeight(int widthPoints, int heightPoints, PixelFormat) {
    if (!Node::init()) return false;
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer == nullptr) {
        logAt(LogLevel::Error, "RenderTexture: no renderer (no GL view yet)");
        return false;
    }
    _target = RenderTarget::create(*renderer, float(widthPoints), float(heightPoints),
                                   Director::getInstance()->getContentScaleFactor());
    if (!_target) {
        logAt(LogLevel::Error, "RenderTexture: cannot make a %dx%d canvas", widthPoints, heightPoints);
        return false;
    }
    _sprite = Sprite::createWithTexture(_target->getTexture());
    if (!_sprite) return false;
    _sprite->setFlippedY(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // The size comes from the sprite, so it follows the whole pixels of the target and may be
    // slightly under the size asked for.
    setContentSize(_sprite->getContentSize());
    _sprite->setPosition(_contentSize.width / 2, _contentSize.height / 2);
    addChild(_sprite.get());
    return true;
}

void RenderTexture::begin() { _target->begin(); }
void RenderTexture::beginWithClear(float r, float g, float b, float a) { _target->beginWithClear(r, g, b, a); }
void RenderTexture::end() { _target->end(); }
void RenderTexture::clear(float r, float g, float b, float a) { _target->clear(r, g, b, a); }

Image RenderTexture::newImage() { return _target->newImage(); }

bool RenderTexture::saveToFile(const std::string& fileName, SaveCallback callback) {
    std::string path = fileName;
    // A name starting with a slash is kept; with a writable path of "/data/", "a.png" becomes
    // "/data/a.png".
    if (path.empty() || path[0] != '/') path = FileUtils::getInstance()->getWritablePath() + fileName;
    const bool ok = _target->saveToFile(path);
    if (callback) {
        // The target is saved without a callback, so this one runs only once, and through the
        // scheduler whether or not a poster is installed.
        Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [callback = std::move(callback), ok, path] { callback(ok, path); });
    }
    return ok;
}

}  // namespace engine
