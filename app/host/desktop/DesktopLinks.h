#pragma once
// Which links the desktop host opens. Only web and mail addresses go to the desktop's opener;
// a store link of the Android host becomes the store's web page; everything else (file:,
// javascript:, intent:, other apps' schemes, text with spaces or control bytes) is refused.
#include <optional>
#include <string>

// The address to open for `link`, or nullopt when it must not be opened:
//   http://host..., https://host...     as they are (the scheme in any case)
//   mailto:someone...                   as it is
//   market://details?id=<package>[&k=v] https://play.google.com/store/apps/details?id=<package>[&k=v]
std::optional<std::string> desktopAddressFor(const std::string& link);

// True for an Android package name as the store uses it: letters, digits, "_" and ".".
bool isStorePackageName(const std::string& name);
