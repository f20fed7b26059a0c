#pragma once
// The names of a picture's files: the saved drawing and icon in the writable directory (0-based
// pack and level), the picture's atlas (1-based), and the picture chooser's preview atlases; and
// loading or dropping the current picture's atlas. No argument is checked: a pack or level without
// resources gives names of files that do not exist, and the callers deal with that.
#include <string>

class ImageFileManager {
public:
    static ImageFileManager* getInstance();

    // Bare file names: the render texture's saving puts them in the writable directory.
    static std::string getMainImageNameForSave(int packId, int level);
    static std::string getIconImageNameForSave(int packId, int level);
    // The writable directory (ending with a separator) followed by the same names.
    static std::string getMainImageNameForRead(int packId, int level);
    static std::string getIconImageNameForRead(int packId, int level);

    // Resources of a picture (pack id and level 0-based; the names count from 1).
    static std::string getOutlineImageName(int packId, int level);
    static std::string getAtlasName(int packId, int level);
    static std::string getRegionFrameName(int packId, int level, int regionNumberFrom1);

    // Drops the texture cached under `path`, so the next load reads the rewritten file again.
    static void removeSpriteFromTextureCache(const std::string& path);
    // The current picture's atlas (LevelManager's current pack and level) into the frame cache and
    // its outline into the texture cache, both as single-channel textures; and the atlas out.
    static void loadTextureForCurrentGame();
    static void unloadTextureForCurrentGame();
    // "gallery_icons1.plist" .. "gallery_icons3.plist", in this order.
    static void loadGalleryIconsPreview();

private:
    ImageFileManager() = default;
};
