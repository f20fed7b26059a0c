// Language codes, names, localised paths and strings, with strings files written into a
// temporary asset tree.
#include "app/locale/Locale.h"

#include <gtest/gtest.h>

#include "tests/app/locale/LocaleFixture.h"
#include "tests/support/LogCapture.h"

using engine::UserDefault;

namespace {

using LocaleTest = LocaleFixture;
using Table = std::map<std::string, std::string>;

}  // namespace

// The checks cover the size, both ends of the key order and a sample of rows, so adding or
// removing a language means changing the count here. "zh-Hant" comes last because "zh" is a prefix
// of it and "zh-Hans" differs first at 's', which sorts before 't'.
TEST(LocaleList, HasTheFortyFourCodesInByteOrderWithTheirNames) {
    const auto& list = Locale::localeList();
    ASSERT_EQ(list.size(), 44u);
    EXPECT_EQ(list.begin()->first, "ar");
    EXPECT_EQ(list.rbegin()->first, "zh-Hant");
    const struct { const char* code; const char* native; const char* english; } samples[] = {
        {"de", "Deutsch", "German"},
        {"fil", "Filipino", "Filipino"},
        {"nb", "Norsk Bokmål", "Norwegian"},
        {"pt-BR", "Português", "Portuguese-Brazil"},
        {"zh", "中國傳統的", "Chinese-Traditional"},
        {"zh-Hans", "简体中文", "Chinese-Simplified"},
    };
    // The presence check is an ASSERT because at() on a missing code would throw and hide which
    // code was absent.
    for (const auto& s : samples) {
        ASSERT_TRUE(list.count(s.code)) << s.code;
        EXPECT_EQ(list.at(s.code).first, s.native) << s.code;
        EXPECT_EQ(list.at(s.code).second, s.english) << s.code;
    }
    // The two Hebrew codes share the English name (one folder) but not the native one.
    EXPECT_EQ(list.at("he").second, list.at("iw").second);
    EXPECT_NE(list.at("he").first, list.at("iw").first);
}

// Each row goes from a device setting to a short code and from there to the folder name. The
// territory decides between the two Chinese scripts and between pt-BR and pt. Both Hebrew
// spellings end at "iw", although the list also has "he". A setting too short to hold a language
// code gives "en".
TEST_F(LocaleTest, DeviceLanguageMapsToAShortCode) {
    const struct { const char* lang; const char* code; const char* folder; } cases[] = {
        {"iw_IL.UTF-8", "iw", "Hebrew"},
        {"he_IL.UTF-8", "iw", "Hebrew"},
        {"zh", "zh-Hant", "Chinese-Traditional"},
        {"zh_TW.UTF-8", "zh-Hant", "Chinese-Traditional"},
        {"zh_CN.UTF-8", "zh-Hans", "Chinese-Simplified"},
        {"pt_BR.UTF-8", "pt-BR", "Portuguese-Brazil"},
        {"pt_PT.UTF-8", "pt", "Portuguese"},
        {"fil_PH.UTF-8", "fil", "Filipino"},
        {"deu", "de", "German"},        // longer codes are cut to two characters
        {"x", "en", "English"},         // one character
        {"C", "en", "English"},
        {nullptr, "en", "English"},     // no locale at all
    };
    for (const auto& c : cases) {
        testing_support::ScopedEnvironment local;
        local.setDeviceLanguage(c.lang);
        // The cache is not purged between rows, so deviceShortCode has to follow the current
        // device language on every call, unlike shortCode, which keeps its first answer.
        EXPECT_EQ(Locale::deviceShortCode(), c.code) << (c.lang ? c.lang : "(unset)");
        // With false as second argument longCode returns the English name, which doubles as the
        // folder name under localization/.
        EXPECT_EQ(Locale::longCode(Locale::deviceShortCode(), false), c.folder) << (c.lang ? c.lang : "(unset)");
    }
}

TEST_F(LocaleTest, StoredOverrideWinsOverTheDeviceAndTheCodeIsCached) {
    env.setDeviceLanguage("fr_FR.UTF-8");
    EXPECT_EQ(Locale::shortCode(), "fr");

    // Without this purge shortCode would go on answering "fr" from its cache and the stored code
    // would go unnoticed.
    Locale::purgeCaches();
    UserDefault::getInstance()->setStringForKey("appSpecifiedLocale", "de");
    EXPECT_EQ(Locale::shortCode(), "de");
    env.setDeviceLanguage("it_IT.UTF-8");
    // The device change has no effect for two reasons: the stored code outranks the device, and
    // the answer is cached by now.
    EXPECT_EQ(Locale::shortCode(), "de");

    // Cached, not re-read: a change in the store is seen only after the cache is forgotten.
    UserDefault::getInstance()->setStringForKey("appSpecifiedLocale", "es");
    EXPECT_EQ(Locale::shortCode(), "de");
}

