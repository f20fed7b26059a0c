#pragma once
// The engine's printf-style log. Lines go to stderr, or to a sink that a test installs to capture
// them. Safe from any thread. Engine modules prefix their lines ("FileUtils: ...").
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

using LogSink = std::function<void(LogLevel, const std::string& line)>;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));            // Info
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Replaces the sink (nullptr restores stderr); returns the previous one.
LogSink setLogSink(LogSink sink);
// Lines below this level are dropped (default Debug: everything).
void setLogLevel(LogLevel minimum);

}  // namespace engine
