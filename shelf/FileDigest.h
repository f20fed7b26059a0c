#pragma once
// MD5 (RFC 1321) digests of cached shelf files, as 32 lowercase hexadecimal characters, the form
// the shelf service writes them in.
#include <string>
#include <string_view>

// The digest of the whole file at `path`; empty when it cannot be read.
std::string md5HexOfCachedFile(const std::string& path);
// The digest of `bytes`.
std::string md5HexOf(std::string_view bytes);
