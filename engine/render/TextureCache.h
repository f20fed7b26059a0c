#pragma once
// Textures loaded from image files, shared by key: the image's full path (names go through
// FileUtils' search paths, so "a.png" and its full path are the same texture).
//
// The cache holds one reference to each texture; sprites hold their own. `removeUnusedTextures`
// drops the textures that only the cache still holds. Main thread only, like every GL object.
// A file that cannot be loaded gives null and a "TextureCache: " log line (after Image's own).
#include <string>
#include <unordered_map>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;
struct PixelBudget;

class TextureCache {
public:
    // The process-wide cache (the director's). Clear it before the GL context goes away.
    static TextureCache& getInstance();

    // The cached texture for `path`, loading it on first use. The pointer stays valid while the
    // cache keeps the texture; keep a RefPtr to hold it longer. A new file is decoded within the
    // default pixel budget, its sides capped at the GL's largest texture, or within `budget`.
    Texture2D* addImage(const std::string& path);
    Texture2D* addImage(const std::string& path, const PixelBudget& budget, TextureForm form = TextureForm::Rgba);
    // A new file loaded in `form` (Texture2D.h): a single-channel texture when the loader knows
    // the file is a white mask or black coverage. The decoded image is checked: one that does not
    // fit logs "TextureCache: <path> is not a <form> ..." and becomes the ordinary RGBA texture.
    // A texture cached already is returned in the form it has.
    Texture2D* addImage(const std::string& path, TextureForm form);
    // Uploads `image` under `key`, replacing any texture cached under that key.
    Texture2D* addImage(const Image& image, const std::string& key);
    // The budget addImage(path) decodes a new file within: the default one, its sides capped at
    // the GL's largest texture (for loaders that decode elsewhere and hand the image over).
    static PixelBudget defaultBudget();

    Texture2D* getTextureForKey(const std::string& key) const;   // null when not cached
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeUnusedTextures();
    void removeAllTextures();

    size_t getTextureCount() const { return _textures.size(); }

private:
    // The key of a name: itself when cached under it, else its full path when the file exists.
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
};

}  // namespace engine
