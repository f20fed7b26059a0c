#pragma once
// Helpers shared by the sound, strings, font and archive generators: a parallel loop, reading
// whole files and list files, and the path of the running tool (its age decides whether
// synthesised outputs are up to date).
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// Runs body(i) for i in [0, count) on up to `jobs` threads; true when every call returned true.
// Every index runs even after a failure, so all problems are reported in one go.
bool parallelFor(size_t count, unsigned jobs, const std::function<bool(size_t)>& body);

// The executable running now (empty path when it cannot be found).
std::filesystem::path toolExecutable();

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// The lines of a committed list file, split at '\n', with a trailing '\r' and surrounding spaces
// removed; blank lines and lines starting with '#' are dropped. Nothing when it cannot be read.
std::optional<std::vector<std::string>> readListFile(const std::filesystem::path& path);

}  // namespace assetgen
