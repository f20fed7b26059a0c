#pragma once
// Where the desktop program finds its asset tree, in this order: the folder given with --assets;
// the tree installed with the program (PREFIX/share/zanzo-drawing/ beside PREFIX/bin/); the build's
// own tree (the default compiled into the engine). So an installed program runs from any folder and
// a program in the build folder uses the tree built next to it.
#include <string>

namespace zanzo_host {

// The installed tree for a program at `executable` ("/usr/bin/zanzo-drawing" gives
// "/usr/share/zanzo-drawing/"), or "" when that folder does not exist.
std::string installedAssetRoot(const std::string& executable);

// The folder to use: `given` when not empty, else the installed tree, else "" (keep the default).
std::string chooseAssetRoot(const std::string& given, const std::string& executable);

// The running program's own file (from /proc/self/exe); "" when it cannot be read.
std::string runningExecutable();

}  // namespace zanzo_host
