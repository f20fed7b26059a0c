#pragma once
// Loading many textures at once without waiting for each decode in turn: the files are decoded
// and premultiplied on a few worker threads, and each image is uploaded into the texture cache on
// the calling thread as soon as it is ready, under the key TextureCache::addImage(name) would give
// it (the file's full path), so the next addImage of that name finds it. The menus use it when
// they build their textures again on entering.
//
// preloadTextures returns once every file is in the cache. Names go through FileUtils' search
// paths; files the cache holds already and files that do not exist are skipped (addImage logs a
// missing file when it is asked for it); a file that cannot be decoded is logged and left out.
// At most `kPreloadWorkers` decode at a time, and a decode starts only while the images decoded
// and not yet uploaded (their sizes from the files' headers) stay within `decodedBytesAtOnce`, or
// when none are: each upload holds its decoded image beside the driver's copy, so a menu that
// decodes its big atlases one after the other does not hold them all twice at its peak. Main
// thread only (the workers touch neither the GL nor the cache).
#include <cstddef>
#include <string>
#include <vector>

inline constexpr unsigned kPreloadWorkers = 8;   // fewer on a machine with fewer cores
// Two of the picture chooser's preview atlases (1339 x 1229 and 1238 x 1275) and a few small files.
inline constexpr size_t kPreloadDecodedBytes = size_t{14} << 20;

struct PreloadResult {
    int uploaded = 0;               // textures put into the cache
    size_t mostDecodedBytes = 0;    // the most decoded image bytes held at once
};

PreloadResult preloadTextures(const std::vector<std::string>& files, size_t decodedBytesAtOnce = kPreloadDecodedBytes);

// The texture files of a skeleton atlas (its pages), as the skeleton loader will ask for them;
// empty (logged) when the atlas cannot be read.
std::vector<std::string> skeletonAtlasPages(const std::string& atlasFile);
