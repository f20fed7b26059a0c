#pragma once
// Conversions between the game's UTF-8 strings and the UTF-16 of Java strings. JNI's own
// "UTF" calls use modified UTF-8, which differs for characters outside the BMP (emoji in
// localised texts) and which Android's CheckJNI rejects, so the bridge converts itself.
// Malformed input never fails: each bad byte or unpaired surrogate becomes U+FFFD.
#include <string>

std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);
