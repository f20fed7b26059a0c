/*
 * Reads whole files and line lists for the generators and locates the running binary, reporting
 * failure through empty return values.
 */
#include "tools/assetgen/sounds/GeneratorSupport.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace assetgen {

std::filesystem::path toolExecutable() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::string>> readListFile(const std::filesystem::path& path) {
    const auto text = readWholeFile(path);
    if (!text) return std::nullopt;
    std::vector<std::string> lines;
    size_t start = 0;
    // With <= a text ending in '\n' gets one last pass at start == size, which yields an empty
    // line that is dropped. The final pass sets start to size + 1 and ends the loop.
    while (start <= text->size()) {
        size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        const auto first = line.find_first_not_of(" \t\r");
        const auto last = line.find_last_not_of(" \t\r");
        line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
        // Trimming has already happened, so an indented '#' line counts as a comment too.
        if (!line.empty() && line[0] != '#') lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace assetgen
