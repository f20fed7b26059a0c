/*
 * Checks LevelManager's pack names, last saved image, stored settings and pack order. The calls
 * are static and the settings go through the shared UserDefault, so state could carry over from
 * one test to the next. The fixture therefore opens a database in a new folder and resets the
 * level state before each test, then destroys the instance and deletes the folder.
 */
#include "drawing/catalogue/LevelManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/UserDefault.h"

namespace {

// Each test gets a settings database of its own, so stored values never leak between tests.
class LevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs and different tests in separate folders.
        _dir = std::filesystem::temp_directory_path() /
               ("level-manager-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(_dir);
        // Comes before the LevelManager calls, so anything they store lands in this test's
        // database.
        engine::UserDefault::getInstance()->reopen((_dir / "settings.sqlite").string());
        LevelManager::resetLastSavedImage();
        LevelManager::setCurrentLevel(0);
    }
    void TearDown() override {
        // Destroyed first, so the instance no longer holds the database when its folder is
        // deleted.
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(_dir);
    }
    std::filesystem::path _dir;
};

// Ids 9 and -1 lie just outside 0 to 8 and share pack 0's name.
TEST_F(LevelManagerTest, PackNamesWithUnknownIdsAsZoo) {
    const std::pair<int, const char*> cases[] = {{0, "zoo"},      {1, "dolls"},     {2, "school"},
                                                 {3, "music"},    {4, "cars"},      {5, "food"},
                                                 {6, "halloween"}, {7, "christmas"}, {8, "dinosaurs"},
                                                 {9, "zoo"},      {-1, "zoo"}};
    for (const auto& [id, name] : cases) EXPECT_EQ(LevelManager::getPackNameByPackId(id), name) << id;
}

TEST_F(LevelManagerTest, LastSavedImageIsLevelThenPack) {
    EXPECT_FALSE(LevelManager::lastSavedImageExist());
    EXPECT_EQ(LevelManager::getLastSavedImage().level, -1);
    EXPECT_EQ(LevelManager::getLastSavedImage().packId, -1);
    // The setter takes the pack first: (2, 5) reads back as level 5, packId 2.
    LevelManager::setLastSavedImage(2, 5);
    EXPECT_EQ(LevelManager::getLastSavedImage().level, 5);
    EXPECT_EQ(LevelManager::getLastSavedImage().packId, 2);
    // Zero is a valid pack and level; -1 is what marks nothing saved.
    LevelManager::setLastSavedImage(0, 0);
    EXPECT_TRUE(LevelManager::lastSavedImageExist());
    LevelManager::resetLastSavedImage();
    EXPECT_FALSE(LevelManager::lastSavedImageExist());
}

TEST_F(LevelManagerTest, CurrentPackSurvivesReopenButFlagsDefaultFalse) {
    EXPECT_EQ(LevelManager::getCurrentPack(), 0);
    EXPECT_FALSE(LevelManager::isCalcPopupPermissionShown());
    LevelManager::setCurrentPack(6);
    LevelManager::setCalcPopupPermissionShown(true);
    engine::UserDefault::getInstance()->reopen((_dir / "settings.sqlite").string());
    EXPECT_EQ(LevelManager::getCurrentPack(), 6);
    EXPECT_TRUE(LevelManager::isCalcPopupPermissionShown());
}

TEST_F(LevelManagerTest, PackOrderIsTheMenuOrder) {
    EXPECT_EQ(LevelManager::getInstance()->_packsOrder, (std::vector<int>{0, 8, 1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
