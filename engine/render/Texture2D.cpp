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

}  // namespace

int Texture2D::getMaxSize() { return maxTextureSize(); }

Texture2D::~Texture2D() {
    if (_texture) s_releasedBytes += size_t(_pixelsWide) * size_t(_pixelsHigh) * 4;
}

size_t Texture2D::takeReleasedBytes() { return std::exchange(s_releasedBytes, 0); }

RefPtr<Texture2D> Texture2D::createEmpty(int pixelsWide, int pixelsHigh) {
    return allocate(pixelsWide, pixelsHigh, nullptr);
}

RefPtr<Texture2D> Texture2D::createCopyOf(const Texture2D& source, int x, int y, int w, int h) {
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > source._pixelsWide || y + h > source._pixelsHigh) {
        logAt(LogLevel::Error, "Texture2D: cannot copy %dx%d at %d,%d of a %dx%d texture", w, h, x, y,
              source._pixelsWide, source._pixelsHigh);
        return nullptr;
    }
    RefPtr<Texture2D> copy = createEmpty(w, h);
    GLFramebuffer framebuffer = GLFramebuffer::generate();
    if (!copy || !framebuffer) return nullptr;
    // The source as a framebuffer to read from: its row y is the framebuffer's row y, so the copy
    // keeps the rows in the same order.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source.getName(), 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        while (glGetError() != GL_NO_ERROR) {}
        glBindTexture(GL_TEXTURE_2D, copy->getName());
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, w, h);
        ok = glGetError() == GL_NO_ERROR;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!ok) {
        logAt(LogLevel::Error, "Texture2D: the GL cannot copy from a %dx%d texture", source._pixelsWide, source._pixelsHigh);
        return nullptr;
    }
    copy->_filter = source._filter;
    return copy;
}

RefPtr<Texture2D> Texture2D::createWithImage(const Image& image) {
    if (image.isEmpty()) {
        logAt(LogLevel::Error, "Texture2D: empty image");
        return nullptr;
    }
    if (image.hasPremultipliedAlpha()) return allocate(image.getWidth(), image.getHeight(), image.getData());
    Image copy = image;
    copy.premultiplyAlpha();
    return allocate(copy.getWidth(), copy.getHeight(), copy.getData());
}

RefPtr<Texture2D> Texture2D::createWithPngRows(PngRows& rows) {
    constexpr int kBandRows = 64;   // 512 KB of a 2048-wide atlas
    RefPtr<Texture2D> texture = createEmpty(rows.width(), rows.height());
    if (!texture) return nullptr;
    std::vector<uint8_t> band(size_t(rows.width()) * 4 * kBandRows);
    for (int row = 0; row < rows.height(); row += kBandRows) {
        const int count = std::min(kBandRows, rows.height() - row);
        if (!rows.readRows(band.data(), count)) return nullptr;
        uint8_t* p = band.data();
        for (const uint8_t* end = p + size_t(rows.width()) * 4 * count; p != end; p += 4) {
            const Color4B c = premultiplied({p[0], p[1], p[2], p[3]});
            p[0] = c.r; p[1] = c.g; p[2] = c.b;
        }
        if (!texture->updateRows(row, count, band.data())) return nullptr;
    }
    return texture;
}

RefPtr<Texture2D> Texture2D::allocate(int pixelsWide, int pixelsHigh, const uint8_t* pixels) {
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!texture->upload(pixelsWide, pixelsHigh, pixels)) return nullptr;
    texture->_pixelsWide = pixelsWide;
    texture->_pixelsHigh = pixelsHigh;
    return texture;
}

bool Texture2D::upload(int pixelsWide, int pixelsHigh, const uint8_t* pixels) {
    while (glGetError() != GL_NO_ERROR) {}
    glBindTexture(GL_TEXTURE_2D, getName());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);   // RGBA8 rows are always 4-byte aligned
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logAt(LogLevel::Error, "Texture2D: upload of %dx%d failed (GL error 0x%x)", pixelsWide, pixelsHigh, error);
        return false;
    }
    Director::requestRedraw();   // sprites showing this texture change
    return true;
}

bool Texture2D::updateWithImage(const Image& image) {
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

bool Texture2D::replace(const uint8_t* pixels) { return updateRows(0, _pixelsHigh, pixels); }

bool Texture2D::updateRows(int firstRow, int rowCount, const uint8_t* pixels) {
    if (firstRow < 0 || rowCount <= 0 || firstRow + rowCount > _pixelsHigh || pixels == nullptr) {
        logAt(LogLevel::Error, "Texture2D: cannot update rows %d..%d of a %dx%d texture", firstRow,
              firstRow + rowCount, _pixelsWide, _pixelsHigh);
        return false;
    }
    // Into the storage the texture has: re-specifying it would make the driver hold a second copy
    // of the pixels until the old one is released.
    while (glGetError() != GL_NO_ERROR) {}
    glBindTexture(GL_TEXTURE_2D, getName());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, _pixelsWide, rowCount, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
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
    if (filter != _glFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilterOf(filter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilterOf(filter));
        _glFilter = filter;
    }
}

}  // namespace engine
