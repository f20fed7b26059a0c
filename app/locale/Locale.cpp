/*
 * Decides which language the texts and the voice-over use and finds the strings and files for it.
 * Each of the two codes is worked out on first use, from the saved setting and then the device
 * language, and kept in a static field where an empty string means not yet known. A code leads
 * through localeList() to an English language name, which is also the folder name under
 * localization/; string tables are read on first lookup and kept per code. purgeCaches() drops
 * this state so that it is worked out again.
 */
#include "app/locale/Locale.h"

#include <algorithm>

#include "app/locale/DeviceLanguage.h"
#include "app/text/TextUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

using engine::FileUtils;
using engine::UserDefault;

std::string Locale::__code;
std::string Locale::__voiceOverCode;
std::vector<std::string> Locale::__voiceOverLocaleList;
bool Locale::_voiceOverLocaleListRead = false;
std::map<std::string, std::map<std::string, std::string>> Locale::_strings;

namespace {

constexpr const char* kStringsFileName = "Localized.strings";
constexpr const char* kVoiceOverListFileName = "voice-over-locale-list.txt";
constexpr const char* kLocalizationFolder = "localization/";

}  // namespace

// Entries are added to the table, so a key that is already there takes the newer value. A value
// ends at a second "=": "a = b = c" stores b under a.
void parseLocalizedStrings(const std::string& text, std::map<std::string, std::string>& table) {
    for (const std::string& line : split_string(text, '\n')) {
        if (line.empty()) continue;
        const std::vector<std::string> pieces = split_string(line, '=');
        if (pieces.size() < 2) continue;
        table[trim(pieces[0])] = trim(pieces[1]);
    }
}

const Locale::LocaleList& Locale::localeList() {
    // A function-local static: built once, under the compiler's initialisation guard.
    static const LocaleList list = {
        {"ar", {"العربية", "Arabic"}},
        {"bg", {"Български", "Bulgarian"}},
        {"ca", {"Català", "Catalan"}},
        {"cs", {"Čeština", "Czech"}},
        {"da", {"Dansk", "Danish"}},
        {"de", {"Deutsch", "German"}},
        {"el", {"Ελληνικά", "Greek"}},
        {"en", {"English", "English"}},
        {"es", {"Español", "Spanish"}},
        {"et", {"Eesti", "Estonian"}},
        {"fi", {"Suomi", "Finnish"}},
        {"fil", {"Filipino", "Filipino"}},
        {"fr", {"Français", "French"}},
        {"he", {"עברית", "Hebrew"}},
        {"hi", {"हिन्दी", "Hindi"}},
        {"hr", {"Hrvatski", "Croatian"}},
        {"hu", {"Magyarul", "Hungarian"}},
        {"id", {"Bahasa Indonesia", "Indonesian"}},
        {"it", {"Italiano", "Italian"}},
        {"iw", {"עִברִית", "Hebrew"}},
        {"ja", {"日本語", "Japanese"}},
        {"ko", {"한국어", "Korean"}},
        {"lt", {"Lietuvių", "Lithuanian"}},
        {"lv", {"Latviešu", "Latvian"}},
        {"ml", {"മലയാളം", "Malayalam"}},
        {"ms", {"Melayu", "Malay"}},
        {"nb", {"Norsk Bokmål", "Norwegian"}},
        {"nl", {"Nederlands", "Dutch"}},
        {"pl", {"Polszczyzna", "Polish"}},
        {"pt", {"Português", "Portuguese"}},
        {"pt-BR", {"Português", "Portuguese-Brazil"}},
        {"ro", {"Română", "Romanian"}},
        {"ru", {"Русский", "Russian"}},
        {"sk", {"Slovenčina", "Slovak"}},
        {"sl", {"Slovenščina", "Slovenian"}},
        {"sr", {"Српски", "Serbian"}},
        {"sv", {"Svenska", "Swedish"}},
        {"th", {"ไทย", "Thai"}},
        {"tr", {"Türkçe", "Turkish"}},
        {"uk", {"Українська", "Ukrainian"}},
        {"vi", {"Tiếng Việt", "Vietnamese"}},
        {"zh", {"中國傳統的", "Chinese-Traditional"}},
        {"zh-Hans", {"简体中文", "Chinese-Simplified"}},
        {"zh-Hant", {"中國傳統的", "Chinese-Traditional"}},
    };
    return list;
}

// An unknown code counts as English.
const std::string& Locale::_englishName(const std::string& code) {
    static const std::string english = "English";
    const auto& list = localeList();
    const auto it = list.find(code);
    return it == list.end() ? english : it->second.second;
}

std::string Locale::deviceShortCode() {
    std::string device = currentDeviceLanguageCode();
    if (device == "he") return "iw";
    if (device == "zh") return "zh-Hant";
    // These codes are let through before the cut to two letters, which would turn "fil" into "fi",
    // Finnish. Other codes are shortened, and an empty or one-letter one gives the default.
    if (device == "fil" || device == "zh-Hant" || device == "zh-Hans" || device == "pt-BR") return device;
    const std::string code = device.substr(0, 2);
    return code.size() < 2 ? std::string(defaultLocale) : code;
}

// A saved choice wins over the device language. The result is kept, so a later change of the
// device language goes unnoticed until the cached code is emptied.
std::string Locale::shortCode() {
    if (__code.empty()) {
        __code = UserDefault::getInstance()->getStringForKey(userDefaultsKey, "");
        if (__code.empty()) __code = deviceShortCode();
    }
    return __code;
}

