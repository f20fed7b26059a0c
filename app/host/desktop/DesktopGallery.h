#pragma once
// The desktop's photo gallery: a "Zanzo Drawing" folder in the user's pictures folder.
#include <ctime>
#include <string>

// The user's home folder ($HOME when absolute, else the password database); "" without one.
std::string desktopHomeDirectory();

// The user's pictures folder: what `xdg-user-dir PICTURES` answers when that is an absolute
// folder other than the home folder itself (its answer when nothing is configured), else
// <home>/Pictures; "" without a home folder.
std::string desktopPicturesDirectory();

// Copies the PNG file `source` into <pictures>/Zanzo Drawing/ (created when missing) under the
// name "Drawing YYYY-MM-DD HH-MM-SS.png" from the local time of `stamp`, with " (2)", " (3)"...
// before ".png" when that name is taken. The bytes go to a hidden temporary file in the same
// folder, are flushed and checked against the source's size, and only then does the file get its
// name (never replacing another), so the gallery never shows a partial picture and a failure
// leaves nothing behind. Returns the new file's path, or "" (and a log line) on failure.
std::string copyToDesktopGallery(const std::string& source, std::time_t stamp);
