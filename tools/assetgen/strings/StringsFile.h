#pragma once
// The strings-file format the game reads ("Localized.strings"): one "key = value" a line, '\n'
// line ends; the reader splits a line at every '=', keeps the first two pieces trimmed of
// white space (space, \t, \n, \v, \f, \r) and interprets nothing else (no quotes, escapes or
// comments). So a key or value must not contain '=' or a line end, and cannot begin or end with
// white space; anything else, UTF-8 included, passes through unchanged.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace assetgen {

// Why `text` cannot be stored as a key or value, or empty when it can.
std::string stringsTextProblem(std::string_view text);

// One "key = value\n" line per pair, in the given order. The caller checks the texts first.
std::string formatStringsFile(const std::vector<std::pair<std::string, std::string>>& entries);

// The game's reading of a strings file, a later line overriding an earlier one with the same key.
std::map<std::string, std::string> parseStringsFile(std::string_view text);

}  // namespace assetgen