// Without persist the choice lasts until the next set, purgeCaches() or the end of the process.
// String tables are kept per code, so a switch needs no purge.
void Locale::setCode(const std::string& code, bool persist) {
    __code = code;
    if (persist) UserDefault::getInstance()->setStringForKey(userDefaultsKey, code);
}

std::string Locale::voiceOverShortCode() {
    if (__voiceOverCode.empty()) {
        std::string code = UserDefault::getInstance()->getStringForKey(userDefaultsVoiceOverKey, "");
        if (code.empty()) code = deviceShortCode();
        const auto& offered = voiceOverLocaleList();
        if (std::find(offered.begin(), offered.end(), code) == offered.end()) {
            // The list names each language once, by its first code ("he", "zh"), while the device
            // gives the other code of the same language ("iw", "zh-Hant"). Those share the
            // resource folder, so take the offered code of that folder rather than English.
            const std::string& folder = _englishName(code);
            // A code missing from localeList() has the folder "English" here and so finds an
            // offered English entry; with an empty list the default is taken.
            const auto same = std::find_if(offered.begin(), offered.end(),
                                           [&](const std::string& c) { return _englishName(c) == folder; });
            code = same != offered.end() ? *same : std::string(defaultLocale);
        }
        __voiceOverCode = code;
    }
    return __voiceOverCode;
}

void Locale::setVoiceOverCode(const std::string& code, bool persist) {
    __voiceOverCode = code;
    if (persist) UserDefault::getInstance()->setStringForKey(userDefaultsVoiceOverKey, code);
}

// A failed read leaves the list empty and is not tried again before purgeCaches(). The reference
// is to the static itself, so a purge empties it for a caller who still holds it.
const std::vector<std::string>& Locale::voiceOverLocaleList() {
    if (_voiceOverLocaleListRead) return __voiceOverLocaleList;
    _voiceOverLocaleListRead = true;   // read once, whatever the outcome

    FileUtils* files = FileUtils::getInstance();
    std::string text;
    if (files->isFileExist(kVoiceOverListFileName)) text = files->getStringFromFile(kVoiceOverListFileName);
    if (text.empty()) {
        engine::log("Locale: can't read - voice over locale list");
        return __voiceOverLocaleList;
    }
    __voiceOverLocaleList = parseVoiceOverLocaleList(text);
    return __voiceOverLocaleList;
}

std::vector<std::string> parseVoiceOverLocaleList(const std::string& text) {
    std::vector<std::string> codes;
    for (std::string line : split_string(text, '\n')) {
        // A list saved with Windows line ends keeps a '\r' on every line; it is not part of a name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        for (const auto& [code, names] : Locale::localeList()) {
            // Lines must match an English name exactly; others are dropped. The break takes one
            // code per line, although "he" and "iw" are both named Hebrew.
            if (names.second == line) {
                codes.push_back(code);
                break;
            }
        }
    }
    return codes;
}

// An empty code means the current language. An unknown one gives "English" even when the native
// name is asked for.
std::string Locale::longCode(const std::string& code, bool native) {
    const std::string c = code.empty() ? shortCode() : code;
    const auto& list = localeList();
    const auto it = list.find(c);
    if (it == list.end()) return "English";
    return native ? it->second.first : it->second.second;
}

std::string Locale::localizedPathForResource(const std::string& resource, const std::string& code) {
    const std::string c = code.empty() ? shortCode() : code;
    FileUtils* files = FileUtils::getInstance();
    auto candidateFor = [&](const std::string& forCode) {
        return kLocalizationFolder + longCode(forCode, false) + "/" + resource;
    };
    // The tries run from the closest match to the loosest: for "zh-Hans", the Chinese-Simplified
    // folder, then Chinese-Traditional, then the default language's folder, and at last the bare
    // resource name, returned without a check that it exists.
    std::string candidate = candidateFor(c);
    if (!files->isFileExist(candidate) && c == "zh-Hans") candidate = candidateFor("zh-Hant");
    if (!files->isFileExist(candidate)) candidate = candidateFor(defaultLocale);
    return files->isFileExist(candidate) ? candidate : resource;
}

std::string Locale::localizedPathForVoiceOverResource(const std::string& resource) {
    return localizedPathForResource(resource, voiceOverShortCode());
}

void Locale::_loadStrings(const std::string& code, std::map<std::string, std::string>& table) {
    FileUtils* files = FileUtils::getInstance();
    // The language folder is settled once, before the roots are walked, so each root is asked for
    // the same relative path. The two are joined as they are: a root has to end in its own
    // separator.
    const std::string relative = localizedPathForResource(kStringsFileName, code);
    // Every search path that holds the file contributes, in search order (a later one overrides).
    for (const std::string& root : files->getSearchPaths()) {
        const std::string path = root + relative;
        if (!files->isFileExist(path)) continue;
        parseLocalizedStrings(files->getStringFromFile(path), table);
    }
}

std::string Locale::localizedString(const std::string& key, const std::string& code) {
    const std::string c = code.empty() ? shortCode() : code;
    auto& table = _strings[c];
    if (table.empty()) _loadStrings(c, table);   // an empty table is looked for again next time
    const auto it = table.find(key);
    if (it != table.end()) return it->second;
    if (c == defaultLocale) return key;
    // The second call runs with the default code, so the check above ends the search there; a key
    // found in neither table comes back as its own text.
    return localizedString(key, defaultLocale);
}

// Saved settings are left alone and are read again on next use, while codes set without persist
// are lost.
void Locale::purgeCaches() {
    __code.clear();
    __voiceOverCode.clear();
    __voiceOverLocaleList.clear();
    _voiceOverLocaleListRead = false;
    _strings.clear();
}
