#pragma once
// Sprite: a node that shows a texture, a rectangle of it, or a sprite frame.
//
// Sizes: the content size is the frame's untrimmed size in pixels divided by the director's
// content scale factor when the sprite takes the texture or frame (docs/engine-overview.md). A
// trimmed frame draws its pixels at their place inside that size, so it lands on the same pixels
// as the untrimmed image would (docs/atlas-format.md). Rotated frames are turned back upright.
// Flipping mirrors the whole untrimmed image (a trimmed part moves to the mirrored place).
//
// Colour: the tint (setColor) and opacity multiply the premultiplied texels; the default blend is
// BlendFunc::ALPHA_PREMULTIPLIED. Filtering belongs to the texture (getTexture()->set...Parameters).
// A render texture's sprite is flipped vertically, because render-texture rows run bottom-up.
// `create...` returns an autoreleased sprite, or null and a "Sprite: " log line.
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create();                                    // no texture: draws nothing
    static Sprite* create(const std::string& imageFile);        // through the texture cache
    static Sprite* create(const std::string& imageFile, const Rect& rectInPoints);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);   // from the SpriteFrameCache

    bool init() override;
    bool initWithFile(const std::string& imageFile);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // The whole texture becomes the rectangle; null shows nothing.
    void setTexture(Texture2D* texture);
    void setTexture(const std::string& imageFile);
    Texture2D* getTexture() const { return _texture.get(); }
    // A rectangle of the texture in points (top-left origin, as in the image), untrimmed.
    void setTextureRect(const Rect& rectInPoints);
    void setTextureRect(const Rect& rectInPoints, bool rotated, const Size& untrimmedSizeInPoints);
    Rect getTextureRect() const;   // points
    bool isTextureRectRotated() const { return _rotated; }

    void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    // The frame the sprite shows now (made on demand for a texture or rectangle).
    SpriteFrame* getSpriteFrame();

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; requestRedraw(); }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, uint32_t flags) override;

    // The quad as drawn, in the sprite's own space (points): corners bottom-left, bottom-right,
    // top-left, top-right, with their texture coordinates. ProgressTimer draws parts of it.
    struct LocalQuad {
        Vec2 position[4];
        Vec2 texCoord[4];
    };
    const LocalQuad& getLocalQuad() const;

protected:
    Sprite();
    ~Sprite() override;
    void setFrameInPixels(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                          const Size& originalSizeInPixels);

    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _spriteFrame;   // the frame last set or made on demand; reset by other setters
    Rect _rectInPixels;                 // in the texture, top-left origin, shown (unrotated) size
    bool _rotated = false;
    Vec2 _offsetInPixels;               // trimmed centre minus untrimmed centre, y up
    Size _originalSizeInPixels;
    float _contentScaleFactor = 1;      // the director's when the texture or frame was set
    bool _flippedX = false, _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;

private:
    mutable LocalQuad _quad;
    mutable bool _quadDirty = true;
};

}  // namespace engine
