#include "engine/net/MainThread.h"

#include <deque>
#include <mutex>
#include <utility>

namespace engine::net {
namespace {

struct HandOver {
    std::mutex mutex;
    MainThreadPoster poster;
    std::deque<std::function<void()>> queue;  // used while no poster is installed
};

HandOver& handOver() {
    static HandOver* instance = new HandOver;  // never destroyed: workers may post during exit
    return *instance;
}

}  // namespace

void setMainThreadPoster(MainThreadPoster poster) {
    HandOver& h = handOver();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.poster = std::move(poster);
    if (!h.poster) return;
    // Under the lock, so that nothing posted later overtakes what waited here.
    while (!h.queue.empty()) {
        h.poster(std::move(h.queue.front()));
        h.queue.pop_front();
    }
}

size_t drainCompletions() {
    HandOver& h = handOver();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        batch.swap(h.queue);
    }
    size_t ran = 0;
    for (auto& function : batch) {
        if (function) function();  // outside the lock: completions may send again
        ++ran;
    }
    return ran;
}

void postToMainThread(std::function<void()> function) {
    HandOver& h = handOver();
    std::lock_guard<std::mutex> lock(h.mutex);
    if (h.poster) h.poster(std::move(function));
    else h.queue.push_back(std::move(function));
}

}  // namespace engine::net
