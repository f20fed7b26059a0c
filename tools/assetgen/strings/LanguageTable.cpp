/*
 * Loads and validates the committed language, key and translation tables before anything is
 * generated from them. The language table comes first, because its keys decide which translations
 * are required and in what order they are returned. Each loader reports the bad entries it meets
 * and carries on, then returns nothing if there was one, so callers never receive a partial table.
 */
#include "tools/assetgen/strings/LanguageTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

#include "tools/assetgen/sounds/GeneratorSupport.h"
#include "tools/assetgen/strings/StringsFile.h"

namespace assetgen {

// Several codes may share a folder. Codes a, b and c with folders X, Y and X give X, Y; a std::set
// would lose this first-seen order.
std::vector<std::string> LanguageTable::folders() const {
    std::vector<std::string> out;
    for (const auto& [code, folder] : languages) {
        if (std::find(out.begin(), out.end(), folder) == out.end()) out.push_back(folder);
    }
    return out;
}

// The match is exact, including case.
bool LanguageTable::hasFolder(const std::string& name) const {
    return std::any_of(languages.begin(), languages.end(), [&](const auto& l) { return l.second == name; });
}

std::optional<LanguageTable> loadLanguageTable(const std::filesystem::path& stringsDir) {
    const auto languagesPath = stringsDir / "languages.txt";
    const auto keysPath = stringsDir / "keys.txt";
    const auto languageLines = readListFile(languagesPath);
    const auto keyLines = readListFile(keysPath);
    // Both files are read before this test; if neither can be read, only languages.txt is named.
    if (!languageLines || !keyLines) {
        std::fprintf(stderr, "assetgen: strings: cannot read %s\n",
                     (!languageLines ? languagesPath : keysPath).c_str());
        return std::nullopt;
    }
    LanguageTable table;
    bool ok = true;
    std::set<std::string> codes;
    for (const std::string& line : *languageLines) {
        std::istringstream in(line);
        std::string code, folder, extra;
        // Exactly two words must be present: the read into extra has to fail. A folder name
        // containing a space would therefore be rejected as a third word.
        if (!(in >> code >> folder) || (in >> extra)) {
            std::fprintf(stderr, "assetgen: strings: %s: expected \"code name\", got \"%s\"\n",
                         languagesPath.c_str(), line.c_str());
            ok = false;
            continue;
        }
        // Only codes must be unique; a repeated folder is allowed. The repeated row is still
        // appended, which is harmless because ok = false discards the whole table.
        if (!codes.insert(code).second) {
            std::fprintf(stderr, "assetgen: strings: %s: code \"%s\" listed twice\n", languagesPath.c_str(), code.c_str());
            ok = false;
        }
        table.languages.emplace_back(code, folder);
    }
    std::set<std::string> keys;
    for (const std::string& key : *keyLines) {
        const std::string problem = stringsTextProblem(key);
        // Keys are held to a stricter rule than texts: a space or tab inside one is refused here,
        // although the strings format itself could carry it.
        if (!problem.empty() || key.find_first_of(" \t") != std::string::npos) {
            std::fprintf(stderr, "assetgen: strings: %s: key \"%s\" is unusable\n", keysPath.c_str(), key.c_str());
            ok = false;
        } else if (!keys.insert(key).second) {
            std::fprintf(stderr, "assetgen: strings: %s: key \"%s\" listed twice\n", keysPath.c_str(), key.c_str());
            ok = false;
        }
        table.keys.push_back(key);
    }
    // This also catches files that were readable but had no usable lines, which would otherwise
    // produce no output and look like success.
    if (table.languages.empty() || table.keys.empty()) {
        std::fprintf(stderr, "assetgen: strings: no languages or no keys in %s\n", stringsDir.c_str());
        ok = false;
    }
    if (!ok) return std::nullopt;
    return table;
}

std::optional<std::vector<std::pair<std::string, std::string>>> loadTranslations(
    const std::filesystem::path& stringsDir, const std::string& folder, const LanguageTable& table) {
    const auto path = stringsDir / (folder + ".json");
    const auto text = readWholeFile(path);
    if (!text) {
        std::fprintf(stderr, "assetgen: strings: no translation table %s\n", path.c_str());
        return std::nullopt;
    }
    // With exceptions off, malformed JSON gives a discarded value, which is not an object, so the
    // next test covers syntax errors and wrong top-level types alike.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        std::fprintf(stderr, "assetgen: strings: %s is not a JSON object of texts\n", path.c_str());
        return std::nullopt;
    }
    bool ok = true;
    // This pass finds keys the table does not know; the loop over table.keys below finds the
    // opposite case, keys without a text. Together they make the two sets match.
    for (const auto& [key, value] : doc.items()) {
        if (std::find(table.keys.begin(), table.keys.end(), key) == table.keys.end()) {
            std::fprintf(stderr, "assetgen: strings: %s: unknown key \"%s\" (not in keys.txt)\n", path.c_str(), key.c_str());
            ok = false;
        }
        (void)value;
    }
    std::vector<std::pair<std::string, std::string>> entries;
    // Walking the table's keys rather than the document fixes the output order, whatever order the
    // JSON file uses.
    for (const std::string& key : table.keys) {
        const auto it = doc.find(key);
        // A number, null or nested object counts as missing. The type is tested before
        // get<std::string>(), which would throw on a mismatch.
        if (it == doc.end() || !it->is_string()) {
            std::fprintf(stderr, "assetgen: strings: %s: no text for \"%s\"\n", path.c_str(), key.c_str());
            ok = false;
            continue;
        }
        const std::string value = it->get<std::string>();
        // An empty translation is refused too, so an untranslated key cannot pass as "".
        const std::string problem = stringsTextProblem(value);
        if (!problem.empty()) {
            std::fprintf(stderr, "assetgen: strings: %s: the text of \"%s\" cannot be stored: %s\n", path.c_str(),
                         key.c_str(), problem.c_str());
            ok = false;
            continue;
        }
        entries.emplace_back(key, value);
    }
    if (!ok) return std::nullopt;
    return entries;
}

}  // namespace assetgen