// setCode takes effect at once in both modes; its second argument decides whether the code also
// goes to the settings store.
TEST_F(LocaleTest, SetCodePersistsOnlyWhenAsked) {
    Locale::setCode("ru", false);
    EXPECT_EQ(Locale::shortCode(), "ru");
    // The default "none" is no language code, so getting it back shows that the key was never
    // written.
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("appSpecifiedLocale", "none"), "none");

    Locale::setCode("ja", true);
    EXPECT_EQ(Locale::shortCode(), "ja");
    // Purging drops the code held in memory, so the "ja" that follows has to come from the store.
    Locale::purgeCaches();
    EXPECT_EQ(Locale::shortCode(), "ja");
}

// An empty code stands for the current interface code, and an unknown one gives "English" in both
// name forms, so callers get a usable folder name even for "xx".
TEST_F(LocaleTest, LongCodeGivesNativeOrEnglishNames) {
    Locale::setCode("ru", false);
    EXPECT_EQ(Locale::longCode("de", true), "Deutsch");
    EXPECT_EQ(Locale::longCode("de", false), "German");
    EXPECT_EQ(Locale::longCode("", true), "Русский");   // the interface code
    EXPECT_EQ(Locale::longCode("", false), "Russian");
    EXPECT_EQ(Locale::longCode("xx", true), "English");
    EXPECT_EQ(Locale::longCode("xx", false), "English");
}

// The search order is the language's own folder, then Chinese-Traditional for zh-Hans, then
// English, then the bare resource name. For example, title.png with zh-Hans is not in
// Chinese-Simplified, which holds just hans-only.png here, so the Traditional file is taken before
// the English one.
TEST_F(LocaleTest, LocalizedPathFallsBackThroughTraditionalChineseAndEnglish) {
    asset("localization/German/title.png", "de");
    asset("localization/English/title.png", "en");
    asset("localization/Chinese-Traditional/title.png", "zh");
    asset("localization/Chinese-Simplified/hans-only.png", "hans");
    asset("localization/German/german-only.png", "de");
    const struct { const char* resource; const char* code; const char* path; } cases[] = {
        {"title.png", "de", "localization/German/title.png"},
        {"title.png", "fr", "localization/English/title.png"},
        {"title.png", "zh-Hans", "localization/Chinese-Traditional/title.png"},
        {"title.png", "zh-Hant", "localization/Chinese-Traditional/title.png"},
        {"title.png", "xx", "localization/English/title.png"},
        {"hans-only.png", "zh-Hans", "localization/Chinese-Simplified/hans-only.png"},
        {"german-only.png", "fr", "german-only.png"},      // no English variant: the name itself
        {"german-only.png", "de", "localization/German/german-only.png"},
        {"missing.png", "de", "missing.png"},
    };
    // The expected paths are relative to the asset root. A resource found nowhere comes back
    // unchanged, so the result alone does not prove that a file exists.
    for (const auto& c : cases)
        EXPECT_EQ(Locale::localizedPathForResource(c.resource, c.code), c.path) << c.resource << " " << c.code;

    // The empty code in the next call is resolved through the interface code, which therefore has
    // to be set first.
    Locale::setCode("de", false);
    EXPECT_EQ(Locale::localizedPathForResource("title.png", ""), "localization/German/title.png");
}

TEST_F(LocaleTest, LocalizedPathFindsVariantsInAnySearchPath) {
    // The Italian file is written below this second folder alone, so a lookup limited to the first
    // search path would return plain "title.png".
    files()->addSearchPath(tmp / "extra");
    asset("localization/Italian/title.png", "it", "extra/");
    // The result leaves out "extra/": it is relative to whichever search path holds the file, and
    // has to be resolved through the search paths again when opened.
    EXPECT_EQ(Locale::localizedPathForResource("title.png", "it"), "localization/Italian/title.png");
}

