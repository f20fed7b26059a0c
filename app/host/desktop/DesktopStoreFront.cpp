/*
 * Cuts the territory out of the locale name that the environment gives. The first variable with a
 * value decides alone, even when its locale has no territory.
 */
#include "app/host/desktop/DesktopStoreFront.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

std::string territoryForPosixLocale(const std::string& posixLocale) {
    const size_t underscore = posixLocale.find('_');
    if (underscore == std::string::npos) return {};
    const size_t end = posixLocale.find_first_of(".@", underscore + 1);
    // In "pt_BR.UTF-8" the underscore is at 2 and the dot at 5, so 5 - 2 - 1 = 2 characters are
    // taken: "BR".
    std::string territory = posixLocale.substr(underscore + 1, end == std::string::npos ? std::string::npos
                                                                                        : end - underscore - 1);
    const bool letters = territory.size() == 2 &&
                         std::all_of(territory.begin(), territory.end(), [](unsigned char c) { return std::isalpha(c); });
    // Lets a region code such as the "419" of "es_419" through.
    const bool digits = territory.size() == 3 &&
                        std::all_of(territory.begin(), territory.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!letters && !digits) return {};
    for (char& c : territory) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return territory;
}

std::string currentLocaleTerritory() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // With LC_ALL "C" and LANG "de_AT" the answer is "", since LANG is not reached.
        if (value && *value) return territoryForPosixLocale(value);
    }
    return {};
}
