/*
 * Runs parallelFor over several job and item counts and tallies the calls per index, so a skipped
 * or repeated index shows up. The counters are atomic because bodies may run on different threads;
 * they are read after the loop returns.
 */
#include "tools/assetgen/Parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using assetgen::parallelFor;

namespace {

TEST(ParallelFor, EveryIndexRunsOnceForAnyNumberOfJobs) {
    // Zero jobs must still do all the work, and 64 jobs exceed the 5 items.
    for (const unsigned jobs : {0u, 1u, 3u, 64u}) {
        for (const size_t count : {size_t{0}, size_t{1}, size_t{5}, size_t{200}}) {
            SCOPED_TRACE(testing::Message() << jobs << " jobs, " << count << " items");
            std::vector<std::atomic<int>> runs(count);
            parallelFor(count, jobs, [&](size_t i) { ++runs[i]; });
            for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << i;
        }
    }
}

TEST(ParallelFor, OneFailureFailsTheLoopButEveryIndexStillRuns) {
    for (const unsigned jobs : {1u, 4u}) {
        SCOPED_TRACE(testing::Message() << jobs << " jobs");
        std::vector<std::atomic<int>> runs(50);
        const bool ok = parallelFor(runs.size(), jobs, [&](size_t i) {
            ++runs[i];
            // Indices 0 and 37 fail, yet all 50 counters must reach 1.
            return i != 0 && i != 37;
        });
        EXPECT_FALSE(ok);
        for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i], 1) << i;
        EXPECT_TRUE(parallelFor(runs.size(), jobs, [](size_t) { return true; }));
        EXPECT_TRUE(parallelFor(0, jobs, [](size_t) { return false; })) << "nothing to run, nothing failed";
    }
}

}  // namespace
