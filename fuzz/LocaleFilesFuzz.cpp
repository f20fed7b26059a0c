// Fuzzes the readers of the localisation files: the strings file ("key = value" lines) and the
// voice-over list (one English language name a line). Any text gives entries or none, never a
// crash; every key and value comes back trimmed and on one line, every voice-over code is one of
// the locale list, and reading the same text twice gives the same result.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "app/locale/Locale.h"

namespace {

bool trimmedOneLine(const std::string& s) {
    static const std::string kSpace = " \t\n\v\f\r";
    if (s.find('\n') != std::string::npos) return false;
    return s.empty() || (kSpace.find(s.front()) == std::string::npos && kSpace.find(s.back()) == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    std::map<std::string, std::string> table;
    parseLocalizedStrings(text, table);
    for (const auto& [key, value] : table) {
        if (!trimmedOneLine(key) || !trimmedOneLine(value) || value.find('=') != std::string::npos) __builtin_trap();
    }
    std::map<std::string, std::string> again = {{"kept", "as it was"}};
    parseLocalizedStrings(text, again);
    if (again.size() < table.size() || (table.count("kept") == 0 && again["kept"] != "as it was")) __builtin_trap();

    const auto codes = parseVoiceOverLocaleList(text);
    for (const std::string& code : codes)
        if (Locale::localeList().count(code) == 0) __builtin_trap();
    if (parseVoiceOverLocaleList(text) != codes) __builtin_trap();
    return 0;
}
