/*
 * Swaps the engine's log sink for one that appends lines to a mutex-guarded vector, and puts the
 * previous sink back on destruction. Nested captures must therefore end in reverse order of
 * creation.
 */
#pragma once
// Captures the engine log for the lifetime of the object, so a test can assert on log lines.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testing_support {

class LogCapture {
public:
    LogCapture() {
        // The sink keeps `this`, so the object must stay at one address; the mutex member already
        // rules out copying it.
        _previous = engine::setLogSink([this](engine::LogLevel, const std::string& line) {
            std::lock_guard<std::mutex> lock(_mutex);
            _lines.push_back(line);
        });
    }
    ~LogCapture() { engine::setLogSink(std::move(_previous)); }

    std::vector<std::string> lines() const { std::lock_guard<std::mutex> lock(_mutex); return _lines; }
    bool contains(const std::string& fragment) const {
        std::lock_guard<std::mutex> lock(_mutex);
        return std::any_of(_lines.begin(), _lines.end(),
                           [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }
    void clear() { std::lock_guard<std::mutex> lock(_mutex); _lines.clear(); }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    engine::LogSink _previous;
};

}  // namespace testing_support
