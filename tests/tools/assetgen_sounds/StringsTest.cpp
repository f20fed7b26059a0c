// The strings files and the voice-over list: every one of the 44 codes finds a strings file that
// the game's line rules read into every key, with real translations, and bad tables stop the build.
#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "tests/tools/assetgen_sounds/AudioProbe.h"
#include "tools/assetgen/strings/LanguageTable.h"
#include "tools/assetgen/strings/Strings.h"
#include "tools/assetgen/strings/StringsFile.h"

namespace {

namespace fs = std::filesystem;

// The game's reading of a strings file, written out here on its own so that the generator's
// parser is checked against it rather than against itself: split every line at each '=' (as a
// string stream read with '=' as line end would), keep the first two pieces trimmed.
std::map<std::string, std::string> readLikeTheGame(const std::string& text) {
    // Blank text comes out empty: the first erase then removes everything, and in the second npos
    // + 1 wraps to 0, which is a valid position in an empty string.
    auto trim = [](std::string s) {
        const char* ws = " \t\n\v\f\r";
        s.erase(0, s.find_first_not_of(ws));
        s.erase(s.find_last_not_of(ws) + 1);
        return s;
    };
    std::map<std::string, std::string> table;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line, '\n')) {
        if (line.empty()) continue;
        std::vector<std::string> pieces;
        std::istringstream parts(line);
        std::string piece;
        while (std::getline(parts, piece, '=')) pieces.push_back(piece);
        // A line without '=' gives one piece and is skipped, which is how comment lines drop out.
        // "a =" also gives one, because getline reports no empty piece after the final separator,
        // while "a = " gives two.
        if (pieces.size() < 2) continue;
        // Assignment lets a later line replace an earlier one with the same key. Trimming also
        // takes off the '\r' of a Windows line end.
        table[trim(pieces[0])] = trim(pieces[1]);
    }
    return table;
}

// Lines are kept exactly as written, without trimming. A file that cannot be opened gives an empty
// list, which the key count in the first test would catch.
std::vector<std::string> keysOf(const fs::path& keysFile) {
    std::vector<std::string> keys;
    std::ifstream in(keysFile);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') keys.push_back(line);
    }
    return keys;
}

// One line of languages.txt. Several codes may name the same folder, so the folder does not
// identify a code.
struct Language { std::string code, folder; };

// Reads the first two words of a line and ignores what follows; that the generator refuses such
// extra words is tested separately with a broken table.
std::vector<Language> languagesOf(const fs::path& file) {
    std::vector<Language> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Language l;
        words >> l.code >> l.folder;
        out.push_back(l);
    }
    return out;
}

const fs::path kStrings = fs::path(ZANZO_REPO_ASSETS_DIR) / "strings";

TEST(Strings, EveryCodeFindsAFullStringsFileWithRealTranslations) {
    const auto out = probe::freshDir("strings");
    ASSERT_TRUE(assetgen::generateStrings({out, ZANZO_REPO_ASSETS_DIR, {}, false, 2}));
    const auto languages = languagesOf(kStrings / "languages.txt");
    const auto keys = keysOf(kStrings / "keys.txt");
    ASSERT_EQ(languages.size(), 44u);
    EXPECT_EQ(keys.size(), 25u);
    // The reference for counting translated texts. It is read with this file's own reader, and its
    // at() throws if English lacks a key.
    const auto english = readLikeTheGame(probe::readFile(out / "localization/English/Localized.strings"));
    for (const Language& l : languages) {
        SCOPED_TRACE(l.code);
        const fs::path file = out / "localization" / l.folder / "Localized.strings";
        ASSERT_TRUE(fs::is_regular_file(file));
        const std::string text = probe::readFile(file);
        EXPECT_EQ(text.find('\r'), std::string::npos);
        const auto table = readLikeTheGame(text);
        // Equal sizes here and the presence of each key below together mean that the file has
        // exactly the listed keys, with no extra ones.
        EXPECT_EQ(table.size(), keys.size());
        size_t differing = 0;
        for (const std::string& key : keys) {
            ASSERT_TRUE(table.count(key)) << key;
            EXPECT_FALSE(table.at(key).empty()) << key;
            // Adds 1 when the text differs from the English one.
            differing += table.at(key) != english.at(key);
        }
        // English is the fallback, not a stand-in: other languages translate (nearly) everything.
        if (l.folder != "English") {
            // With 25 keys at least 21 texts must differ, which leaves room for up to four that
            // are the same in both languages, such as a short "OK".
            EXPECT_GE(differing, keys.size() - 4) << "looks untranslated";
        }
    }
    EXPECT_EQ(english.at("rateMe_Now"), "Rate now");
    // 44 codes, 42 folders: he/iw share Hebrew, zh/zh-Hant share Chinese-Traditional.
    size_t folders = 0;
    // Only directories count, so files placed next to the language folders do not change the
    // number.
    for (const auto& entry : fs::directory_iterator(out / "localization")) folders += entry.is_directory();
    EXPECT_EQ(folders, 42u);
}

