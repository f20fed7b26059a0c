/*
 * Checks how a picture is copied into the desktop gallery: which folder is chosen, how copies are
 * named, and what happens when the source or the folder is unusable. The tests run against a
 * DesktopTestHome, whose root stands for the home folder, and pass a fixed time so that file names
 * are predictable. They judge the result by the returned path, where "" means failure, by the
 * files really on disk and by the captured log.
 */
#include "app/host/desktop/DesktopGallery.h"
#include "tests/app/host/desktop/DesktopTestHome.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <random>

namespace fs = std::filesystem;

namespace {

// Binary mode and raw buffer iterators keep each byte, including whitespace that formatted reading
// would skip.
std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Everything in a folder, hidden files included; empty when the folder does not exist.
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overload a missing folder gives an empty range instead of an exception.
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    // The order of directory entries is unspecified, so it is sorted to make comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
}

class DesktopGalleryTest : public testing::Test {
protected:
    // A PNG-signed file larger than one copy buffer, so a short copy would show.
    fs::path writePicture(const std::string& name, size_t size = 200 * 1024 + 17) {
        // The eight signature bytes are what makes the copy accept the file; the random bytes
        // after them need not form a real picture.
        std::string bytes = "\x89PNG\r\n\x1a\n";
        // The fixed seed gives the same bytes in every run. The default size is 204800 + 17 =
        // 204817, so the file does not end on a round block boundary.
        std::mt19937 random(42);
        while (bytes.size() < size) bytes += static_cast<char>(random());
        const fs::path path = home.root() / name;
        // The temporary stream closes at the end of this statement, so the file is completely
        // written before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    testing_support::DesktopTestHome home;
    // 2024-05-17 09:08:07 local time.
    std::time_t stamp = [] {
        std::tm t{};
        // tm counts years from 1900 and months from 0, so 124 is 2024 and 4 is May. With tm_isdst
        // at -1, mktime works out daylight saving itself, and the hour stays 9 in the local zone.
        t.tm_year = 124; t.tm_mon = 4; t.tm_mday = 17; t.tm_hour = 9; t.tm_min = 8; t.tm_sec = 7; t.tm_isdst = -1;
        return std::mktime(&t);
    }();
};

}  // namespace

TEST_F(DesktopGalleryTest, PicturesFolderComesFromXdgUserDirsElseHomePictures) {
    EXPECT_EQ(desktopPicturesDirectory(), (home.root() / "Pictures").string());   // nothing configured
    home.configurePictures("Bilder");
    EXPECT_EQ(desktopPicturesDirectory(), (home.root() / "Bilder").string());
    home.configurePictures("");   // configured as the home folder itself
    EXPECT_EQ(desktopPicturesDirectory(), (home.root() / "Pictures").string());
}

TEST_F(DesktopGalleryTest, CopiesCompletelyUnderUniqueTimeStampedNames) {
    home.configurePictures("Bilder");
    const fs::path source = writePicture("screenshot.png");
    const fs::path folder = home.root() / "Bilder" / "Zanzo Drawing";

    const std::string first = copyToDesktopGallery(source.string(), stamp);
    // The stamp is identical, so the name is already taken. The copy must get a number, starting
    // at (2), and must not overwrite the first one.
    const std::string second = copyToDesktopGallery(source.string(), stamp);   // the same second
    const std::string third = copyToDesktopGallery(source.string(), stamp);
    EXPECT_EQ(first, (folder / "Drawing 2024-05-17 09-08-07.png").string());
    EXPECT_EQ(second, (folder / "Drawing 2024-05-17 09-08-07 (2).png").string());
    EXPECT_EQ(third, (folder / "Drawing 2024-05-17 09-08-07 (3).png").string());
    for (const std::string& copy : {first, second, third}) EXPECT_EQ(readFile(copy), readFile(source)) << copy;
    // listing shows hidden files too, so a leftover temporary file would raise the count above 3.
    EXPECT_EQ(listing(folder).size(), 3u);   // no temporary file left over
    // The copy has to be readable for other users as well, not just for its owner.
    EXPECT_EQ(fs::status(first).permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(DesktopGalleryTest, BadSourcesAnswerFalseAndLeaveNothing) {
    testing_support::LogCapture log;
    const fs::path pictures = home.root() / "Pictures";

    EXPECT_EQ(copyToDesktopGallery((home.root() / "missing.png").string(), stamp), "");
    EXPECT_TRUE(log.contains("DesktopHost: cannot read the picture"));

    // The name ends in .png but the content lacks the signature, so this shows that the bytes
    // decide and not the extension.
    std::ofstream(home.root() / "notes.png") << "not a picture at all";
    EXPECT_EQ(copyToDesktopGallery((home.root() / "notes.png").string(), stamp), "");
    EXPECT_TRUE(log.contains("is not a PNG picture"));

    fs::create_directory(home.root() / "folder.png");
    EXPECT_EQ(copyToDesktopGallery((home.root() / "folder.png").string(), stamp), "");

    // Holds both when the gallery folder was not created and when it is empty; a partial or
    // temporary file would break it.
    EXPECT_EQ(listing(pictures / "Zanzo Drawing"), std::vector<std::string>{});
}

TEST_F(DesktopGalleryTest, AGalleryThatCannotBeCreatedAnswersFalse) {
    testing_support::LogCapture log;
    // A plain file in the folder's place makes creating the subfolder fail even for root, which
    // removed write permission would not.
    std::ofstream(home.root() / "Pictures") << "a file where the folder should be";
    EXPECT_EQ(copyToDesktopGallery(writePicture("shot.png").string(), stamp), "");
    EXPECT_TRUE(log.contains("DesktopHost: cannot create"));
}
