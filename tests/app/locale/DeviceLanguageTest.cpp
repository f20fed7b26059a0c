/*
 * Checks how a POSIX locale name becomes a short language code, and which environment variable
 * supplies that name.
 */
#include "app/locale/DeviceLanguage.h"

#include <gtest/gtest.h>

#include "tests/app/ScopedEnvironment.h"

TEST(DeviceLanguage, PosixLocaleNamesBecomeShortCodes) {
    // Encoding and modifier are cut off and case is evened out. The region matters only for
    // Brazilian Portuguese and for Chinese, where it selects the script; a bare "zh" stays as it
    // is.
    const struct { const char* posix; const char* code; } cases[] = {
        {"de_DE.UTF-8", "de"},      {"de_AT.UTF-8@euro", "de"}, {"en", "en"},
        {"pt_BR.UTF-8", "pt-BR"},   {"pt_PT.UTF-8", "pt"},      {"zh_CN.UTF-8", "zh-Hans"},
        {"zh_SG", "zh-Hans"},       {"zh_TW.UTF-8", "zh-Hant"}, {"zh_HK", "zh-Hant"},
        {"zh", "zh"},               {"fil_PH.UTF-8", "fil"},    {"he_IL.UTF-8", "he"},
        {"sr_RS@latin", "sr"},      {"FR_fr", "fr"},            {"C", ""},
        {"C.UTF-8", ""},            {"POSIX", ""},              {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(languageCodeForPosixLocale(c.posix), c.code) << c.posix;
}

TEST(DeviceLanguage, LcAllOverridesLcMessagesWhichOverridesLang) {
    testing_support::ScopedEnvironment env;
    // All three variables are set first, so the machine's own values play no part; each is then
    // taken away in turn to uncover the next.
    env.set("LANG", "de_DE.UTF-8");
    env.set("LC_MESSAGES", "fr_FR.UTF-8");
    env.set("LC_ALL", "it_IT.UTF-8");
    EXPECT_EQ(currentDeviceLanguageCode(), "it");
    env.set("LC_ALL", "");   // empty counts as unset
    EXPECT_EQ(currentDeviceLanguageCode(), "fr");
    env.set("LC_MESSAGES", nullptr);
    EXPECT_EQ(currentDeviceLanguageCode(), "de");
    env.set("LANG", nullptr);
    EXPECT_EQ(currentDeviceLanguageCode(), "");
}
