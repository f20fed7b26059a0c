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
// At most `kPreloadWorkers` decoded images wait for their upload at a time. Main thread only
// (the workers touch neither the GL nor the cache).
#include <string>
#include <vector>

inline constexpr unsigned kPreloadWorkers = 8;   // fewer on a machine with fewer cores

// Returns how many textures were uploaded.
int preloadTextures(const std::vector<std::string>& files);

// The texture files of a skeleton atlas (its pages), as the skeleton loader will ask for them;
// empty (logged) when the atlas cannot be read.
std::vector<std::string> skeletonAtlasPages(const std::string& atlasFile);
