#pragma once
// A GL texture: RGBA8, premultiplied alpha, clamped to the edge, no mipmaps (any size works on
// GLES 2 and WebGL that way).
//
// Pixel row 0 of the source image (its top row) is at texture coordinate t = 0. A render target's
// texture is drawn bottom-up, so its row 0 is the bottom of what was drawn: a sprite showing it is
// flipped vertically.
//
// Filtering is chosen per texture. The renderer records the filter with each queued quad and
// applies it when it draws, so a texture drawn with nearest filtering, switched to linear and
// drawn again before a flush is sampled both ways as asked.
// Created by `create...` (null and a "Texture2D: " log line on failure); shared through RefPtr.
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLObjects.h"

namespace engine {

class Image;

enum class TextureFilter : uint8_t { Nearest, Linear };

class Texture2D : public Ref {
public:
    // Uploads the image, premultiplying it on the way when it holds straight alpha.
    static RefPtr<Texture2D> createWithImage(const Image& image);
    // An RGBA8 texture whose contents are undefined until drawn (render targets clear theirs).
    static RefPtr<Texture2D> createEmpty(int pixelsWide, int pixelsHigh);
    // A texture of its own holding a copy of `source`'s pixels x..x+w, y..y+h (texture pixels, row
    // 0 the image's top row), copied in the GL (no readback). Null (logged) for a rectangle outside
    // the source or when the GL cannot copy. Lets a few frames of a large atlas outlive it.
    static RefPtr<Texture2D> createCopyOf(const Texture2D& source, int x, int y, int w, int h);
    // Copies `source`'s pixels x..x+w, y..y+h into this texture at toX, toY (texture pixels, as
    // createCopyOf), in the GL. False (logged) for a rectangle outside either texture or when the
    // GL cannot copy. Puts frames of an atlas side by side on a small texture of their own.
    bool copyFrom(const Texture2D& source, int x, int y, int w, int h, int toX, int toY);
    // The GL's largest texture side in pixels (GL_MAX_TEXTURE_SIZE; 2048, the GLES 2 minimum,
    // when the query fails). Needs a current context.
    static int getMaxSize();

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    bool hasPremultipliedAlpha() const { return true; }
    GLuint getName() const { return _texture.get(); }

    void setAliasTexParameters() { _filter = TextureFilter::Nearest; }      // nearest neighbour
    void setAntiAliasTexParameters() { _filter = TextureFilter::Linear; }   // bilinear (the default)
    TextureFilter getFilter() const { return _filter; }

    // For the renderer: binds the texture to unit 0 and sets its GL filter to `filter` if needed.
    void bindWithFilter(TextureFilter filter);

    // Replaces the pixels in the texture's own storage (same size; straight images are
    // premultiplied on a copy, so pass a premultiplied one to avoid it). False when sizes differ.
    // A render target's texture takes the image's top row as its row 0, i.e. the bottom of what
    // the target shows: flip the image first to put a picture into a target upright.
    bool updateWithImage(const Image& image);

private:
    Texture2D() = default;
    static RefPtr<Texture2D> allocate(int pixelsWide, int pixelsHigh, const uint8_t* premultipliedPixels);
    bool upload(int pixelsWide, int pixelsHigh, const uint8_t* premultipliedPixels);
    bool replace(const uint8_t* premultipliedPixels);   // glTexSubImage2D of the whole texture

    GLTexture _texture;
    int _pixelsWide = 0, _pixelsHigh = 0;
    TextureFilter _filter = TextureFilter::Linear;     // asked for by the owner
    TextureFilter _glFilter = TextureFilter::Linear;   // what the GL object has now
};

}  // namespace engine
