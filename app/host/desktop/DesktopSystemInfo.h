#pragma once
// What the desktop host tells about the machine. The functions that take text or a list are the
// rules; the others apply them to this machine's files.
#include <ifaddrs.h>

#include <string>

// The value of PRETTY_NAME in the text of an os-release file (quotes and backslash escapes
// removed), or "" when it has none.
std::string osReleasePrettyName(const std::string& osRelease);
// "<PRETTY_NAME>, Linux <kernel release>" from /etc/os-release (or /usr/lib/os-release) and uname;
// either part alone when the other is unknown, "Linux" when both are.
std::string desktopSystemVersion();

// The machine's product name as the firmware gives it, or "Desktop" when it is empty or one of
// the placeholders boards ship with ("To be filled by O.E.M.", "System Product Name", ...).
std::string deviceModelFromProductName(const std::string& productName);
std::string desktopDeviceModel();   // from /sys/class/dmi/id/product_name

// True when the list holds an interface that is up, is not a loopback and has an IPv4 or IPv6
// address: a way out of the machine may exist (whether it reaches the Internet is not tested).
bool hasOutsideNetworkInterface(const ifaddrs* interfaces);
bool desktopInternetAvailable();     // over getifaddrs
