/*
 * Makes GL textures from images, PNG rows, other textures or nothing, and rewrites their pixels in
 * place. Every creation path ends in allocate, which checks the size, makes the GL name and has
 * upload give it storage. Later writes go through writeRows, or through copyFrom between textures.
 * Straight alpha is premultiplied before it reaches the GL, and a single-channel form is filled
 * from pixels only when each of them passes fitsForm. A static counter gathers the bytes of
 * destroyed textures until takeReleasedBytes empties it.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/PngRows.h"

namespace engine {

namespace {

GLint maxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : 2048;   // the GLES 2 minimum, should the query fail
}

GLint glFilterOf(TextureFilter f) { return f == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR; }

size_t s_releasedBytes = 0;   // main thread only, as every GL call

// Whether a single-channel form holds the premultiplied pixel exactly.
bool fitsForm(const Color4B& c, TextureForm form) {
    // Expects a premultiplied colour and a single-channel form; callers deal with Rgba first, as
    // it would fall into the black test. (128, 128, 128, 128) fits WhiteMask, (0, 0, 0, 255) fits
    // BlackCoverage, and a fully transparent (0, 0, 0, 0) fits both.
    return form == TextureForm::WhiteMask ? (c.r == c.a && c.g == c.a && c.b == c.a) : (c.r == 0 && c.g == 0 && c.b == 0);
}

}  // namespace

const char* textureFormName(TextureForm form) {
    switch (form) {
        case TextureForm::Rgba: return "RGBA";
        case TextureForm::WhiteMask: return "white mask";
        case TextureForm::BlackCoverage: return "black coverage";
    }
    return "?";
}

int Texture2D::getMaxSize() { return maxTextureSize(); }

Texture2D::~Texture2D() {
    // A texture that never got storage adds nothing: it has no name, or its sizes are still 0. A
    // 100x50 texture adds 20000 bytes as Rgba and 5000 in a single-channel form.
    if (_texture) s_releasedBytes += size_t(_pixelsWide) * size_t(_pixelsHigh) * (_form == TextureForm::Rgba ? 4 : 1);
}

// Reads and resets in one step, so each released byte is reported once.
size_t Texture2D::takeReleasedBytes() { return std::exchange(s_releasedBytes, 0); }

RefPtr<Texture2D> Texture2D::createEmpty(int pixelsWide, int pixelsHigh) {
    return allocate(pixelsWide, pixelsHigh, nullptr);
}

RefPtr<Texture2D> Texture2D::createCopyOf(const Texture2D& source, int x, int y, int w, int h) {
    if (source._form != TextureForm::Rgba) {
        // GL_ALPHA is not colour-renderable in GLES 2: the source cannot be read as a framebuffer.
        logAt(LogLevel::Error, "Texture2D: cannot copy from a %s texture (%dx%d); only RGBA ones", textureFormName(source._form),
              source._pixelsWide, source._pixelsHigh);
        return nullptr;
    }
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > source._pixelsWide || y + h > source._pixelsHigh) {
        logAt(LogLevel::Error, "Texture2D: cannot copy %dx%d at %d,%d of a %dx%d texture", w, h, x, y,
              source._pixelsWide, source._pixelsHigh);
        return nullptr;
    }
    RefPtr<Texture2D> copy = createEmpty(w, h);
    // The new storage is undefined until the copy fills it, so a failed copy drops the texture
    // instead of returning it.
    if (!copy || !copy->copyFrom(source, x, y, w, h, 0, 0)) return nullptr;
    return copy;
}

bool Texture2D::copyFrom(const Texture2D& source, int x, int y, int w, int h, int toX, int toY) {
    // The copy is never scaled, so one width and height serve both rectangles. They may touch an
    // edge but not cross it: 32 pixels at x = 96 fit a 128-wide texture, at x = 97 they do not.
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > source._pixelsWide || y + h > source._pixelsHigh || toX < 0 ||
        toY < 0 || toX + w > _pixelsWide || toY + h > _pixelsHigh) {
        logAt(LogLevel::Error, "Texture2D: cannot copy %dx%d at %d,%d of a %dx%d texture to %d,%d of a %dx%d one", w, h, x,
              y, source._pixelsWide, source._pixelsHigh, toX, toY, _pixelsWide, _pixelsHigh);
        return false;
    }
    GLFramebuffer framebuffer = GLFramebuffer::generate();
    if (!framebuffer) return false;
    // The source as a framebuffer to read from: its row y is the framebuffer's row y, so the copy
    // keeps the rows in the same order.
    GLint previous = 0;
    // A render target may be bound at this point, so its framebuffer is remembered and bound again
    // below, whether or not the copy worked.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source.getName(), 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        // Clears errors left by earlier calls; otherwise the check after the copy could blame it
        // for one of them.
        while (glGetError() != GL_NO_ERROR) {}
        glBindTexture(GL_TEXTURE_2D, getName());
        // Reads from the bound framebuffer and writes into the bound texture, so both bindings
        // must be in place before this call.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, toX, toY, x, y, w, h);
        ok = glGetError() == GL_NO_ERROR;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!ok) {
        logAt(LogLevel::Error, "Texture2D: the GL cannot copy from a %dx%d texture", source._pixelsWide, source._pixelsHigh);
        return false;
    }
    // The copy is to be sampled like its source. Only the requested filter changes here; the GL
    // object follows at the next bindWithFilter.
    _filter = source._filter;
    return true;
}

RefPtr<Texture2D> Texture2D::createWithImage(const Image& image) {
    if (image.isEmpty()) {
        logAt(LogLevel::Error, "Texture2D: empty image");
        return nullptr;
    }
    if (image.hasPremultipliedAlpha()) return allocate(image.getWidth(), image.getHeight(), image.getData());
    // The caller's image is const, so straight alpha is premultiplied on a copy. A premultiplied
    // image takes the branch above and avoids that second buffer.
    Image copy = image;
    copy.premultiplyAlpha();
    return allocate(copy.getWidth(), copy.getHeight(), copy.getData());
}

RefPtr<Texture2D> Texture2D::createWithPngRows(PngRows& rows, TextureForm form, Misfit* misfit) {
    constexpr int kBandRows = 64;   // 512 KB of a 2048-wide atlas
    // The storage is made first, without pixels, and filled band by band. Any failure below
    // returns null and lets go of the partly filled texture.
    RefPtr<Texture2D> texture = allocate(rows.width(), rows.height(), nullptr, form);
    if (!texture) return nullptr;
    std::vector<uint8_t> band(size_t(rows.width()) * 4 * kBandRows);
    for (int row = 0; row < rows.height(); row += kBandRows) {
        // The last band may be shorter: 150 rows are read as 64, 64 and 22.
        const int count = std::min(kBandRows, rows.height() - row);
        if (!rows.readRows(band.data(), count)) return nullptr;
        // In place: an alpha byte i is written after pixel i, at or before its first byte, was read.
        uint8_t* alpha = band.data();
        const uint8_t* p = band.data();
        const size_t pixels = size_t(rows.width()) * size_t(count);
        for (size_t i = 0; i < pixels; ++i, p += 4) {
            const Color4B c = premultiplied({p[0], p[1], p[2], p[3]});
            if (form == TextureForm::Rgba) {
                // The fourth byte already holds the alpha, which premultiplying leaves alone.
                band[i * 4] = c.r, band[i * 4 + 1] = c.g, band[i * 4 + 2] = c.b;
            } else if (!fitsForm(c, form)) {
                // The index counts from the start of the image, not of the band: in a 100-wide
                // image, pixel 250 of the band at row 64 is 6400 + 250 = 6650, which is x = 50, y
                // = 66.
                if (misfit) *misfit = {long(row) * rows.width() + long(i), c};
                return nullptr;
            } else {
                alpha[i] = c.a;
            }
        }
        // The band is now packed in the texture's form, with width × 4 bytes a row for Rgba and
        // width bytes otherwise. writeRows takes either, whereas updateRows accepts RGBA only.
        if (!texture->writeRows(row, count, band.data())) return nullptr;
    }
    return texture;
}

RefPtr<Texture2D> Texture2D::createWithImage(const Image& image, TextureForm form, Misfit* misfit) {
    if (form == TextureForm::Rgba) return createWithImage(image);
    if (image.isEmpty()) {
        logAt(LogLevel::Error, "Texture2D: empty image");
        return nullptr;
    }
    // The whole image is tested before anything is allocated, so a misfit costs no GL work.
    if (const long bad = firstPixelNotIn(image, form); bad >= 0) {
        if (misfit) {
            const int w = image.getWidth();
            // Turns the index back into a column (remainder) and a row (quotient).
            const Color4B c = image.getPixel(int(bad % w), int(bad / w));
            *misfit = {bad, image.hasPremultipliedAlpha() ? c : premultiplied(c)};
            return nullptr;
        }
        logAt(LogLevel::Error, "Texture2D: the %dx%d image is not a %s (pixel %ld,%ld); no texture made", image.getWidth(),
              image.getHeight(), textureFormName(form), bad % image.getWidth(), bad / image.getWidth());
        return nullptr;
    }
    // The alpha channel is the whole texture: both forms' colours follow from it.
    const size_t count = static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight());
    std::vector<uint8_t> alpha(count);
    const uint8_t* rgba = image.getData();
    // Alpha is the same in straight and premultiplied images, so it can be taken from either
    // without converting.
    for (size_t i = 0; i < count; ++i) alpha[i] = rgba[i * 4 + 3];
    return allocate(image.getWidth(), image.getHeight(), alpha.data(), form);
}

// Scans in row order and stops at the first misfit. An image without pixels also gives -1, so
// createWithImage tests for emptiness before calling this.
long Texture2D::firstPixelNotIn(const Image& image, TextureForm form) {
    if (form == TextureForm::Rgba) return -1;
    const size_t count = static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight());
    const uint8_t* p = image.getData();
    const bool straight = !image.hasPremultipliedAlpha();
    for (size_t i = 0; i < count; ++i, p += 4) {
        // What the RGBA texture would hold: the premultiplied value.
        const Color4B c = straight ? premultiplied({p[0], p[1], p[2], p[3]}) : Color4B{p[0], p[1], p[2], p[3]};
        if (!fitsForm(c, form)) return static_cast<long>(i);
    }
    return -1;
}

RefPtr<Texture2D> Texture2D::allocate(int pixelsWide, int pixelsHigh, const uint8_t* pixels, TextureForm form) {
    // Checking against the limit here gives a clear log line instead of a GL error from the
    // upload.
    const GLint limit = maxTextureSize();
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > limit || pixelsHigh > limit) {
        logAt(LogLevel::Error, "Texture2D: cannot make a %dx%d texture (GL limit %d)", pixelsWide, pixelsHigh,
              limit);
        return nullptr;
    }
    RefPtr<Texture2D> texture = RefPtr<Texture2D>::adopt(new Texture2D());
    texture->_texture = GLTexture::generate();
    if (!texture->_texture) {
        logAt(LogLevel::Error, "Texture2D: no texture name (no GL context?)");
        return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, texture->getName());
    // The GL's default minifying filter needs mipmaps, and without them the texture would be
    // incomplete and sample as black. Linear also matches the initial _glFilter, which
    // bindWithFilter relies on to skip redundant calls.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // GLES 2 allows sizes that are not powers of two only with clamping, as its default wrap mode
    // is repeat.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The form is passed along because _form is not set yet. Form and sizes are recorded only once
    // the storage exists, so the destructor never counts bytes that were not allocated.
    if (!texture->upload(pixelsWide, pixelsHigh, pixels, form)) return nullptr;
    texture->_form = form;
    texture->_pixelsWide = pixelsWide;
    texture->_pixelsHigh = pixelsHigh;
    return texture;
}

bool Texture2D::upload(int pixelsWide, int pixelsHigh, const uint8_t* pixels, TextureForm form) {
    while (glGetError() != GL_NO_ERROR) {}
    glBindTexture(GL_TEXTURE_2D, getName());
    const GLenum format = form == TextureForm::Rgba ? GL_RGBA : GL_ALPHA;
    // RGBA8 rows are always 4-byte aligned; alpha rows are as long as the image is wide.
    glPixelStorei(GL_UNPACK_ALIGNMENT, form == TextureForm::Rgba ? 4 : 1);
    // GLES 2 requires the internal format to equal the pixel format. With null pixels the storage
    // is made but its contents are undefined.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), pixelsWide, pixelsHigh, 0, format, GL_UNSIGNED_BYTE, pixels);
    // Unpack alignment is context-wide state, so it goes back to the GL default for whoever
    // uploads next.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logAt(LogLevel::Error, "Texture2D: upload of %dx%d failed (GL error 0x%x)", pixelsWide, pixelsHigh, error);
        return false;
    }
    Director::requestRedraw();   // sprites showing this texture change
    return true;
}

bool Texture2D::updateWithImage(const Image& image) {
    if (_form != TextureForm::Rgba) {
        logAt(LogLevel::Error, "Texture2D: cannot update a %s texture (%dx%d) with an RGBA image", textureFormName(_form),
              _pixelsWide, _pixelsHigh);
        return false;
    }
    // The storage is never resized here, so an image of another size is refused rather than
    // cropped or stretched.
    if (image.getWidth() != _pixelsWide || image.getHeight() != _pixelsHigh) {
        logAt(LogLevel::Error, "Texture2D: update with %dx%d for a %dx%d texture", image.getWidth(),
              image.getHeight(), _pixelsWide, _pixelsHigh);
        return false;
    }
    if (image.hasPremultipliedAlpha()) return replace(image.getData());
    Image copy = image;
    copy.premultiplyAlpha();
    return replace(copy.getData());
}

// Going through updateRows brings its checks along: a single-channel texture or null pixels are
// refused.
bool Texture2D::replace(const uint8_t* pixels) { return updateRows(0, _pixelsHigh, pixels); }

bool Texture2D::updateRows(int firstRow, int rowCount, const uint8_t* pixels) {
    if (_form != TextureForm::Rgba) {
        logAt(LogLevel::Error, "Texture2D: cannot update rows of a %s texture (%dx%d) with RGBA pixels",
              textureFormName(_form), _pixelsWide, _pixelsHigh);
        return false;
    }
    // The end is exclusive: in a texture 100 rows high, firstRow 90 with rowCount 10 passes and
    // rowCount 11 does not.
    if (firstRow < 0 || rowCount <= 0 || firstRow + rowCount > _pixelsHigh || pixels == nullptr) {
        logAt(LogLevel::Error, "Texture2D: cannot update rows %d..%d of a %dx%d texture", firstRow,
              firstRow + rowCount, _pixelsWide, _pixelsHigh);
        return false;
    }
    return writeRows(firstRow, rowCount, pixels);
}

bool Texture2D::writeRows(int firstRow, int rowCount, const uint8_t* pixels) {
    // Into the storage the texture has: re-specifying it would make the driver hold a second copy
    // of the pixels until the old one is released.
    while (glGetError() != GL_NO_ERROR) {}
    glBindTexture(GL_TEXTURE_2D, getName());
    const bool rgba = _form == TextureForm::Rgba;
    // Alpha rows are packed without padding. With alignment 4, a 5-wide mask would be read at 8
    // bytes a row, which skews the picture and runs past the end of the buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, rgba ? 4 : 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, _pixelsWide, rowCount, rgba ? GL_RGBA : GL_ALPHA, GL_UNSIGNED_BYTE,
                    pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logAt(LogLevel::Error, "Texture2D: update of %dx%d failed (GL error 0x%x)", _pixelsWide, rowCount, error);
        return false;
    }
    Director::requestRedraw();   // sprites showing this texture change
    return true;
}

void Texture2D::bindWithFilter(TextureFilter filter) {
    glBindTexture(GL_TEXTURE_2D, getName());
    // The filter is stored in the GL texture object and survives rebinding, so it is set only when
    // it differs from what _glFilter recorded. Code that changed it on the GL name directly would
    // leave that record stale.
    if (filter != _glFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilterOf(filter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilterOf(filter));
        _glFilter = filter;
    }
}

}  // namespace engine
