// Fuzzes the host bridge's text conversions and the desktop host's link filter. The first byte
// chooses how the rest is read: as UTF-8 text or as UTF-16 code units (little-endian pairs).
// Conversions never fail: valid UTF-8 comes back unchanged through UTF-16, any UTF-16 gives valid
// UTF-8 whose UTF-16 form converts back to the same UTF-8. A link the filter lets through is a
// web or mail address without spaces or control bytes.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/host/desktop/DesktopLinks.h"
#include "app/host/jni/Utf16.h"

namespace {

// A strict UTF-8 check (shortest forms, no surrogates, at most U+10FFFF), written apart from the
// code under test.
bool isValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t >> 6) != 2) return false;
            c = (c << 6) | (t & 0x3F);
        }
        if ((n == 2 && c < 0x80) || (n == 3 && c < 0x800) || (n == 4 && c < 0x10000) || c > 0x10FFFF ||
            (c >= 0xD800 && c <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

bool startsWithIgnoringCase(const std::string& s, const char* prefix) {
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = bytes[0];
    ++bytes;
    --size;
    if (mode & 1) {
        std::u16string units;
        for (size_t i = 0; i + 1 < size; i += 2) units += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        const std::string utf8 = utf16ToUtf8(units);
        if (!isValidUtf8(utf8) || utf16ToUtf8(utf8ToUtf16(utf8)) != utf8) __builtin_trap();
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    const std::u16string units = utf8ToUtf16(text);
    const std::string back = utf16ToUtf8(units);
    if (!isValidUtf8(back)) __builtin_trap();
    if (isValidUtf8(text) && back != text) __builtin_trap();

    if (const std::optional<std::string> address = desktopAddressFor(text)) {
        if (!startsWithIgnoringCase(*address, "http://") && !startsWithIgnoringCase(*address, "https://") &&
            !startsWithIgnoringCase(*address, "mailto:"))
            __builtin_trap();
        for (const char c : *address)
            if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) __builtin_trap();
    }
    (void)isStorePackageName(text);
    return 0;
}
