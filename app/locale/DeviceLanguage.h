#pragma once
// The device's language as a short code, the way the game's localisation expects it from the
// engine: the language alone ("de", "fil", "he"), except "pt-BR" for Brazilian Portuguese and
// "zh-Hans" / "zh-Hant" for Chinese written in simplified / traditional characters.
//
// On the desktop it comes from the environment's locale, the first non-empty one of LC_ALL,
// LC_MESSAGES and LANG (POSIX order), e.g. "pt_BR.UTF-8" gives "pt-BR", "zh_TW" gives "zh-Hant",
// "de_AT.UTF-8@euro" gives "de". "C", "POSIX" and an unset locale give "" (the caller's default).
#include <string>

std::string currentDeviceLanguageCode();

// The short code of one POSIX locale name such as "pt_BR.UTF-8" (the rule above).
std::string languageCodeForPosixLocale(const std::string& posixLocale);
