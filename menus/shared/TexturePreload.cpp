#include "menus/shared/TexturePreload.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/base/Log.h"
#include "engine/fx/SkeletonAtlas.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {

struct Decoded {
    size_t index = 0;
    engine::Image image;
    bool ok = false;
};

// The decoded images, handed from the workers to the uploading thread; a worker waits while
// kPreloadWorkers images wait for their upload.
class Handover {
public:
    void put(Decoded decoded) {
        std::unique_lock lock(_mutex);
        _roomFreed.wait(lock, [this] { return _ready.size() < kPreloadWorkers; });
        _ready.push_back(std::move(decoded));
        _readyAdded.notify_one();
    }
    Decoded take() {
        std::unique_lock lock(_mutex);
        _readyAdded.wait(lock, [this] { return !_ready.empty(); });
        Decoded decoded = std::move(_ready.front());
        _ready.pop_front();
        _roomFreed.notify_one();
        return decoded;
    }

private:
    std::mutex _mutex;
    std::condition_variable _readyAdded, _roomFreed;
    std::deque<Decoded> _ready;
};

}  // namespace

int preloadTextures(const std::vector<std::string>& files) {
    engine::FileUtils* fileUtils = engine::FileUtils::getInstance();
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    std::vector<std::string> keys;
    for (const std::string& name : files) {
        if (name.empty() || !fileUtils->isFileExist(name)) continue;
        const std::string key = fileUtils->fullPathForFilename(name);
        if (key.empty() || cache.getTextureForKey(key) || std::find(keys.begin(), keys.end(), key) != keys.end())
            continue;
        keys.push_back(key);
    }
    if (keys.empty()) return 0;

    const engine::PixelBudget budget = engine::TextureCache::defaultBudget();   // as addImage(name) decodes
    Handover handover;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    const size_t count = std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, kPreloadWorkers), keys.size());
    for (size_t w = 0; w < count; ++w) {
        workers.emplace_back([&] {
            for (size_t i = next++; i < keys.size(); i = next++) {
                Decoded decoded;
                decoded.index = i;
                decoded.ok = decoded.image.initWithImageFile(keys[i], budget);
                if (decoded.ok) decoded.image.premultiplyAlpha();
                handover.put(std::move(decoded));
            }
        });
    }
    int uploaded = 0;
    for (size_t done = 0; done < keys.size(); ++done) {
        const Decoded decoded = handover.take();
        if (!decoded.ok) {
            engine::logAt(engine::LogLevel::Warning, "TexturePreload: cannot decode %s", keys[decoded.index].c_str());
            continue;
        }
        if (cache.addImage(decoded.image, keys[decoded.index])) ++uploaded;
    }
    for (std::thread& worker : workers) worker.join();
    return uploaded;
}

std::vector<std::string> skeletonAtlasPages(const std::string& atlasFile) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(atlasFile);
    std::vector<std::string> pages;
    if (path.empty()) {
        engine::logAt(engine::LogLevel::Warning, "TexturePreload: no skeleton atlas %s", atlasFile.c_str());
        return pages;
    }
    const size_t slash = path.rfind('/');
    try {
        const engine::skel::Atlas atlas = engine::skel::Atlas::parse(
            files->getStringFromFile(path), slash == std::string::npos ? std::string() : path.substr(0, slash), atlasFile);
        for (const engine::skel::AtlasPage& page : atlas.pages())
            if (!page.file.empty()) pages.push_back(page.file);
    } catch (const std::runtime_error& error) {
        engine::logAt(engine::LogLevel::Warning, "TexturePreload: %s", error.what());
    }
    return pages;
}
