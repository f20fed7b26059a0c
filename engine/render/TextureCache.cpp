#include "engine/render/TextureCache.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

std::string TextureCache::keyFor(const std::string& name) const {
    if (_textures.count(name) || !FileUtils::getInstance()->isFileExist(name)) return name;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    return full.empty() ? name : full;
}

PixelBudget TextureCache::defaultBudget() {
    PixelBudget budget;
    budget.maxSide = std::min(budget.maxSide, Texture2D::getMaxSize());
    return budget;
}

Texture2D* TextureCache::addImage(const std::string& path) { return addImage(path, defaultBudget()); }

Texture2D* TextureCache::addImage(const std::string& path, TextureForm form) {
    return addImage(path, defaultBudget(), form);
}

Texture2D* TextureCache::addImage(const std::string& path, const PixelBudget& budget, TextureForm form) {
    if (path.empty()) {
        logAt(LogLevel::Warning, "TextureCache: empty file name");
        return nullptr;
    }
    const std::string key = keyFor(path);
    if (auto it = _textures.find(key); it != _textures.end()) return it->second.get();
    Image image;
    if (!image.initWithImageFile(key, budget)) {
        logAt(LogLevel::Warning, "TextureCache: cannot load %s", path.c_str());
        return nullptr;
    }
    // In place: Texture2D would otherwise premultiply a copy, a second full image (16 MB for an
    // atlas) alive during the upload.
    image.premultiplyAlpha();
    if (form != TextureForm::Rgba) {
        if (const long bad = Texture2D::firstPixelNotIn(image, form); bad >= 0) {
            const Color4B c = image.getPixel(static_cast<int>(bad % image.getWidth()), static_cast<int>(bad / image.getWidth()));
            logAt(LogLevel::Warning, "TextureCache: %s is not a %s (pixel %ld,%ld is %d,%d,%d,%d premultiplied); loaded as RGBA",
                  path.c_str(), textureFormName(form), bad % image.getWidth(), bad / image.getWidth(), c.r, c.g, c.b, c.a);
            form = TextureForm::Rgba;
        }
    }
    RefPtr<Texture2D> texture = Texture2D::createWithImage(image, form);
    if (!texture) {
        logAt(LogLevel::Warning, "TextureCache: cannot make a texture of %s", path.c_str());
        return nullptr;
    }
    Texture2D* result = texture.get();
    _textures.emplace(key, std::move(texture));
    return result;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    RefPtr<Texture2D> texture = Texture2D::createWithImage(image);
    if (!texture) {
        logAt(LogLevel::Warning, "TextureCache: cannot make a texture for key %s", key.c_str());
        return nullptr;
    }
    Texture2D* result = texture.get();
    _textures[key] = std::move(texture);
    return result;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(keyFor(key));
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) { _textures.erase(keyFor(key)); }

void TextureCache::removeTexture(Texture2D* texture) {
    if (texture == nullptr) return;
    std::erase_if(_textures, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(_textures, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() { _textures.clear(); }

}  // namespace engine
