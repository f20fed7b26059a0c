// Fuzzes the settings store's opening of a damaged database file: whatever bytes the file holds,
// opening it never crashes, reads give a value or the default, and a value stored afterwards is
// there again after a reopen (a corrupt file is moved aside, never left to lose new values).
// The files live in /dev/shm when it exists, so the store's syncs stay cheap.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

std::string folder() {
    static const std::string dir = [] {
        const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        return base + "/zanzo-settings-fuzz-" + std::to_string(::getpid()) + "/";
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static const bool quiet = [] { engine::setLogSink([](engine::LogLevel, const std::string&) {}); return true; }();
    (void)quiet;
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
    std::filesystem::create_directories(folder(), ec);
    const std::string file = folder() + engine::UserDefault::kDatabaseFileName;
    if (!engine::FileUtils::getInstance()->writeDataToFile(bytes, size, file)) __builtin_trap();

    engine::UserDefault* store = engine::UserDefault::getInstance();
    const bool onDisk = store->reopen(file);
    (void)store->getBoolForKey("a", true);
    (void)store->getIntegerForKey("b", 7);
    (void)store->getStringForKey("c", "d");
    (void)store->getDoubleForKey("e", 0.5);
    if (!store->setIntegerForKey("fuzz.written", 4242)) __builtin_trap();
    if (store->getIntegerForKey("fuzz.written") != 4242) __builtin_trap();
    if (onDisk) {
        if (!store->reopen(file) || store->getIntegerForKey("fuzz.written") != 4242) __builtin_trap();
    }
    engine::UserDefault::destroyInstance();
    return 0;
}
