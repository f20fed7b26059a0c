// The resource archive: its text file lists exactly its entries after a "Version: " line, every
// entry is a sound the game finds through the unpacked "sounds" folder, and the bytes never vary.
#include <gtest/gtest.h>

#include <minizip/unzip.h>

#include "tests/tools/assetgen_sounds/AudioProbe.h"
#include "tools/assetgen/archive/Archive.h"
#include "tools/assetgen/archive/ZipBuilder.h"
#include "tools/assetgen/sounds/SoundCatalogue.h"

namespace {

namespace fs = std::filesystem;

// dosDate stays in the packed DOS form that minizip reports, date in the high 16 bits and time in
// the low 16, so a test can compare the whole stamp as one number.
struct ZipItem {
    std::string name;
    std::string bytes;
    uLong dosDate;
    uLong externalAttributes;
};

// Every entry with its contents, read with minizip's reader as the game reads it.
std::vector<ZipItem> readZip(const fs::path& path) {
    std::vector<ZipItem> items;
    unzFile zip = unzOpen64(path.c_str());
    EXPECT_NE(zip, nullptr);
    // EXPECT_NE only records the failure and ASSERT cannot be used in a function that returns a
    // value, so this return keeps the null handle away from the calls below.
    if (!zip) return items;
    // Entries come in the order of the zip's own directory, which lets the callers check the order
    // on disk as well as the names.
    for (int s = unzGoToFirstFile(zip); s == UNZ_OK; s = unzGoToNextFile(zip)) {
        char name[512];
        unz_file_info64 info;
        EXPECT_EQ(unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0), UNZ_OK);
        EXPECT_EQ(unzOpenCurrentFile(zip), UNZ_OK);
        // Sized from the directory, so a single read must deliver the entire entry. An empty entry
        // reads 0 bytes and still matches.
        std::string bytes(info.uncompressed_size, '\0');
        EXPECT_EQ(unzReadCurrentFile(zip, bytes.data(), static_cast<unsigned>(bytes.size())), static_cast<int>(bytes.size()));
        // minizip compares the CRC when a fully read entry is closed, so this result has to be
        // checked too.
        EXPECT_EQ(unzCloseCurrentFile(zip), UNZ_OK) << "CRC mismatch in " << name;
        items.push_back({name, bytes, info.dosDate, info.external_fa});
    }
    unzClose(zip);
    return items;
}

TEST(Archive, TextFileListsExactlyTheArchiveEntriesAfterItsVersion) {
    const auto out = probe::freshDir("archive");
    ASSERT_TRUE(assetgen::generateArchive({out, ZANZO_REPO_ASSETS_DIR, {}, true, 2}));
    const std::string text = probe::readFile(out / "compressable/compressed.txt");
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test.
    ASSERT_EQ(text.rfind("Version: ", 0), 0u);
    EXPECT_NE(text.back(), '\n') << "a final line end could read as an empty entry";
    EXPECT_EQ(text.find('\r'), std::string::npos);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The version line and at least one entry must exist before lines[0] and lines.begin() + 1 are
    // used below.
    ASSERT_GE(lines.size(), 2u);
    // "Version: " is 9 characters long, so the rest of the line is the version: eight lower-case
    // hex digits.
    const std::string version = lines[0].substr(9);
    EXPECT_EQ(version.size(), 8u);
    EXPECT_EQ(version.find_first_not_of("0123456789abcdef"), std::string::npos);

    const auto items = readZip(out / "compressable/compressed.zip");
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.name);
    // The vectors are compared element by element, so the listing must have the same order as the
    // zip, not just the same names.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), names);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));

    std::vector<std::string> expected;
    for (const auto& e : assetgen::soundCatalogue()) {
        // Catalogue entries with another placement must stay out of the archive. The comparison
        // below would report one as an extra name.
        if (e.placement == assetgen::SoundEntry::Placement::Archive) expected.push_back("sounds/" + e.file);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(item.name.rfind("sounds/", 0), 0u);
        EXPECT_NE(item.name.back(), '/') << "no directory entries: the game would open them as files";
        // In DOS form the high half 0x0021 is year 0 (1980), month 1 shifted left by 5, plus day
        // 1, and the low half is midnight. A real clock time here would make the bytes differ
        // between builds.
        EXPECT_EQ(item.dosDate, 0x00210000u) << "time stamp not fixed";
        // Whatever does not end in .wav has to decode as MP3, so an entry of a third kind would
        // fail here.
        if (item.name.ends_with(".wav")) EXPECT_TRUE(probe::parseWav(item.bytes).has_value());
        else EXPECT_TRUE(probe::decodeMp3(item.bytes).has_value());
    }
    // What the game's listing reader makes of it.
    const auto listing = assetgen::parseArchiveListing(text);
    ASSERT_TRUE(listing.has_value());
    EXPECT_EQ(listing->version, version);
    EXPECT_EQ(listing->entries, names);
}

