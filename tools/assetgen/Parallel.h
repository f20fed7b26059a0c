#pragma once
// Running independent work items on several threads. Results must go to per-item slots, so the
// output never depends on which thread ran what.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace assetgen {

// Calls fn(i) for every i in [0, count) on up to `jobs` threads (at least one) and returns when all
// calls have returned. `fn` must not throw.
inline void parallelFor(size_t count, unsigned jobs, const std::function<void(size_t)>& fn) {
    const size_t threads = std::max<size_t>(1, std::min<size_t>(jobs, count));
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) fn(i);
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
}

}  // namespace assetgen