TEST(Strings, TextsInOtherScriptsSurviveByteForByte) {
    const auto out = probe::freshDir("strings-scripts");
    ASSERT_TRUE(assetgen::generateStrings({out, ZANZO_REPO_ASSETS_DIR, {}, false, 1}));
    const struct { const char* folder; const char* key; const char* value; } cases[] = {
        {"Japanese", "rateMe_Later", "あとで"},
        {"Arabic", "rateMe_Later", "لاحقًا"},
        {"Hebrew", "Ok", "אישור"},
        {"Chinese-Simplified", "BTN_OPEN", "打开"},
        {"Chinese-Traditional", "BTN_OPEN", "開啟"},
        {"German", "BTN_OPEN", "ÖFFNEN"},
        {"Portuguese-Brazil", "loading", "Carregando..."},
    };
    for (const auto& c : cases) {
        auto table = readLikeTheGame(probe::readFile(out / "localization" / c.folder / "Localized.strings"));
        // Looking the key up with [] gives an empty text if it is absent, so that case fails as a
        // readable mismatch instead of an exception.
        EXPECT_EQ(table[c.key], c.value) << c.folder;
    }
}

TEST(Strings, ParserFollowsTheGamesLineRules) {
    // Each case goes through both the generator's parser and the reader in this file, so the two
    // cannot drift apart on these rules unnoticed.
    const struct { const char* text; std::map<std::string, std::string> expected; } cases[] = {
        {"rateMe_Now = Rate now\n", {{"rateMe_Now", "Rate now"}}},
        {"  key\t=\t value with  spaces \r\n", {{"key", "value with  spaces"}}},
        {"a = one = two\n", {{"a", "one"}}},                 // further pieces dropped
        {"a = \n", {{"a", ""}}},                             // a blank second piece counts
        {"a =\n", {}},                                       // nothing after the only '='
        {"a ==b\n", {{"a", ""}}},                            // two in a row: an empty piece
        {"// a comment line\n\n\"q\" = \"x\";\n", {{"\"q\"", "\"x\";"}}},  // quotes stay
        {"a = 1\na = 2", {{"a", "2"}}},                      // last line wins, no final line end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(assetgen::parseStringsFile(c.text), c.expected) << c.text;
        EXPECT_EQ(readLikeTheGame(c.text), c.expected) << c.text;
    }
}