// Builds the same content in two folders and compares the bytes, then builds again over the first
// folder and looks at the file's write time.
TEST(Archive, TwoBuildsGiveTheSameBytesAndARebuildTouchesNothing) {
    const auto a = probe::freshDir("archive-a"), b = probe::freshDir("archive-b");
    ASSERT_TRUE(assetgen::generateArchive({a, ZANZO_REPO_ASSETS_DIR, {}, true, 1}));
    // The job count differs from the first build, 3 against 1, so output that depended on the
    // order in which jobs finish would show up as a difference.
    ASSERT_TRUE(assetgen::generateArchive({b, ZANZO_REPO_ASSETS_DIR, {}, true, 3}));
    for (const char* f : {"compressable/compressed.zip", "compressable/compressed.txt"}) {
        EXPECT_EQ(probe::readFile(a / f), probe::readFile(b / f)) << f;
    }
    // Equal bytes could also come from writing the file again. An unchanged write time shows that
    // the existing zip was left alone.
    const auto before = fs::last_write_time(a / "compressable/compressed.zip");
    ASSERT_TRUE(assetgen::generateArchive({a, ZANZO_REPO_ASSETS_DIR, {}, true, 1}));
    EXPECT_EQ(fs::last_write_time(a / "compressable/compressed.zip"), before);
}

TEST(Archive, ListingDisagreeingWithTheArchiveFailsTheCheck) {
    const auto out = probe::freshDir("archive-tampered");
    ASSERT_TRUE(assetgen::generateArchive({out, ZANZO_REPO_ASSETS_DIR, {}, true, 2}));
    // A stale listing (one entry more than the archive) must not pass as up to date.
    const fs::path txt = out / "compressable/compressed.txt";
    std::string text = probe::readFile(txt);
    // The listing has no final line end, so the added text starts with one to put the extra name
    // on its own line. The temporary stream closes at the end of this statement, so the next call
    // sees the full text.
    std::ofstream(txt, std::ios::binary | std::ios::trunc) << text << "\nsounds/extra.wav";
    EXPECT_FALSE(assetgen::generateArchive({out, ZANZO_REPO_ASSETS_DIR, {}, true, 2}));
}

TEST(Archive, ListingReaderFollowsTheGamesRules) {
    // Each row gives the text, whether a version is found, and then the version and entries
    // expected. In the second row "note" is not an entry because it comes before the version line.
    // In the fourth the search passes the empty version and takes "3" from the next line.
    const struct { const char* text; bool hasVersion; std::string version; std::vector<std::string> entries; } cases[] = {
        {"Version: 7\na.wav\nb/c.mp3", true, "7", {"a.wav", "b/c.mp3"}},
        {"note\nxx Version: 1.2 beta\na", true, "1.2 beta", {"a"}},   // searched anywhere, to the line end
        {"a.wav\nb.wav\n", false, "", {}},                            // no version: nothing to unpack
        {"Version: \nVersion: 3\na", true, "3", {"a"}},               // an empty version is not a version
        {"Version: 1\na\n", true, "1", {"a"}},                        // a final line end adds no entry
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto listing = assetgen::parseArchiveListing(c.text);
        // A mismatch ends the test here, so the skip below is reached only by rows that expect no
        // listing.
        ASSERT_EQ(listing.has_value(), c.hasVersion);
        if (!listing) continue;
        EXPECT_EQ(listing->version, c.version);
        EXPECT_EQ(listing->entries, c.entries);
    }
    const assetgen::ArchiveListing listing{"ab12", {"sounds/a.wav", "sounds/b.mp3"}};
    // The writer puts line ends between lines and none after the last, the form the first test
    // demands of the generated file.
    EXPECT_EQ(assetgen::formatArchiveListing(listing), "Version: ab12\nsounds/a.wav\nsounds/b.mp3");
}

TEST(Archive, ZipBuilderSortsEntriesAndRejectsARepeatedName) {
    // The names are passed out of order, and the contents cover a short text, a long run of one
    // character and an entry without any bytes.
    const auto zip = assetgen::buildZip({{"b.txt", "bee"}, {"a/x.txt", std::string(1000, 'x')}, {"empty", ""}});
    ASSERT_TRUE(zip.has_value());
    const auto dir = probe::freshDir("zip-builder");
    std::ofstream(dir / "t.zip", std::ios::binary) << *zip;
    const auto items = readZip(dir / "t.zip");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "a/x.txt");
    EXPECT_EQ(items[0].bytes, std::string(1000, 'x'));
    EXPECT_EQ(items[1].name, "b.txt");
    EXPECT_EQ(items[2].bytes, "");
    // The same three entries in another order must give an identical zip, so callers need not sort
    // what they pass in.
    EXPECT_EQ(*zip, *assetgen::buildZip({{"empty", ""}, {"b.txt", "bee"}, {"a/x.txt", std::string(1000, 'x')}}));
    // The two contents differ, so neither could stand for the other. The builder returns nothing
    // instead of picking one.
    EXPECT_FALSE(assetgen::buildZip({{"a", "1"}, {"a", "2"}}).has_value());
}

}  // namespace
