#pragma once
// Running independent work items on several threads. Results must go to per-item slots, so the
// output never depends on which thread ran what.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <type_traits>
#include <vector>

namespace assetgen {

// Calls fn(i) for every i in [0, count) on up to `jobs` threads (at least one) and returns when all
// calls have returned. `fn` must not throw. When fn returns bool, so does parallelFor: true when
// every call returned true. Every index runs even after a failure, so one run reports every problem.
template <typename Fn>
auto parallelFor(size_t count, unsigned jobs, const Fn& fn) {
    using Result = std::invoke_result_t<const Fn&, size_t>;
    static_assert(std::is_void_v<Result> || std::is_same_v<Result, bool>, "fn returns nothing or bool");
    const size_t threads = std::max<size_t>(1, std::min<size_t>(jobs, count));
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) {
            if constexpr (std::is_void_v<Result>) {
                fn(i);
            } else if (!fn(i)) {
                ok = false;
            }
        }
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    if constexpr (!std::is_void_v<Result>) return ok.load();
}

}  // namespace assetgen
