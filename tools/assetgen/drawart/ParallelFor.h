#pragma once
// Runs fn(0) … fn(count − 1) on up to `jobs` threads; returns true when every call returned true.
// Calls run in any order, so each must touch only its own outputs.
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace assetgen::drawart {

inline bool parallelFor(int count, unsigned jobs, const std::function<bool(int)>& fn) {
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        for (int i = next++; i < count; i = next++)
            if (!fn(i)) ok = false;
    };
    const unsigned threads = std::max(1u, std::min<unsigned>(jobs, static_cast<unsigned>(std::max(count, 1))));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();
    return ok;
}

}  // namespace assetgen::drawart
