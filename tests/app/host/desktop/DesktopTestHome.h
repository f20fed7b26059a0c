#pragma once
// A temporary home folder for one test: HOME and XDG_CONFIG_HOME point into it (so that
// xdg-user-dir answers from it) and are restored, and the folder removed, at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace testing_support {

class DesktopTestHome {
public:
    DesktopTestHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zanzo-home-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        _root = pattern;
        save("HOME", _savedHome);
        save("XDG_CONFIG_HOME", _savedConfig);
        setenv("HOME", _root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (_root / ".config").c_str(), 1);
    }
    ~DesktopTestHome() {
        restore("HOME", _savedHome);
        restore("XDG_CONFIG_HOME", _savedConfig);
        std::error_code ignored;
        std::filesystem::remove_all(_root, ignored);
    }
    DesktopTestHome(const DesktopTestHome&) = delete;
    DesktopTestHome& operator=(const DesktopTestHome&) = delete;

    const std::filesystem::path& root() const { return _root; }

    // Writes the user-dirs.dirs that xdg-user-dir reads, naming `folder` (under the home) as pictures.
    void configurePictures(const std::string& folder) const {
        std::filesystem::create_directories(_root / ".config");
        std::ofstream(_root / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/" << folder << "\"\n";
    }

private:
    static void save(const char* name, std::optional<std::string>& slot) {
        if (const char* value = std::getenv(name)) slot = value;
    }
    static void restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) setenv(name, slot->c_str(), 1); else unsetenv(name);
    }

    std::filesystem::path _root;
    std::optional<std::string> _savedHome, _savedConfig;
};

}  // namespace testing_support
