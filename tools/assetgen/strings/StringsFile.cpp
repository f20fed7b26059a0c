/*
 * Writes and reads a line-based key and value format, and tells whether a text would survive the
 * round trip. The writer does no escaping or checking, so texts must pass the check first. The
 * reader is lenient: it skips lines it cannot use and reports nothing.
 */
#include "tools/assetgen/strings/StringsFile.h"

namespace assetgen {

namespace {
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// The result is a view into the caller's text and lives no longer than that text. All-blank input
// gives an empty view.
std::string_view trimmed(std::string_view s) {
    const size_t first = s.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(kWhiteSpace);
    return s.substr(first, last - first + 1);
}
}  // namespace

std::string stringsTextProblem(std::string_view text) {
    if (text.empty()) return "it is empty";
    if (text.find('=') != std::string_view::npos) return "it contains '='";
    if (text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos)
        return "it contains a line end";
    // Trimming must leave the text unchanged, because the reader trims both pieces and would lose
    // outer blanks.
    if (trimmed(text) != text) return "it begins or ends with white space";
    return {};
}

std::string formatStringsFile(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out;
    for (const auto& [key, value] : entries) {
        out += key;
        out += " = ";
        out += value;
        out += '\n';
    }
    return out;
}

std::map<std::string, std::string> parseStringsFile(std::string_view text) {
    std::map<std::string, std::string> table;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // Moving start on before the tests below lets each continue go to the next line instead of
        // looping on this one.
        start = end + 1;
        if (line.empty()) continue;
        // Pieces between '=' signs; a line needs a second piece, which must not be empty
        // (a trailing '=' leaves nothing after it and the line is skipped).
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const size_t eq2 = line.find('=', eq + 1);
        // For "a = b = c" the second piece is " b ", so the value is "b" and the rest is ignored.
        const std::string_view second = line.substr(eq + 1, eq2 == std::string_view::npos ? std::string_view::npos : eq2 - eq - 1);
        // "a=" is skipped, but "a= " and "a==b" are stored with an empty value: the first has a
        // blank as its second piece, the other a second '='.
        if (eq2 == std::string_view::npos && second.empty()) continue;
        table[std::string(trimmed(line.substr(0, eq)))] = std::string(trimmed(second));
    }
    return table;
}

}  // namespace assetgen
