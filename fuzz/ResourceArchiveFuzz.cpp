// Fuzzes the resource unpacking's walk through the zip archive: whatever bytes the archive holds,
// the run never crashes, finishes or fails with one of its states, and writes nothing but the
// listed entries (each within the size cap) into the unpacking folder, beside the two copies,
// the settings store and the staging folder. The listing is fixed; seeds in
// fuzz/corpus/ResourceArchiveFuzz hold those entries, deflated and stored. Files live in /dev/shm
// when it exists.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "app/resources/ResourceManager.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace fs = std::filesystem;

namespace {

const std::string& root() {
    static const std::string dir = [] {
        const std::string base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        return base + "/zanzo-archive-fuzz-" + std::to_string(::getpid()) + "/";
    }();
    return dir;
}

const std::set<std::string> kAllowed = {
    "compressed.txt", "compressed.zip", "compressable", "compressable/a.txt", "compressable/dir",
    "compressable/dir/b.txt", "compressable/c.bin", "compressable-staging", "compressable-staging/entry.part",
};

bool allowedInData(const std::string& relative) {
    return kAllowed.count(relative) || relative.rfind(engine::UserDefault::kDatabaseFileName, 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool ready = [] {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        std::error_code ec;
        fs::remove_all(root(), ec);
        fs::create_directories(root() + "assets/compressable", ec);
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(root() + "assets");
        engine::FileUtils::getInstance()->setWritablePath(root() + "data");
        return engine::FileUtils::getInstance()->writeStringToFile("Version: fuzz\na.txt\ndir/b.txt\nc.bin",
                                                                   root() + "assets/compressable/compressed.txt");
    }();
    if (!ready) __builtin_trap();
    std::error_code ec;
    fs::remove_all(root() + "data/compressable", ec);
    if (!engine::FileUtils::getInstance()->writeDataToFile(bytes, size, root() + "assets/compressable/compressed.zip"))
        __builtin_trap();

    {
        ResourceManager manager(nullptr);
        manager._checkFiles();
        const UncompressingState state = manager.getState();
        if (state != UncompressingFinished && state != UncompressingFailed) __builtin_trap();
    }

    const fs::path data = root() + "data";
    for (const auto& entry : fs::recursive_directory_iterator(data, ec)) {
        const std::string relative = fs::relative(entry.path(), data, ec).string();
        if (!allowedInData(relative)) __builtin_trap();
        if (entry.is_regular_file(ec) && relative.rfind("compressable/", 0) == 0 &&
            entry.file_size(ec) > ResourceManager::kMaxEntryBytes)
            __builtin_trap();
    }
    for (const auto& entry : fs::directory_iterator(root(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "assets" && name != "data") __builtin_trap();
    }
    return 0;
}
