#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"

namespace engine {

namespace {

GLint maxTextureSize() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? size : 2048;   // the GLES 2 minimum, should the query fail
}

GLint glFilterOf(TextureFilter f) { return f == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR; }

}  // namespace

int Texture2D::getMaxSize() { return maxTextureSize(); }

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
    if (!copy || !copy->copyFrom(source, x, y, w, h, 0, 0)) return nullptr;
    return copy;
}

bool Texture2D::copyFrom(const Texture2D& source, int x, int y, int w, int h, int toX, int toY) {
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
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source.getName(), 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        while (glGetError() != GL_NO_ERROR) {}
        glBindTexture(GL_TEXTURE_2D, getName());
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, toX, toY, x, y, w, h);
        ok = glGetError() == GL_NO_ERROR;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!ok) {
        logAt(LogLevel::Error, "Texture2D: the GL cannot copy from a %dx%d texture", source._pixelsWide, source._pixelsHigh);
        return false;
    }
    _filter = source._filter;
    return true;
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

bool Texture2D::replace(const uint8_t* pixels) {
    // Into the storage the texture has: re-specifying it would make the driver hold a second copy
    // of the pixels until the old one is released.
    while (glGetError() != GL_NO_ERROR) {}
    glBindTexture(GL_TEXTURE_2D, getName());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _pixelsWide, _pixelsHigh, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logAt(LogLevel::Error, "Texture2D: update of %dx%d failed (GL error 0x%x)", _pixelsWide, _pixelsHigh, error);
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
