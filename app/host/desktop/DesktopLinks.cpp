/*
 * Decides from the text alone which links may be opened, by naming what is allowed and refusing
 * the rest. Unfit lengths and bytes are ruled out first, then the web, mail and store schemes are
 * tried in turn. Web and mail links come back unchanged, while a store link is rebuilt from its
 * checked parts.
 */
#include "app/host/desktop/DesktopLinks.h"

#include <algorithm>
#include <string_view>

#include "app/text/TextUtils.h"

namespace {

// Only `text` is lowered, so `lowerPrefix` must already be in lower case.
bool startsWithNoCase(const std::string& text, const std::string& lowerPrefix) {
    return text.size() >= lowerPrefix.size() && tolower(text.substr(0, lowerPrefix.size())) == lowerPrefix;
}

// Plain ASCII ranges, so the answer does not depend on the locale.
bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool isStorePackageName(const std::string& name) {
    return !name.empty() && name.size() <= 255 &&
           std::all_of(name.begin(), name.end(), [](char c) { return isLetterOrDigit(c) || c == '_' || c == '.'; });
}

std::optional<std::string> desktopAddressFor(const std::string& link) {
    // No spaces or control bytes anywhere: they are not part of an address and could only
    // confuse the programs that read it.
    if (link.empty() || link.size() > 8192 ||
        std::any_of(link.begin(), link.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }))
        return std::nullopt;

    for (const char* web : {"http://", "https://"}) {
        if (startsWithNoCase(link, web)) {
            const size_t host = std::char_traits<char>::length(web);
            if (link.size() == host || link[host] == '/') return std::nullopt;   // no host
            return link;
        }
    }
    if (startsWithNoCase(link, "mailto:")) return link.size() > 7 ? std::optional<std::string>(link) : std::nullopt;

    const std::string store = "market://details?id=";
    if (startsWithNoCase(link, store)) {
        const size_t end = link.find('&', store.size());
        // The prefix has 20 characters, so with "com.a.b&hl=de" after it `end` is 27, the package
        // is "com.a.b" and `rest` is "&hl=de", keeping its "&".
        const std::string package = link.substr(store.size(), end == std::string::npos ? std::string::npos : end - store.size());
        const std::string rest = end == std::string::npos ? std::string() : link.substr(end);
        const bool restIsPlain = std::all_of(rest.begin(), rest.end(), [](char c) {
            return isLetterOrDigit(c) || std::string_view("._~%=&+-").find(c) != std::string_view::npos;
        });
        if (!isStorePackageName(package) || !restIsPlain) return std::nullopt;
        return "https://play.google.com/store/apps/details?id=" + package + rest;
    }
    return std::nullopt;
}
