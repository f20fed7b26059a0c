/*
 * Formats each message into a string, then, under one mutex, drops it if it is below the minimum
 * level or picks where it goes. With no sink set it is printed to stderr under the lock; otherwise
 * a copy of the sink is called.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Function-local statics are built on first use, so logging works even from another file's static
// initialiser. The sink and level below are touched only with this mutex held.
std::mutex& logMutex() { static std::mutex m; return m; }
LogSink& currentSink() { static LogSink sink; return sink; }
LogLevel& minimumLevel() { static LogLevel level = LogLevel::Debug; return level; }

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void vlog(LogLevel level, const char* format, va_list args) {
    va_list copy;
    // Measuring consumes a va_list, so the first pass runs on a copy and leaves args for the
    // second.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return;
    std::string line(static_cast<size_t>(n), '\0');
    // The extra byte is the terminator, which lands on the string's own closing null.
    std::vsnprintf(line.data(), line.size() + 1, format, args);

    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        if (level < minimumLevel()) return;
        sink = currentSink();
        if (!sink) {
            std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
            return;
        }
    }
    sink(level, line);  // outside the lock, so a sink may log again
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(LogLevel::Info, format, args);
    va_end(args);
}

void logAt(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(level, format, args);
    va_end(args);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

void setLogLevel(LogLevel minimum) {
    std::lock_guard<std::mutex> lock(logMutex());
    minimumLevel() = minimum;
}

}  // namespace engine
