#pragma once
// A sprite frame: a rectangle of a texture that a sprite shows, with what an atlas says about it
// (docs/atlas-format.md). All measures are texture pixels; sprites turn them into points with the
// content scale factor when they take the frame.
//
//   rect          where the frame's pixels are, origin at the texture's top-left; its size is the
//                 trimmed image as shown (unrotated).
//   rotated       the pixels are stored turned 90° clockwise, occupying rect.height × rect.width.
//   offset        centre of the trimmed rectangle minus centre of the untrimmed image, y up.
//   originalSize  the untrimmed image's size; a sprite of the frame has this content size.
// Frames hold their texture (RefPtr).
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
public:
    // The whole texture, untrimmed. Null (and a log line) for a null texture.
    static RefPtr<SpriteFrame> createWithTexture(Texture2D* texture);
    // A rectangle of the texture, untrimmed and unrotated.
    static RefPtr<SpriteFrame> createWithTexture(Texture2D* texture, const Rect& rectInPixels);
    static RefPtr<SpriteFrame> createWithTexture(Texture2D* texture, const Rect& rectInPixels, bool rotated,
                                                 const Vec2& offsetInPixels, const Size& originalSizeInPixels);

    Texture2D* getTexture() const { return _texture.get(); }
    const Rect& getRectInPixels() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffsetInPixels() const { return _offset; }
    const Size& getOriginalSizeInPixels() const { return _originalSize; }
    // Where the trimmed pixels sit inside the untrimmed image, origin at its bottom-left, y up.
    Rect getTrimmedRectInOriginal() const;

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace engine
