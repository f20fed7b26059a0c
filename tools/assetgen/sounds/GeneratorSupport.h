#pragma once
// Helpers shared by the sound, strings, font and archive generators: reading whole files and
// list files, and the path of the running tool (its age decides whether synthesised outputs are
// up to date). Their parallel loop is parallelFor in tools/assetgen/Parallel.h.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// The executable running now (empty path when it cannot be found).
std::filesystem::path toolExecutable();

// The whole file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// The lines of a committed list file, split at '\n', with a trailing '\r' and surrounding spaces
// removed; blank lines and lines starting with '#' are dropped. Nothing when it cannot be read.
std::optional<std::vector<std::string>> readListFile(const std::filesystem::path& path);

}  // namespace assetgen
