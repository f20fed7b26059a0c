#pragma once
// A developer page of the application shell, registered as the start scene "shell-gallery"
// (`zanzo-drawing --start shell-gallery [LOCALE]`): the run-time shapes with their shadows, the
// localised texts the shell looks up, in the interface language or the code given, and the
// screen measures the layout helpers see. Nothing on it reacts to touches; the back key ends the
// program.
#include <string>
#include <vector>

namespace engine {
class Scene;
}

// args: nothing, or one locale code of Locale::localeList() (set for this run, not stored).
// Null with a log line for anything else. Autoreleased.
engine::Scene* createShellGalleryScene(const std::vector<std::string>& args);
