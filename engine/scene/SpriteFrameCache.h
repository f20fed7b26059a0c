#pragma once
// Sprite frames by name, loaded from atlas property lists (docs/atlas-format.md).
//
// The cache holds a reference to every frame (and through it the texture). A name added again
// replaces the older frame. `removeSpriteFramesFromFile` drops the frames that a file added (and
// that no later file replaced); `removeUnusedSpriteFrames` drops the frames that only the cache
// still holds. Main thread only. Clear it before the GL context goes away.
// Bad input (missing or malformed file, a frame outside its texture) logs "SpriteFrameCache: ..."
// and skips what is wrong; the good frames of a file are still added.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/RefPtr.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Loads the plist and its texture (metadata.textureFileName, relative to the plist's folder).
    // A file already loaded is not read again. False when nothing could be added.
    bool addSpriteFramesWithFile(const std::string& plistPath);
    // The same with the texture given instead of the one the plist names.
    bool addSpriteFramesWithFile(const std::string& plistPath, Texture2D* texture);
    // The same with the plist's texture, when it is not cached yet, loaded in `form`
    // (TextureCache::addImage with a form: checked, RGBA when the image does not fit).
    bool addSpriteFramesWithFile(const std::string& plistPath, TextureForm form);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    SpriteFrame* getSpriteFrameByName(const std::string& name) const;   // null when unknown (no log)
    bool isSpriteFramesWithFileLoaded(const std::string& plistPath) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plistPath);
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();   // everything

    size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string file;   // the plist that added it; empty for addSpriteFrame
    };
    bool load(const std::string& plistPath, Texture2D* texture, TextureForm form = TextureForm::Rgba);
    // The full path of a plist name (FileUtils' search paths), or the name when there is no such file.
    static std::string fullPath(const std::string& path);

    std::unordered_map<std::string, Entry> _frames;
    std::unordered_set<std::string> _loadedFiles;
};

}  // namespace engine
