#pragma once
// A Locale test's world: an asset root and a writable folder in a fresh temporary folder, an empty
// settings store, a chosen device language, and Locale's caches forgotten before and after.
#include <gtest/gtest.h>

#include "app/locale/Locale.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/app/ScopedEnvironment.h"
#include "tests/app/ScratchFolders.h"
#include "tests/engine/platform/TempDir.h"

class LocaleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::useScratchFolders(tmp);
        env.setDeviceLanguage("en_GB.UTF-8");
        Locale::purgeCaches();
    }
    void TearDown() override {
        Locale::purgeCaches();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    // Writes an asset under the root (or under another folder of tmp) and forgets cached lookups.
    void asset(const std::string& name, const std::string& contents, const std::string& root = "assets/") {
        tmp.put(root + name, contents);
        files()->purgeCachedEntries();
    }

    testing_support::TempDir tmp;
    testing_support::ScopedEnvironment env;
};
