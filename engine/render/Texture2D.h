#pragma once
// A GL texture: RGBA8, premultiplied alpha, clamped to the edge, no mipmaps (any size works on
// GLES 2 and WebGL that way).
//
// Single-channel textures: an image that is only white, or only black, with its coverage varying
// (a picture's region masks, its outline) can be kept as its alpha alone (GL_ALPHA, one byte a
// pixel instead of four), in the form the loader names (TextureForm). The renderer draws it with
// exactly the pixels of the RGBA texture it replaces: a GL_ALPHA texel samples as (0, 0, 0, a),
// which is premultiplied black, and a white mask gets a program of its own that takes (a, a, a, a).
// Such a texture cannot be a framebuffer's colour (GLES 2): `createCopyOf` and `updateWithImage`
// refuse it with a log line, and render targets only ever make RGBA textures.
//
// Pixel row 0 of the source image (its top row) is at texture coordinate t = 0. A render target's
// texture is drawn bottom-up, so its row 0 is the bottom of what was drawn: a sprite showing it is
// flipped vertically.
//
// Filtering is chosen per texture. The renderer records the filter with each queued quad and
// applies it when it draws, so a texture drawn with nearest filtering, switched to linear and
// drawn again before a flush is sampled both ways as asked.
// Created by `create...` (null and a "Texture2D: " log line on failure); shared through RefPtr.
#include <cstddef>
#include <cstdint>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/render/GLObjects.h"

namespace engine {

class Image;
class PngRows;

enum class TextureFilter : uint8_t { Nearest, Linear };

// What a texture's texels hold. Rgba: RGBA8, premultiplied. WhiteMask and BlackCoverage: the alpha
// channel alone; the colour is white (premultiplied (a, a, a, a)) or black ((0, 0, 0, a)).
enum class TextureForm : uint8_t { Rgba, WhiteMask, BlackCoverage };
const char* textureFormName(TextureForm form);   // "RGBA", "white mask", "black coverage"

class Texture2D : public Ref {
public:
    // Uploads the image, premultiplying it on the way when it holds straight alpha.
    static RefPtr<Texture2D> createWithImage(const Image& image);
    // The first pixel (index y · width + x) that a single-channel form cannot hold, premultiplied.
    struct Misfit {
        long index = -1;
        Color4B pixel{};
    };
    // Reads the rest of `rows` (a PngRows of Form::Rows) into a new texture in `form` a band of
    // rows at a time, premultiplying each band: no whole decoded image besides the driver's copy.
    // Null (logged) when the data is corrupt or the GL refuses the size; null and `misfit` set
    // (not logged: the caller names the file and reads it again as RGBA) when a pixel does not
    // fit `form`.
    static RefPtr<Texture2D> createWithPngRows(PngRows& rows, TextureForm form = TextureForm::Rgba,
                                               Misfit* misfit = nullptr);
    // The same in `form`: a single-channel texture of the image's alpha when every pixel fits the
    // form, else null and a log line, or, with `misfit`, null and the pixel in it, unlogged (never
    // a texture with other pixels; TextureCache falls back to RGBA). Rgba is createWithImage.
    static RefPtr<Texture2D> createWithImage(const Image& image, TextureForm form, Misfit* misfit = nullptr);
    // The index (y · width + x) of the first pixel of `image` (straight or premultiplied alpha)
    // whose premultiplied value `form` cannot hold, or -1 when every pixel fits.
    static long firstPixelNotIn(const Image& image, TextureForm form);
    // An RGBA8 texture whose contents are undefined until drawn (render targets clear theirs).
    static RefPtr<Texture2D> createEmpty(int pixelsWide, int pixelsHigh);
    // A texture of its own holding a copy of `source`'s pixels x..x+w, y..y+h (texture pixels, row
    // 0 the image's top row), copied in the GL (no readback). Null (logged) for a rectangle outside
    // the source, a single-channel source, or when the GL cannot copy. Lets a few frames of a large
    // atlas outlive it.
    static RefPtr<Texture2D> createCopyOf(const Texture2D& source, int x, int y, int w, int h);
    // Copies `source`'s pixels x..x+w, y..y+h into this texture at toX, toY (texture pixels, as
    // createCopyOf), in the GL. False (logged) for a rectangle outside either texture or when the
    // GL cannot copy. Puts frames of an atlas side by side on a small texture of their own.
    bool copyFrom(const Texture2D& source, int x, int y, int w, int h, int toX, int toY);
    // The GL's largest texture side in pixels (GL_MAX_TEXTURE_SIZE; 2048, the GLES 2 minimum,
    // when the query fails). Needs a current context.
    static int getMaxSize();
    // Bytes of texture storage deleted since the last call (RGBA8: 4 per pixel), for the director,
    // which has a software GL let go of what it still holds of them (releaseDriverReferences).
    static size_t takeReleasedBytes();
    ~Texture2D() override;

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    bool hasPremultipliedAlpha() const { return true; }
    TextureForm getForm() const { return _form; }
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
    // False (logged) for a single-channel texture.
    bool updateWithImage(const Image& image);
    // Replaces rows firstRow .. firstRow + rowCount - 1 (row 0 is the image's top row) with
    // premultiplied RGBA8 pixels, in the texture's own storage. False (logged) outside the texture.
    bool updateRows(int firstRow, int rowCount, const uint8_t* premultipliedPixels);

private:
    Texture2D() = default;
    // `pixels`: premultiplied RGBA for Rgba, one alpha byte a pixel for the other forms.
    static RefPtr<Texture2D> allocate(int pixelsWide, int pixelsHigh, const uint8_t* pixels,
                                      TextureForm form = TextureForm::Rgba);
    bool upload(int pixelsWide, int pixelsHigh, const uint8_t* pixels, TextureForm form);
    bool replace(const uint8_t* premultipliedPixels);   // glTexSubImage2D of the whole texture
    // glTexSubImage2D of whole rows, in the texture's form (RGBA or one alpha byte a pixel).
    bool writeRows(int firstRow, int rowCount, const uint8_t* pixels);

    GLTexture _texture;
    int _pixelsWide = 0, _pixelsHigh = 0;
    TextureFilter _filter = TextureFilter::Linear;     // asked for by the owner
    TextureFilter _glFilter = TextureFilter::Linear;   // what the GL object has now
    TextureForm _form = TextureForm::Rgba;
};

}  // namespace engine
