#pragma once
// MD5 digests (RFC 1321) as 32 lowercase hexadecimal characters, for checking downloaded files
// against the digests their index names (the shelf, the parents' area data, the sample service).
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string md5Hex(std::string_view bytes);
// The digest of the whole file, read in small pieces (no copy of the file in memory); nullopt when
// the file cannot be opened or read.
std::optional<std::string> md5HexOfFile(const std::string& path);

}  // namespace engine
