#pragma once
// The committed language tables under assets/strings/: the 44 codes with their folder names
// (languages.txt), the keys the game looks up (keys.txt), one translation table per folder
// ("<folder>.json", an object of key to text) and the voice-over list (voice-over-languages.txt).
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

struct LanguageTable {
    std::vector<std::pair<std::string, std::string>> languages;  // (code, English name = folder)
    std::vector<std::string> keys;

    // The distinct folder names, in the order of their first code.
    std::vector<std::string> folders() const;
    bool hasFolder(const std::string& name) const;
};

// Reads languages.txt and keys.txt from `stringsDir`; prints what is wrong and returns nothing
// when a file is missing or malformed (a line that is not "code name", a repeated code or key).
std::optional<LanguageTable> loadLanguageTable(const std::filesystem::path& stringsDir);

// Reads "<folder>.json" as an ordered list of (key, text) in `table.keys` order; prints every
// missing, unknown or unusable entry and returns nothing when there is any.
std::optional<std::vector<std::pair<std::string, std::string>>> loadTranslations(
    const std::filesystem::path& stringsDir, const std::string& folder, const LanguageTable& table);

}  // namespace assetgen
