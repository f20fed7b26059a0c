#pragma once
// Locale: the language of the game's texts and localised pictures (the interface language) and,
// independently, of its spoken resources (the voice-over language); localised resource paths and
// localised strings.
//
// Codes are the 44 keys of localeList() ("en", "de", "pt-BR", "zh-Hans", ...). A code's English
// name is also the name of its folder under "localization/" ("de" -> "localization/German/").
// The interface language is the stored override "appSpecifiedLocale" or else the device's; the
// voice-over language is the stored "appSpecifiedVoceiOverLocale" or else the device's, and "en"
// when the voice-over list does not offer it.
//
// Strings come from the files "Localized.strings" (one `key = value` per line, see
// parseLocalizedStrings) of a language folder, merged over every search path in order, a later
// file overriding an earlier one. A missing text falls back to English and then to the key.
//
// Everything is cached for the process (purgeCaches forgets it). Main thread only, except
// localeList(), which may be called from any thread.
#include <map>
#include <string>
#include <utility>
#include <vector>

class Locale {
public:
    static constexpr const char* userDefaultsKey = "appSpecifiedLocale";
    static constexpr const char* userDefaultsVoiceOverKey = "appSpecifiedVoceiOverLocale";
    static constexpr const char* defaultLocale = "en";

    // code -> (native name, English name), ordered by code as byte strings.
    using LocaleList = std::map<std::string, std::pair<std::string, std::string>>;

    // The device language mapped to a code: "he" -> "iw", "zh" -> "zh-Hant"; "fil", "zh-Hant",
    // "zh-Hans" and "pt-BR" kept; anything else cut to its first two characters; "en" when that
    // leaves fewer than two.
    static std::string deviceShortCode();

    static std::string shortCode();                                   // interface language
    static void setCode(const std::string& code, bool persist);       // persist: also store it
    static std::string voiceOverShortCode();                          // voice-over language
    static void setVoiceOverCode(const std::string& code, bool persist);

    static const LocaleList& localeList();
    // The codes offered for voice-over, in the order of the lines of "voice-over-locale-list.txt"
    // (one English name per line). Read once per process; empty when the file is missing.
    static const std::vector<std::string>& voiceOverLocaleList();

    // Native (native = true) or English name of `code` ("" = the interface code); "English" for a
    // code not in the list.
    static std::string longCode(const std::string& code, bool native);

    // "localization/<English name of code>/<resource>" when that file exists in the search paths;
    // else the same for "zh-Hant" (only when code is "zh-Hans"), then for "en"; else `resource`
    // unchanged. `code` "" = the interface code. The result is a relative name.
    static std::string localizedPathForResource(const std::string& resource, const std::string& code);
    static std::string localizedPathForVoiceOverResource(const std::string& resource);

    // The text of `key` in `code` ("" = the interface code); else its English text; else `key`.
    static std::string localizedString(const std::string& key, const std::string& code);

    // Forgets the cached codes, the voice-over list and the strings (not the locale list, which
    // never changes). For tests, and for a host that changes the device language under us.
    static void purgeCaches();

    Locale() = delete;

private:
    static const std::string& _englishName(const std::string& code);
    static void _loadStrings(const std::string& code, std::map<std::string, std::string>& table);

    static std::string __code;
    static std::string __voiceOverCode;
    static std::vector<std::string> __voiceOverLocaleList;
    static bool _voiceOverLocaleListRead;
    static std::map<std::string, std::map<std::string, std::string>> _strings;   // code -> key -> text
};

// The strings file format: lines end at '\n' and are split at every '='; a line with fewer than
// two pieces is skipped; key and value are the first two pieces with " \t\n\v\f\r" trimmed from
// both ends (further pieces are dropped). Nothing else is interpreted: quotes, semicolons and
// comment marks stay part of the key or value. Entries are added to `table`, replacing equal keys.
void parseLocalizedStrings(const std::string& text, std::map<std::string, std::string>& table);

// The voice-over list format: one English language name per line ("German"; a trailing '\r' is
// dropped); each name of the locale list gives its code, in the order of the lines; other lines
// are skipped.
std::vector<std::string> parseVoiceOverLocaleList(const std::string& text);
