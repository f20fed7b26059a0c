// The desktop's store-front country: the territory of the environment's locale.
#include "app/host/desktop/DesktopStoreFront.h"
#include "app/host/desktop/DesktopHostBridge.h"
#include "app/host/HostCalls.h"
#include "tests/app/ScopedEnvironment.h"

#include <gtest/gtest.h>

// The territory stands between the underscore and the first "." or "@" and is put in capitals, so
// en_us.utf8 gives US. Two letters or three digits count, as in 419; ABCD and 1A have the wrong
// shape and give an empty string.
TEST(DesktopStoreFrontTest, TheTerritoryOfALocaleNameIsItsCountry) {
    const struct { const char* locale; const char* territory; } cases[] = {
        {"de_DE.UTF-8", "DE"}, {"de_AT.UTF-8@euro", "AT"}, {"pt_BR", "BR"}, {"en_us.utf8", "US"},
        {"es_419.UTF-8", "419"}, {"sr_RS@latin", "RS"}, {"C", ""}, {"POSIX", ""}, {"C.UTF-8", ""},
        {"en", ""}, {"", ""}, {"de_.UTF-8", ""}, {"xx_ABCD", ""}, {"xx_1A", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(territoryForPosixLocale(c.locale), c.territory) << c.locale;
}

// LC_ALL and LC_MESSAGES both come before LANG. An empty variable counts as unset: with LC_ALL
// empty, nl_BE.UTF-8 in LC_MESSAGES decides and gives BE.
TEST(DesktopStoreFrontTest, TheDesktopHostReportsTheLocaleTerritoryAndNoCurrency) {
    const struct { const char* lcAll; const char* lcMessages; const char* lang; const char* country; } cases[] = {
        {nullptr, nullptr, "fr_CA.UTF-8", "CA"},
        {"it_CH.UTF-8", nullptr, "fr_CA.UTF-8", "CH"},
        {"", "nl_BE.UTF-8", "fr_CA.UTF-8", "BE"},
        {nullptr, nullptr, "C.UTF-8", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    ScopedHostBridge scoped(std::make_shared<DesktopHostBridge>());
    for (const auto& c : cases) {
        testing_support::ScopedEnvironment env;
        // A nullptr in the table stands for a variable that is not set.
        env.set("LC_ALL", c.lcAll);
        env.set("LC_MESSAGES", c.lcMessages);
        env.set("LANG", c.lang);
        const StoreFrontCodes codes = getStoreFrontCodes();
        // The codes count as reported even when the locale names no country; the country is then
        // just empty.
        EXPECT_TRUE(codes.reported);
        EXPECT_EQ(codes.countryCode, c.country) << (c.lang ? c.lang : "(no LANG)");
        EXPECT_EQ(codes.currencyCode, "");
    }
}
