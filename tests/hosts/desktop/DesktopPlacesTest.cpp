// Where the desktop program finds its asset tree, and the window size it keeps between runs.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "hosts/desktop/AssetRoot.h"
#include "hosts/desktop/WindowSize.h"
#include "tests/support/GLHarness.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;
using testing_support::RenderScratchDir;

TEST(DesktopAssetRoot, TheGivenFolderThenTheInstalledTreeThenTheBuildsDefault) {
    RenderScratchDir dir;
    const fs::path prefix = fs::path(dir.path()) / "usr";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/zanzo-drawing");
    fs::create_directories(fs::path(dir.path()) / "build/hosts/desktop");
    const std::string installed = (prefix / "bin/zanzo-drawing").string();
    const std::string inBuild = (fs::path(dir.path()) / "build/hosts/desktop/zanzo-drawing").string();

    EXPECT_EQ(zanzo_host::installedAssetRoot(installed), (prefix / "share/zanzo-drawing/").string());
    EXPECT_EQ(zanzo_host::installedAssetRoot(inBuild), "");
    EXPECT_EQ(zanzo_host::installedAssetRoot(""), "");
    // A bin folder without the tree beside it is no install.
    fs::remove(prefix / "share/zanzo-drawing");
    EXPECT_EQ(zanzo_host::installedAssetRoot(installed), "");
    fs::create_directories(prefix / "share/zanzo-drawing");

    EXPECT_EQ(zanzo_host::chooseAssetRoot("/my/tree", installed), "/my/tree");
    EXPECT_EQ(zanzo_host::chooseAssetRoot("", installed), (prefix / "share/zanzo-drawing/").string());
    EXPECT_EQ(zanzo_host::chooseAssetRoot("", inBuild), "");
    EXPECT_FALSE(zanzo_host::runningExecutable().empty());
}

TEST(DesktopWindowSize, KeptBetweenRunsWithinUsableBounds) {
    RenderScratchDir dir;
    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath(dir.path() + "/data");
    int w = 1280, h = 720;
    EXPECT_FALSE(zanzo_host::recallWindowSize(w, h));   // nothing kept yet: the default stays
    EXPECT_EQ(w, 1280);

    zanzo_host::rememberWindowSize(1600, 900);
    engine::UserDefault::destroyInstance();   // a new run
    EXPECT_TRUE(zanzo_host::recallWindowSize(w, h));
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 900);

    // A size out of bounds is never kept, and a damaged kept value opens the default.
    zanzo_host::rememberWindowSize(10, 10);
    EXPECT_TRUE(zanzo_host::recallWindowSize(w, h));
    EXPECT_EQ(w, 1600);
    engine::UserDefault::getInstance()->setIntegerForKey("desktop_window_width", 99999);
    testing_support::LogCapture log;
    w = 1280, h = 720;
    EXPECT_FALSE(zanzo_host::recallWindowSize(w, h));
    EXPECT_EQ(w, 1280);
    EXPECT_TRUE(log.contains("not usable"));
    engine::UserDefault::destroyInstance();
}
