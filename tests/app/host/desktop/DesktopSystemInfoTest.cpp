/*
 * Feeds made-up input to the functions behind the desktop's system information: the text of an
 * os-release file, a hardware product name and a list of network interfaces. Each function takes
 * its input as an argument, so the expected answers do not depend on the machine that runs the
 * tests.
 */
#include "app/host/desktop/DesktopSystemInfo.h"

#include <gtest/gtest.h>

#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

// The value may stand in double quotes, in single quotes or bare. Within double quotes a backslash
// keeps the character after it. A line that starts with "#" does not count, and without the key
// the answer is empty.
TEST(DesktopSystemInfo, PrettyNameOfOsRelease) {
    const struct { const char* text; const char* name; } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n", "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Arch Linux'\n", "Arch Linux"},
        {"PRETTY_NAME=Plain\n", "Plain"},
        {"PRETTY_NAME=\"Say \\\"hi\\\" \\\\ there\"", "Say \"hi\" \\ there"},
        {"# PRETTY_NAME=\"commented\"\nID=x\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(osReleasePrettyName(c.text), c.name) << c.text;
}

// Blanks at the ends are dropped before the name is judged, so two spaces and a newline count as
// no name.
TEST(DesktopSystemInfo, DeviceModelHidesPlaceholders) {
    const struct { const char* product; const char* model; } cases[] = {
        {"ThinkPad X1 Carbon Gen 9\n", "ThinkPad X1 Carbon Gen 9"},
        {"", "Desktop"},
        {"  \n", "Desktop"},
        {"To be filled by O.E.M.\n", "Desktop"},
        {"System Product Name", "Desktop"},
        {"Default string", "Desktop"},
    };
    for (const auto& c : cases) EXPECT_EQ(deviceModelFromProductName(c.product), c.model) << c.product;
}

TEST(DesktopSystemInfo, InternetNeedsAnOutsideInterfaceThatIsUp) {
    sockaddr_in ipv4{};
    ipv4.sin_family = AF_INET;
    sockaddr_in6 ipv6{};
    ipv6.sin6_family = AF_INET6;
    sockaddr link{};
    link.sa_family = AF_PACKET;

    auto entry = [](const char* name, unsigned flags, sockaddr* address) {
        ifaddrs e{};
        e.ifa_name = const_cast<char*>(name);
        e.ifa_flags = flags;
        e.ifa_addr = address;
        return e;
    };
    ifaddrs loopback = entry("lo", IFF_UP | IFF_LOOPBACK | IFF_RUNNING, reinterpret_cast<sockaddr*>(&ipv4));
    ifaddrs down = entry("eth0", IFF_BROADCAST, reinterpret_cast<sockaddr*>(&ipv4));
    ifaddrs packetOnly = entry("eth1", IFF_UP | IFF_RUNNING, &link);
    ifaddrs noAddress = entry("tun0", IFF_UP, nullptr);
    ifaddrs wifi6 = entry("wlan0", IFF_UP | IFF_RUNNING, reinterpret_cast<sockaddr*>(&ipv6));

    // Four entries that each fail for another reason: loopback, not up, only a link-layer address,
    // and a null address, which getifaddrs may deliver and which must be tested before its family
    // is read.
    loopback.ifa_next = &down;
    down.ifa_next = &packetOnly;
    packetOnly.ifa_next = &noAddress;
    EXPECT_FALSE(hasOutsideNetworkInterface(&loopback));
    // One fitting entry at the very end turns the answer, and IPv6 alone is enough.
    noAddress.ifa_next = &wifi6;
    EXPECT_TRUE(hasOutsideNetworkInterface(&loopback));
    EXPECT_FALSE(hasOutsideNetworkInterface(nullptr));
}
