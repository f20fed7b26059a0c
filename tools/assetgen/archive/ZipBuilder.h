#pragma once
// Deterministic zip archives with minizip: entries sorted by name, every time stamp fixed at
// 1980-01-01 00:00, no comments, no extra fields, no attributes, deflate level 9, built in memory.
// The same entries therefore always give the same bytes.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct ZipEntry {
    std::string name;   // relative path with '/' separators, no directory entries
    std::string bytes;
};

// The archive's bytes, or nothing (with a message) when minizip fails or a name repeats.
std::optional<std::string> buildZip(std::vector<ZipEntry> entries);

}  // namespace assetgen
