/*
 * Picks the asset folder from a given path or from the program's own location, with an empty
 * string standing for a lookup that found nothing.
 */
#include "hosts/desktop/AssetRoot.h"

#include <filesystem>
#include <system_error>

namespace zanzo_host {

namespace fs = std::filesystem;

std::string installedAssetRoot(const std::string& executable) {
    if (executable.empty()) return {};
    const fs::path bin = fs::path(executable).parent_path();
    // Only a program directly inside a folder named bin counts as installed.
    if (bin.filename() != "bin") return {};
    const fs::path tree = bin.parent_path() / "share" / "zanzo-drawing";
    // With an error code, a failed lookup gives false instead of throwing.
    std::error_code error;
    if (!fs::is_directory(tree, error)) return {};
    return tree.string() + "/";
}

std::string chooseAssetRoot(const std::string& given, const std::string& executable) {
    if (!given.empty()) return given;
    return installedAssetRoot(executable);
}

std::string runningExecutable() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

}  // namespace zanzo_host
