/*
 * Describes the machine from small system files, uname and the list of network interfaces. Reading
 * is kept apart from interpreting: the functions that take text or an interface list do no input
 * of their own and can be tried with made-up data. A source that cannot be read leads to a plainer
 * answer, such as "Linux", "Desktop" or false, not to an error.
 */
#include "app/host/desktop/DesktopSystemInfo.h"

#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>

#include <fstream>

#include "app/text/TextUtils.h"
#include "engine/base/Log.h"

namespace {

std::string readSmallFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    // Room for one read of at most 4096 bytes; gcount then cuts the text to what arrived, and a
    // longer file loses its end.
    std::string text(4096, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    return text;
}

// An os-release value: unquoted, or in single or double quotes, with "\x" standing for x.
std::string unquoted(const std::string& value) {
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front())
        return value;
    std::string result;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
        // Skips the backslash and keeps the character after it. The bound stops a backslash just
        // before the closing quote from taking that quote.
        if (value[i] == '\\' && i + 2 < value.size()) ++i;
        result += value[i];
    }
    return result;
}

}  // namespace

std::string osReleasePrettyName(const std::string& osRelease) {
    for (const std::string& line : split_string(osRelease, '\n')) {
        const std::string entry = trim(line);
        // 12 is the length of "PRETTY_NAME="; the first such line decides.
        if (entry.rfind("PRETTY_NAME=", 0) == 0) return unquoted(entry.substr(12));
    }
    return {};
}

std::string desktopSystemVersion() {
    std::string name = osReleasePrettyName(readSmallFile("/etc/os-release"));
    // Also tried when the first file exists but names no system.
    if (name.empty()) name = osReleasePrettyName(readSmallFile("/usr/lib/os-release"));
    utsname kernel{};
    const std::string release = uname(&kernel) == 0 ? std::string("Linux ") + kernel.release : std::string();
    if (name.empty()) return release.empty() ? "Linux" : release;
    return release.empty() ? name : name + ", " + release;
}

std::string deviceModelFromProductName(const std::string& productName) {
    // Takes off the line end that comes with the file, which would spoil the comparisons below.
    const std::string name = trim(productName);
    const std::string lower = tolower(name);
    for (const char* placeholder : {"to be filled by o.e.m.", "system product name", "default string", "not applicable",
                                    "none", "unknown", "o.e.m.", "oem"})
        if (lower == placeholder) return "Desktop";
    return name.empty() ? "Desktop" : name;
}

std::string desktopDeviceModel() { return deviceModelFromProductName(readSmallFile("/sys/class/dmi/id/product_name")); }

bool hasOutsideNetworkInterface(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs may list an interface without an address, and reading its family would follow
        // a null pointer.
        if (entry->ifa_addr == nullptr) continue;
        const int family = entry->ifa_addr->sa_family;
        // One interface that is up, is not loopback and has an IP address is enough; no server is
        // contacted.
        if ((entry->ifa_flags & IFF_UP) && !(entry->ifa_flags & IFF_LOOPBACK) && (family == AF_INET || family == AF_INET6))
            return true;
    }
    return false;
}

bool desktopInternetAvailable() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        engine::logAt(engine::LogLevel::Warning, "DesktopHost: cannot list the network interfaces");
        return false;
    }
    const bool available = hasOutsideNetworkInterface(interfaces);
    // The list belongs to this function and is freed once the answer no longer needs it.
    freeifaddrs(interfaces);
    return available;
}
