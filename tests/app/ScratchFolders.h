#pragma once
// Fresh file and settings singletons on a scratch folder: resources are read from its "assets",
// writable files (the settings store among them) go to its "data".
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/engine/platform/TempDir.h"

namespace testing_support {

inline void useScratchFolders(const TempDir& tmp) {
    engine::FileUtils::destroyInstance();
    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(tmp / "assets");
    engine::FileUtils::getInstance()->setWritablePath(tmp / "data");
}

}  // namespace testing_support