// The value is the text between the first and the second equals sign, or up to the line end if
// there is no second one. So "a = b = c" gives "b" and "key==value" gives an empty value, while
// "key=" has nothing after its sign and yields no entry at all. Quotes, semicolons and slashes
// have no special meaning; they stay part of the key or value.
TEST(LocalizedStringsFormat, ParsesKeyValueLinesAndNothingElse) {
    const struct { const char* name; const char* text; Table expected; } cases[] = {
        {"spaces around equals", "rateMe_Now = Rate now\n", {{"rateMe_Now", "Rate now"}}},
        {"two equals signs", "a = b = c\n", {{"a", "b"}}},
        {"equals sign at the end", "key=\n", {}},
        {"no equals sign", "no equals here\n", {}},
        {"empty value between equals", "key==value\n", {{"key", ""}}},
        {"quotes and semicolon kept", "\"k\" = \"v\";\n", {{"\"k\"", "\"v\";"}}},
        {"comment marks kept", "// note = not a comment\n", {{"// note", "not a comment"}}},
        {"white space trimmed", "\t key \v= \f value \t\r\n", {{"key", "value"}}},
        {"windows line ends", "a = 1\r\nb = 2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"empty lines", "\n\na=1\n\n", {{"a", "1"}}},
        {"last line without end", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
        {"later line wins", "a=1\na=2\n", {{"a", "2"}}},
        {"UTF-8 text", "title = Malbuch für Kinder\n", {{"title", "Malbuch für Kinder"}}},
    };
    for (const auto& c : cases) {
        // A new table for each row keeps entries parsed from one text from showing up in the
        // comparison for the next.
        Table table;
        parseLocalizedStrings(c.text, table);
        EXPECT_EQ(table, c.expected) << c.name;
    }
}

// A lookup tries the language's table, then the English one, then returns the key itself.
// "loading" is missing in German and comes from English; "nowhere" is in neither file and comes
// back as it is.
TEST_F(LocaleTest, StringFallsBackToEnglishAndThenToTheKey) {
    asset("localization/German/Localized.strings", "Ok = Gut\nrateMe_Now = Jetzt bewerten\n");
    asset("localization/English/Localized.strings", "Ok = Ok\nrateMe_Now = Rate now\nloading = Loading\n");
    EXPECT_EQ(Locale::localizedString("rateMe_Now", "de"), "Jetzt bewerten");
    EXPECT_EQ(Locale::localizedString("loading", "de"), "Loading");
    EXPECT_EQ(Locale::localizedString("nowhere", "de"), "nowhere");
    EXPECT_EQ(Locale::localizedString("nowhere", "en"), "nowhere");
    // A language without its own file reads the English folder's.
    EXPECT_EQ(Locale::localizedString("rateMe_Now", "fr"), "Rate now");

    // As with paths, the empty code in the next lookup means the interface code, here German.
    Locale::setCode("de", false);
    EXPECT_EQ(Locale::localizedString("Ok", ""), "Gut");
}

// Both files are read into one table in search path order. The first gives a and b, the second
// replaces b and adds c, so a file in a later folder can override single strings without repeating
// the rest.
TEST_F(LocaleTest, StringsFilesOfAllSearchPathsMergeLaterOverridingEarlier) {
    files()->addSearchPath(tmp / "later");
    asset("localization/English/Localized.strings", "a = root\nb = root\n");
    asset("localization/English/Localized.strings", "b = later\nc = later\n", "later/");
    // This first lookup loads the table, so both files have to be written before it.
    EXPECT_EQ(Locale::localizedString("a", "en"), "root");
    EXPECT_EQ(Locale::localizedString("b", "en"), "later");
    EXPECT_EQ(Locale::localizedString("c", "en"), "later");
}

TEST_F(LocaleTest, StringsAreCachedButALanguageWithoutEntriesIsLookedForAgain) {
    // No strings file exists yet, so the "Ok" returned is the key itself. The file written next
    // uses "Fine" as its value so that a real hit can be told from this fallback.
    EXPECT_EQ(Locale::localizedString("Ok", "en"), "Ok");
    asset("localization/English/Localized.strings", "Ok = Fine\n");
    // The empty outcome of the first lookup was not kept; otherwise this would still return the
    // key.
    EXPECT_EQ(Locale::localizedString("Ok", "en"), "Fine");

    // Once loaded, the table stays: later changes to the file are not read.
    asset("localization/English/Localized.strings", "Ok = Changed\n");
    EXPECT_EQ(Locale::localizedString("Ok", "en"), "Fine");
}

// Each line is compared whole with the English names, and blank or unknown lines are skipped.
// Where codes share a name, the first in key order is reported: Hebrew gives "he" rather than
// "iw", and Chinese-Traditional gives "zh" rather than "zh-Hant".
TEST_F(LocaleTest, VoiceOverListMatchesEnglishNamesInFileOrder) {
    const struct { const char* name; const char* text; std::vector<std::string> codes; } cases[] = {
        {"unix lines", "German\nHebrew\n\nChinese-Traditional\nKlingon\nEnglish\n", {"de", "he", "zh", "en"}},
        {"windows lines", "German\r\nHebrew\r\nEnglish\r\n", {"de", "he", "en"}},
        {"names are not trimmed", " German\nGerman \nEnglish", {"en"}},
        {"nothing offered", "Klingon\n", {}},
    };
    for (const auto& c : cases) {
        // The list is cached after its first reading, so without the purge the second row would be
        // answered with the first row's codes.
        Locale::purgeCaches();
        asset("voice-over-locale-list.txt", c.text);
        EXPECT_EQ(Locale::voiceOverLocaleList(), c.codes) << c.name;
    }
}

// Unlike an empty strings table, a failed reading of this list is remembered: the file that
// appears later is not looked for until the caches are purged.
TEST_F(LocaleTest, MissingVoiceOverListIsLoggedOnceAndStaysEmpty) {
    testing_support::LogCapture log;
    EXPECT_TRUE(Locale::voiceOverLocaleList().empty());
    EXPECT_TRUE(log.contains("can't read - voice over locale list"));

    // Clearing the log here makes the later check speak for the second call alone.
    log.clear();
    asset("voice-over-locale-list.txt", "German\n");
    EXPECT_TRUE(Locale::voiceOverLocaleList().empty());
    EXPECT_FALSE(log.contains("voice over locale list"));
    // With nothing offered at all, the voice-over code still falls back to "en", so callers need
    // not handle an empty code.
    EXPECT_EQ(Locale::voiceOverShortCode(), "en");
}

// The wanted code is matched to the offered ones by folder name, and the offered code is returned.
// Device "he_IL" becomes "iw", whose folder is Hebrew; the list offers Hebrew as "he", so the
// answer is "he". A stored code that is not offered leads to "en", not to the device's language.
TEST_F(LocaleTest, VoiceOverCodeIsTheStoredOrDeviceCodeWhenOffered) {
    asset("voice-over-locale-list.txt", "English\nGerman\nHebrew\nChinese-Traditional\n");
    const struct { const char* stored; const char* device; const char* code; } cases[] = {
        {"", "de_DE.UTF-8", "de"},
        {"", "fr_FR.UTF-8", "en"},        // not offered
        {"de", "fr_FR.UTF-8", "de"},
        {"fr", "de_DE.UTF-8", "en"},      // a stored code that is not offered
        {"", "he_IL.UTF-8", "he"},        // the device's "iw" shares the folder of the offered "he"
        {"", "zh_TW.UTF-8", "zh"},        // "zh-Hant" shares the folder of the offered "zh"
        {"", "zh_CN.UTF-8", "en"},        // simplified Chinese is not offered
    };
    for (const auto& c : cases) {
        // Both the offered list and the chosen voice-over code may be left from the row before, so
        // the caches go before the new settings are read.
        Locale::purgeCaches();
        UserDefault::getInstance()->setStringForKey("appSpecifiedVoceiOverLocale", c.stored);
        env.setDeviceLanguage(c.device);
        EXPECT_EQ(Locale::voiceOverShortCode(), c.code) << c.stored << " / " << c.device;
    }
}

TEST_F(LocaleTest, VoiceOverCodeIsIndependentOfTheInterfaceCode) {
    asset("voice-over-locale-list.txt", "English\nGerman\n");
    asset("localization/German/voice/hello.mp3", "de");
    asset("localization/English/voice/hello.mp3", "en");
    // French has no files here. If voice paths followed the interface code, the lookup below would
    // fall back to the English file instead of finding the German one.
    Locale::setCode("fr", false);
    Locale::setVoiceOverCode("de", true);
    EXPECT_EQ(Locale::shortCode(), "fr");
    EXPECT_EQ(Locale::localizedPathForVoiceOverResource("voice/hello.mp3"), "localization/German/voice/hello.mp3");

    // After the purge the voice-over code has to be read back from the store, which shows that the
    // true passed above saved it.
    Locale::purgeCaches();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("appSpecifiedVoceiOverLocale", ""), "de");
    EXPECT_EQ(Locale::voiceOverShortCode(), "de");
    // The change applies to the next path lookup at once, with no purge in between.
    Locale::setVoiceOverCode("en", false);
    EXPECT_EQ(Locale::localizedPathForVoiceOverResource("voice/hello.mp3"), "localization/English/voice/hello.mp3");
}
