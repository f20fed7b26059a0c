#pragma once
// ImageSaver: PNG files written off the frame. `save` takes an image already read back on the main
// thread; one worker un-premultiplies, encodes and writes it (atomically, through FileUtils: the
// old file stays whole until the new one is complete), in the order the saves were asked for.
// The callback runs afterwards on the main thread, from a frame (through net::postToMainThread,
// the scheduler's queue); callbacks still queued when the program exits never run.
//
// Reading a file that a save is still writing waits for that save: Image::initWithImageFile calls
// waitFor, so whoever opens the file next sees the new pixels. waitUntilIdle blocks until every
// queued save is written (tests, shutdown); the instance also drains its queue when it is destroyed
// at exit. Main thread for save; waitFor and waitUntilIdle from any thread but the worker.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/render/Image.h"

namespace engine {

class ImageSaver {
public:
    using Callback = std::function<void(bool success, const std::string& path)>;

    static ImageSaver& getInstance();
    ~ImageSaver();
    ImageSaver(const ImageSaver&) = delete;
    ImageSaver& operator=(const ImageSaver&) = delete;

    // `path` is a full path.
    void save(Image image, const std::string& path, Callback callback = {});
    void waitFor(const std::string& path);   // returns at once when no save of that path is queued
    void waitUntilIdle();
    size_t getPendingCount() const;

private:
    ImageSaver() = default;
    struct Job {
        Image image;
        std::string path;
        Callback callback;
    };
    void run();
    bool isQueued(const std::string& key) const;   // with _mutex held

    mutable std::mutex _mutex;
    std::condition_variable _wake, _done;
    std::deque<Job> _jobs;
    std::string _writing;   // the key of the job being written, empty when none
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace engine