TEST(Strings, VoiceOverListHoldsExactEnglishNamesThatMapToDistinctCodes) {
    const auto out = probe::freshDir("voice-over");
    ASSERT_TRUE(assetgen::generateStrings({out, ZANZO_REPO_ASSETS_DIR, {}, false, 1}));
    const std::string text = probe::readFile(out / "voice-over-locale-list.txt");
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // The source list may carry '#' comment lines; they must not reach the generated file, where
    // each line is taken as a language name.
    EXPECT_EQ(text.find('#'), std::string::npos);
    const auto languages = languagesOf(kStrings / "languages.txt");
    std::set<std::string> codes;
    std::istringstream lines(text);
    size_t count = 0;
    for (std::string line; std::getline(lines, line);) {
        ASSERT_FALSE(line.empty());
        ++count;
        // The match is exact, so a difference in case or a trailing space fails. Where two codes
        // share a folder, the one listed first is found.
        const auto it = std::find_if(languages.begin(), languages.end(), [&](const Language& l) { return l.folder == line; });
        ASSERT_NE(it, languages.end()) << "\"" << line << "\" matches no language";
        // insert reports false for a code already present, which catches a language listed twice.
        EXPECT_TRUE(codes.insert(it->code).second) << line;
    }
    // An empty list would skip the loop and all its checks, so it is excluded here.
    EXPECT_GT(count, 0u);
    EXPECT_TRUE(codes.count("en"));
}

// Small broken tables in a scratch source folder, each of which must stop the build.
TEST(Strings, BrokenTablesFailTheBuild) {
    const std::string languages = "en English\nde German\n";
    const std::string keys = "Ok\nloading\n";
    const std::string good = R"({"Ok": "OK", "loading": "Loading..."})";
    // The tables are raw strings, so the \n in the line-end case reaches the JSON parser as an
    // escape. That file is valid JSON whose decoded text contains a line end, unlike the not-json
    // case, which cannot be parsed at all.
    const std::string goodDe = R"({"Ok": "OK", "loading": "Wird geladen..."})";
    // The first row is the control: it shows that a scratch folder laid out like this builds, so
    // that a failure in the other rows points to their altered table and not to the setup.
    const struct { const char* name; std::string languages, keys, english, german, voice; } cases[] = {
        {"good", languages, keys, good, goodDe, "English\nGerman\n"},
        {"missing-key", languages, keys, good, R"({"Ok": "OK"})", "English\n"},
        {"unknown-key", languages, keys, good, R"({"Ok": "OK", "loading": "x", "Okay": "y"})", "English\n"},
        {"equals-in-text", languages, keys, good, R"({"Ok": "OK", "loading": "a = b"})", "English\n"},
        {"line-end-in-text", languages, keys, good, R"({"Ok": "OK", "loading": "a\nb"})", "English\n"},
        {"padded-text", languages, keys, good, R"({"Ok": " OK", "loading": "x"})", "English\n"},
        {"not-json", languages, keys, good, "{\"Ok\": ", "English\n"},
        {"no-table", languages, keys, good, "", "English\n"},
        {"bad-language-line", "en English extra\n", keys, good, goodDe, "English\n"},
        {"repeated-code", "en English\nen German\n", keys, good, goodDe, "English\n"},
        {"voice-typo", languages, keys, good, goodDe, "Engish\n"},
        {"voice-empty", languages, keys, good, goodDe, "# nothing\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own source and output folder, so files of one case cannot help or
        // spoil another.
        const auto source = probe::freshDir(std::string("broken-src-") + c.name);
        fs::create_directories(source / "strings");
        std::ofstream(source / "strings/languages.txt") << c.languages;
        std::ofstream(source / "strings/keys.txt") << c.keys;
        std::ofstream(source / "strings/English.json") << c.english;
        // An empty text means that no German.json is written, which tests an absent table rather
        // than an empty one.
        if (!c.german.empty()) std::ofstream(source / "strings/German.json") << c.german;
        std::ofstream(source / "strings/voice-over-languages.txt") << c.voice;
        const auto out = probe::freshDir(std::string("broken-out-") + c.name);
        // Converting to std::string compares the characters; comparing the two literals directly
        // would compare addresses.
        EXPECT_EQ(assetgen::generateStrings({out, source, {}, false, 1}), std::string(c.name) == "good");
    }
}

}  // namespace
