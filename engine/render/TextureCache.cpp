/*
 * Turns image names into GL textures and keeps them in one map, so that a key is loaded once. A
 * name becomes a key through keyFor, the bytes are read within a pixel budget, and a file that can
 * be read row by row goes up in bands, while other images are decoded whole first. Only a finished
 * texture enters the map, so a failed load is tried again on the next call.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PngRows.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

std::string TextureCache::keyFor(const std::string& name) const {
    // A name already in the map wins over the file search, so a texture stored under a made-up key
    // is found by that key even if a file has the same name.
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
    // A hit returns before budget and form are looked at, so they matter only when the key is not
    // cached.
    if (auto it = _textures.find(key); it != _textures.end()) return it->second.get();
    const std::vector<uint8_t> bytes = Image::readImageFile(key, budget);
    RefPtr<Texture2D> texture;
    // The index counts pixels row by row: with width 512, index 1030 is reported as pixel 6,2.
    auto loadedAsRgba = [&](long index, int width, const Color4B& c) {
        logAt(LogLevel::Warning, "TextureCache: %s is not a %s (pixel %ld,%ld is %d,%d,%d,%d premultiplied); loaded as RGBA",
              path.c_str(), textureFormName(form), index % width, index / width, c.r, c.g, c.b, c.a);
    };
    if (!bytes.empty()) {
        PngRows rows(bytes.data(), bytes.size());
        if (rows.form() == PngRows::Form::Rows && budget.allows(rows.width(), rows.height()) &&
            Image::canHold(bytes.size(), rows.width(), rows.height())) {
            // Band by band into the texture: the driver's copy is the only whole one.
            Texture2D::Misfit misfit;
            texture = Texture2D::createWithPngRows(rows, form, &misfit);
            // An index of 0 or more names a pixel that did not suit the form; other failures get
            // no second try.
            if (!texture && misfit.index >= 0) {
                loadedAsRgba(misfit.index, rows.width(), misfit.pixel);
                // A new reader starts at the first row again, since the first attempt has already
                // read from the other.
                PngRows again(bytes.data(), bytes.size());
                texture = Texture2D::createWithPngRows(again);
            }
        } else if (rows.form() != PngRows::Form::Broken) {
            // Rows that the budget or canHold refused also come here, and Image is given the same
            // budget.
            Image image;
            if (image.initWithImageData(bytes.data(), bytes.size(), budget)) {
                // In place: Texture2D would otherwise premultiply a copy, a second full image
                // alive during the upload.
                image.premultiplyAlpha();
                Texture2D::Misfit misfit;
                texture = Texture2D::createWithImage(image, form, &misfit);
                if (!texture && misfit.index >= 0) {
                    loadedAsRgba(misfit.index, image.getWidth(), misfit.pixel);
                    texture = Texture2D::createWithImage(image);
                }
            }
        }
    }
    if (!texture) {
        logAt(LogLevel::Warning, "TextureCache: cannot load %s", path.c_str());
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
    // Assignment, unlike the emplace above, drops the cache's reference to an older texture under
    // this key.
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
    // A count of 1 is the map's own reference.
    std::erase_if(_textures, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() { _textures.clear(); }

}  // namespace engine
