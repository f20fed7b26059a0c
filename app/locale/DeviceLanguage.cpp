/*
 * Cuts codeset and modifier off a locale name, splits it at the underscore and lets the territory
 * matter just for Portuguese and Chinese.
 */
#include "app/locale/DeviceLanguage.h"

#include <cstdlib>

#include "app/text/TextUtils.h"

std::string languageCodeForPosixLocale(const std::string& posixLocale) {
    // language[_territory][.codeset][@modifier]
    const std::string name = posixLocale.substr(0, posixLocale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return {};
    const size_t underscore = name.find('_');
    std::string language = tolower(name.substr(0, underscore));
    const std::string territory = underscore == std::string::npos ? "" : toupper(name.substr(underscore + 1));
    if (language == "pt" && territory == "BR") return "pt-BR";
    // Chinese with another territory, or with none, falls through to plain "zh".
    if (language == "zh") {
        if (territory == "CN" || territory == "SG") return "zh-Hans";
        if (territory == "TW" || territory == "HK" || territory == "MO") return "zh-Hant";
    }
    return language;
}

std::string currentDeviceLanguageCode() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides alone: LC_ALL=C gives an empty code even when LANG
        // names German.
        if (value && *value) return languageCodeForPosixLocale(value);
    }
    return {};
}
