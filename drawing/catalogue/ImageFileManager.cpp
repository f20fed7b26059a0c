#include "drawing/catalogue/ImageFileManager.h"

#include <cstdio>

#include "drawing/catalogue/LevelManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

}  // namespace

ImageFileManager* ImageFileManager::getInstance() {
    static ImageFileManager* instance = new ImageFileManager();
    return instance;
}

std::string ImageFileManager::getMainImageNameForSave(int packId, int level) {
    return format("saved-drawing-image-pack%i-level%i.png", packId, level);
}

std::string ImageFileManager::getIconImageNameForSave(int packId, int level) {
    return format("saved-icon-image-pack%i-level%i.png", packId, level);
}

std::string ImageFileManager::getMainImageNameForRead(int packId, int level) {
    return engine::FileUtils::getInstance()->getWritablePath() + getMainImageNameForSave(packId, level);
}

std::string ImageFileManager::getIconImageNameForRead(int packId, int level) {
    return engine::FileUtils::getInstance()->getWritablePath() + getIconImageNameForSave(packId, level);
}

std::string ImageFileManager::getOutlineImageName(int packId, int level) {
    return format("pack%i/img-%i-%i-outline.png", packId + 1, packId + 1, level + 1);
}

std::string ImageFileManager::getAtlasName(int packId, int level) {
    return format("pack%i/image-%i-%i.plist", packId + 1, packId + 1, level + 1);
}

std::string ImageFileManager::getRegionFrameName(int packId, int level, int regionNumberFrom1) {
    return format("img-%i-%i-%i.png", packId + 1, level + 1, regionNumberFrom1);
}

void ImageFileManager::removeSpriteFromTextureCache(const std::string& path) {
    engine::TextureCache::getInstance().removeTextureForKey(path);
}

void ImageFileManager::loadTextureForCurrentGame() {
    const int pack = LevelManager::getCurrentPack(), level = LevelManager::getCurrentLevel();
    // The asset tool makes every region image opaque white or transparent and the outline black
    // with only its coverage varying: both are kept as their alpha alone, a quarter of the memory
    // (checked on loading; a file that does not fit is loaded as RGBA). The outline goes into the
    // texture cache here, so the page's sprites of it share this texture.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(getAtlasName(pack, level),
                                                                    engine::TextureForm::WhiteMask);
    engine::TextureCache::getInstance().addImage(getOutlineImageName(pack, level), engine::TextureForm::BlackCoverage);
}

void ImageFileManager::unloadTextureForCurrentGame() {
    engine::SpriteFrameCache::getInstance().removeSpriteFramesFromFile(
        getAtlasName(LevelManager::getCurrentPack(), LevelManager::getCurrentLevel()));
    engine::TextureCache::getInstance().removeUnusedTextures();
}

void ImageFileManager::loadGalleryIconsPreview() {
    auto& cache = engine::SpriteFrameCache::getInstance();
    cache.addSpriteFramesWithFile("gallery_icons1.plist");
    cache.addSpriteFramesWithFile("gallery_icons2.plist");
    cache.addSpriteFramesWithFile("gallery_icons3.plist");
}
