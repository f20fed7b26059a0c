#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end of
// the test. path() ends with '/'.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zanzo-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        _path = pattern + "/";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + name; }

    // Writes a file (creating its folders) without going through the engine.
    std::string put(const std::string& name, const std::string& contents) const {
        const std::string full = _path + name;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << contents;
        return full;
    }

private:
    std::string _path;
};

inline std::string readFileDirectly(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testing_support
