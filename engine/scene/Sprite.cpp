/*
 * Turns a texture rectangle, possibly trimmed or stored rotated, into one textured quad. The
 * create functions run an init, which ends in setTexture, setTextureRect or setSpriteFrame, and
 * these meet in setFrameInPixels, where the pixel-based state is stored and the quad marked stale.
 * getLocalQuad rebuilds the quad on demand, and draw maps it to world space with the current
 * colour. Sizes are kept in pixels and divided by the content scale factor to give points.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace engine {

namespace {

// Falls back to 1 for a zero or negative factor, because the results are used as divisors.
float contentScaleFactor() {
    const float f = Director::getInstance()->getContentScaleFactor();
    return f > 0 ? f : 1.0f;
}

// Finishes two-step creation: a failed init gives up the reference from new, so the half-built
// node is not leaked and the caller gets null.
template <typename T>
T* autoreleased(T* node, bool ok) {
    if (!ok) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

}  // namespace

Sprite::Sprite() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }
Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    auto* s = new Sprite();
    return autoreleased(s, s->init());
}

Sprite* Sprite::create(const std::string& imageFile) {
    auto* s = new Sprite();
    return autoreleased(s, s->initWithFile(imageFile));
}

Sprite* Sprite::create(const std::string& imageFile, const Rect& rectInPoints) {
    auto* s = new Sprite();
    Texture2D* texture = TextureCache::getInstance().addImage(imageFile);
    if (texture == nullptr) logAt(LogLevel::Warning, "Sprite: cannot load %s", imageFile.c_str());
    // The && skips initWithTexture for a null texture, so a failed load is logged once and still
    // releases the sprite.
    return autoreleased(s, texture != nullptr && s->initWithTexture(texture, rectInPoints, false));
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    auto* s = new Sprite();
    return autoreleased(s, s->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated) {
    auto* s = new Sprite();
    return autoreleased(s, s->initWithTexture(texture, rectInPoints, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    return autoreleased(s, s->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        logAt(LogLevel::Warning, "Sprite: no sprite frame named %s", frameName.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& imageFile) {
    Texture2D* texture = TextureCache::getInstance().addImage(imageFile);
    if (texture == nullptr) {
        logAt(LogLevel::Warning, "Sprite: cannot load %s", imageFile.c_str());
        return false;
    }
    return initWithTexture(texture);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (texture == nullptr) {
        logAt(LogLevel::Warning, "Sprite: no texture");
        return false;
    }
    if (!init()) return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated) {
    if (texture == nullptr) {
        logAt(LogLevel::Warning, "Sprite: no texture");
        return false;
    }
    if (!init()) return false;
    // Must come before setTextureRect, which keeps whatever texture the sprite already holds and
    // changes only the rectangle.
    _texture = texture;
    setTextureRect(rectInPoints, rotated, rectInPoints.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        logAt(LogLevel::Warning, "Sprite: no sprite frame");
        return false;
    }
    if (!init()) return false;
    setSpriteFrame(frame);
    return true;
}

// Leaves _spriteFrame alone, so each caller must clear or replace it; otherwise getSpriteFrame
// would return a frame that no longer matches.
void Sprite::setFrameInPixels(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                              const Size& originalSizeInPixels) {
    _texture = texture;
    _rectInPixels = rectInPixels;
    _rotated = rotated;
    _offsetInPixels = offsetInPixels;
    _originalSizeInPixels = originalSizeInPixels;
    // The factor is stored with the pixel values, so the quad and getTextureRect keep converting
    // with the one the content size was made with.
    _contentScaleFactor = contentScaleFactor();
    setContentSize(originalSizeInPixels / _contentScaleFactor);
    _quadDirty = true;
    Director::requestRedraw();
}

// Changing the size does not stretch the image, whose drawn size comes from the pixel rectangle;
// it only moves the axis that flipping mirrors about.
void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    _quadDirty = true;   // flipping mirrors within the content size
}

void Sprite::setTexture(Texture2D* texture) {
    _spriteFrame = nullptr;
    // A null texture gives an empty rectangle and a zero content size, and draw then skips the
    // sprite.
    const Size size = texture ? Size(float(texture->getPixelsWide()), float(texture->getPixelsHigh())) : Size::ZERO;
    setFrameInPixels(texture, Rect(Vec2::ZERO, size), false, Vec2::ZERO, size);
}

void Sprite::setTexture(const std::string& imageFile) {
    Texture2D* texture = TextureCache::getInstance().addImage(imageFile);
    if (texture == nullptr) {
        logAt(LogLevel::Warning, "Sprite: cannot load %s", imageFile.c_str());
        return;
    }
    setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rectInPoints) { setTextureRect(rectInPoints, false, rectInPoints.size); }

void Sprite::setTextureRect(const Rect& rectInPoints, bool rotated, const Size& untrimmedSizeInPoints) {
    _spriteFrame = nullptr;
    const float f = contentScaleFactor();
    const Rect pixels(rectInPoints.origin * f, rectInPoints.size * f);
    // The offset is zero, so a rectangle smaller than the untrimmed size sits in the middle of the
    // content area.
    setFrameInPixels(_texture.get(), pixels, rotated, Vec2::ZERO, untrimmedSizeInPoints * f);
}

Rect Sprite::getTextureRect() const {
    const float f = _contentScaleFactor;
    return {_rectInPixels.origin / f, _rectInPixels.size / f};
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        logAt(LogLevel::Warning, "Sprite: null sprite frame (ignored)");
        return;
    }
    RefPtr<SpriteFrame> keep = frame;   // the frame may be the one held now
    setFrameInPixels(frame->getTexture(), frame->getRectInPixels(), frame->isRotated(), frame->getOffsetInPixels(),
                     frame->getOriginalSizeInPixels());
    // Stored directly, not through setTexture, which would drop the frame and reset the rectangle
    // to the whole texture.
    _spriteFrame = std::move(keep);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
    if (frame == nullptr) {
        logAt(LogLevel::Warning, "Sprite: no sprite frame named %s", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// Builds a frame from the current state on first request and keeps it, so repeated calls return
// the same object until a setter replaces it. Without a texture or a held frame the result is
// null.
SpriteFrame* Sprite::getSpriteFrame() {
    if (!_spriteFrame && _texture) {
        _spriteFrame = SpriteFrame::createWithTexture(_texture.get(), _rectInPixels, _rotated, _offsetInPixels,
                                                      _originalSizeInPixels);
    }
    return _spriteFrame.get();
}

void Sprite::setFlippedX(bool flipped) {
    // The comma puts both actions under the if: an unchanged flag costs neither a quad rebuild nor
    // a redraw.
    if (_flippedX != flipped) _quadDirty = true, Director::requestRedraw();
    _flippedX = flipped;
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY != flipped) _quadDirty = true, Director::requestRedraw();
    _flippedY = flipped;
}

// Returns the cached quad unless it is stale. Any new code that changes the rectangle, offset,
// flips, texture or scale factor must set _quadDirty, or the old corners keep being drawn.
const Sprite::LocalQuad& Sprite::getLocalQuad() const {
    if (!_quadDirty) return _quad;
    _quadDirty = false;
    const float f = _contentScaleFactor;
    // These are the upright, shown dimensions, even for a rotated frame; only the texture corners
    // below swap them.
    const float w = _rectInPixels.size.width, h = _rectInPixels.size.height;
    // The trimmed rectangle inside the untrimmed image, bottom-left origin, in points.
    float x = ((_originalSizeInPixels.width - w) * 0.5f + _offsetInPixels.x) / f;
    // The offset runs from the centre of the untrimmed image to the centre of the trimmed one,
    // upwards positive. With heights 80 and 40, offset −10 and factor 2, y is (20 − 10) / 2 = 5
    // points.
    float y = ((_originalSizeInPixels.height - h) * 0.5f + _offsetInPixels.y) / f;
    const float pw = w / f, ph = h / f;
    // Mirrors the trimmed rectangle within the content size, so uneven margins change sides: with
    // content width 50, x 12.5 and pw 30, the new x is 7.5.
    if (_flippedX) x = _contentSize.width - x - pw;
    if (_flippedY) y = _contentSize.height - y - ph;
    _quad.position[0] = {x, y};
    _quad.position[1] = {x + pw, y};
    _quad.position[2] = {x, y + ph};
    _quad.position[3] = {x + pw, y + ph};

    // Texture pixel corners of the shown image (top-left origin, rows down) for bottom-left,
    // bottom-right, top-left, top-right. Rotated frames are stored turned 90° clockwise: the shown
    // top row is the stored right column, read downwards.
    const float tx = _rectInPixels.origin.x, ty = _rectInPixels.origin.y;
    Vec2 corner[4];
    // The stored area is h wide and w high. A 30 × 10 image at (100, 50) covers x 100..110 and y
    // 50..80, so its top-left corner is (110, 50) and its top-right (110, 80).
    if (_rotated) {
        corner[0] = {tx, ty};
        corner[1] = {tx, ty + w};
        corner[2] = {tx + h, ty};
        corner[3] = {tx + h, ty + w};
    } else {
        corner[0] = {tx, ty + h};
        corner[1] = {tx + w, ty + h};
        corner[2] = {tx, ty};
        corner[3] = {tx + w, ty};
    }
    // The position was mirrored above; swapping the corners mirrors the picture inside it. Doing
    // this after the rotation step makes the flip act on the shown axes, not the stored ones.
    if (_flippedX) {
        std::swap(corner[0], corner[1]);
        std::swap(corner[2], corner[3]);
    }
    if (_flippedY) {
        std::swap(corner[0], corner[2]);
        std::swap(corner[1], corner[3]);
    }
    // The fallback of 1 only avoids reading a null texture; draw returns before using such a quad.
    const float texW = _texture ? float(_texture->getPixelsWide()) : 1.0f;
    const float texH = _texture ? float(_texture->getPixelsHigh()) : 1.0f;
    for (int i = 0; i < 4; ++i) _quad.texCoord[i] = {corner[i].x / texW, corner[i].y / texH};
    return _quad;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint32_t flags) {
    if (!_texture || _rectInPixels.size.width <= 0 || _rectInPixels.size.height <= 0) return;
    const LocalQuad& q = getLocalQuad();
    // Colour is read on each draw and is not part of the cached quad, so tint and opacity changes
    // never require a rebuild.
    const Color4B color = premultipliedColor(_displayedColor, _displayedOpacity);
    RenderVertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = nodeToWorld.apply(q.position[i]);
        v[i] = {p.x, p.y, q.texCoord[i].x, q.texCoord[i].y, color};
    }
    renderer.addQuad(_texture.get(), v, _blendFunc);
}

}  // namespace engine
