#include "menus/shared/TexturePreload.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/base/Log.h"
#include "engine/fx/SkeletonAtlas.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PngRows.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace {

struct Decoded {
    size_t index = 0;
    size_t bytes = 0;   // as reserved from the header
    engine::Image image;
    bool ok = false;
};

// The RGBA bytes the PNG's header announces (0 when it has none that can be read): enough to keep
// the decodes in flight within their bound; the decoder still checks the file against the budget.
size_t decodedBytesOf(const std::vector<uint8_t>& file, const engine::PixelBudget& budget) {
    const engine::PngRows header(file.data(), file.size());   // reads the header only
    const int64_t width = header.width(), height = header.height();
    return budget.allows(width, height) ? static_cast<size_t>(width * height * 4) : 0;
}

// The decoded images, handed from the workers to the uploading thread. A worker reserves its
// image's bytes before it decodes and waits while they would not fit beside those reserved (unless
// none are), and waits while kPreloadWorkers images wait for their upload; the uploading thread
// gives the bytes back once the image is uploaded and freed.
class Handover {
public:
    explicit Handover(size_t bytesAtOnce) : _bytesAtOnce(bytesAtOnce) {}

    void reserve(size_t bytes) {
        std::unique_lock lock(_mutex);
        _roomFreed.wait(lock, [&] { return _reserved == 0 || _reserved + bytes <= _bytesAtOnce; });
        _reserved += bytes;
        _mostReserved = std::max(_mostReserved, _reserved);
    }
    void giveBack(size_t bytes) {
        const std::lock_guard lock(_mutex);
        _reserved -= bytes;
        _roomFreed.notify_all();
    }
    size_t mostReserved() const {
        const std::lock_guard lock(_mutex);
        return _mostReserved;
    }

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
        _roomFreed.notify_all();
        return decoded;
    }

private:
    const size_t _bytesAtOnce;
    mutable std::mutex _mutex;
    std::condition_variable _readyAdded, _roomFreed;
    std::deque<Decoded> _ready;
    size_t _reserved = 0, _mostReserved = 0;
};

}  // namespace

PreloadResult preloadTextures(const std::vector<std::string>& files, size_t decodedBytesAtOnce) {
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
    PreloadResult result;
    if (keys.empty()) return result;

    const engine::PixelBudget budget = engine::TextureCache::defaultBudget();   // as addImage(name) decodes
    Handover handover(decodedBytesAtOnce);
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    const size_t count = std::min<size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, kPreloadWorkers), keys.size());
    for (size_t w = 0; w < count; ++w) {
        workers.emplace_back([&] {
            for (size_t i = next++; i < keys.size(); i = next++) {
                Decoded decoded;
                decoded.index = i;
                std::vector<uint8_t> file = engine::Image::readImageFile(keys[i], budget);
                decoded.bytes = decodedBytesOf(file, budget);
                handover.reserve(decoded.bytes);
                decoded.ok = !file.empty() && decoded.image.initWithImageData(file.data(), file.size(), budget);
                file = {};
                if (decoded.ok) decoded.image.premultiplyAlpha();
                handover.put(std::move(decoded));
            }
        });
    }
    for (size_t done = 0; done < keys.size(); ++done) {
        size_t bytes = 0;
        {
            const Decoded decoded = handover.take();
            bytes = decoded.bytes;
            if (!decoded.ok)
                engine::logAt(engine::LogLevel::Warning, "TexturePreload: cannot decode %s", keys[decoded.index].c_str());
            else if (cache.addImage(decoded.image, keys[decoded.index]))
                ++result.uploaded;
        }   // the decoded image is freed before its bytes are given back
        handover.giveBack(bytes);
    }
    for (std::thread& worker : workers) worker.join();
    result.mostDecodedBytes = handover.mostReserved();
    return result;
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
