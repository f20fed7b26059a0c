#pragma once
// The desktop's stand-in for an app store's store-front country: the territory of the
// environment's locale, from the first non-empty of LC_ALL, LC_MESSAGES and LANG (the order in
// which the game's language is read), e.g. "de_AT.UTF-8@euro" gives "AT". "C", "POSIX", a locale
// without a territory and an unset locale give "".
#include <string>

std::string currentLocaleTerritory();

// The territory of one POSIX locale name ("pt_BR.UTF-8" gives "BR"), upper-cased; "" when it has
// none or it is not two letters or three digits (a region code).
std::string territoryForPosixLocale(const std::string& posixLocale);
