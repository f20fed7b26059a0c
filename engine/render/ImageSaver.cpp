#include "engine/render/ImageSaver.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/net/MainThread.h"

namespace engine {
namespace {
// One spelling for one file: "a//b/./c.png" and "a/b/c.png" are the same save.
std::string keyOf(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }
}  // namespace

ImageSaver& ImageSaver::getInstance() {
    static ImageSaver instance;
    return instance;
}

ImageSaver::~ImageSaver() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_worker.joinable()) _worker.join();   // the queue is written out first
}

void ImageSaver::save(Image image, const std::string& path, Callback callback) {
    std::lock_guard<std::mutex> lock(_mutex);
    _jobs.push_back({std::move(image), path, std::move(callback)});
    if (!_worker.joinable()) _worker = std::thread([this] { run(); });
    _wake.notify_one();
}

bool ImageSaver::isQueued(const std::string& key) const {
    if (_writing == key) return true;
    for (const Job& job : _jobs)
        if (keyOf(job.path) == key) return true;
    return false;
}

void ImageSaver::waitFor(const std::string& path) {
    if (std::this_thread::get_id() == _worker.get_id()) return;
    const std::string key = keyOf(path);
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [&] { return !isQueued(key); });
}

void ImageSaver::waitUntilIdle() {
    if (std::this_thread::get_id() == _worker.get_id()) return;
    std::unique_lock<std::mutex> lock(_mutex);
    _done.wait(lock, [&] { return _jobs.empty() && _writing.empty(); });
}

size_t ImageSaver::getPendingCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _jobs.size() + (_writing.empty() ? 0 : 1);
}

void ImageSaver::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [&] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty()) return;   // stopping, and everything is written
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        _writing = keyOf(job.path);
        lock.unlock();
        // The job owns its image: straightened in place, the encoder needs no copy of it.
        job.image.unpremultiplyAlpha();
        const bool ok = job.image.saveToFile(job.path);   // encodes, writes atomically
        if (!ok) logAt(LogLevel::Error, "ImageSaver: cannot save %s", job.path.c_str());
        // The main-thread hand-over that the network workers use: the director's queue while one
        // runs (safe from any thread, and without a director the module keeps it).
        // Posted even at exit: what the callback holds is then released by the main thread's queue.
        if (job.callback) {
            net::postToMainThread([callback = std::move(job.callback), ok, path = job.path] { callback(ok, path); });
        }
        lock.lock();
        _writing.clear();
        _done.notify_all();
    }
}

}  // namespace engine
