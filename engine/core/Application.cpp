/*
 * Tracks the newest application object in a process-wide pointer; destroying an older one leaves
 * it alone, since the destructor clears it only for itself.
 */
#include "engine/core/Application.h"

#include "engine/base/Log.h"

namespace engine {
namespace {
Application* s_application = nullptr;
}  // namespace

Application::Application() {
    if (s_application) logAt(LogLevel::Warning, "Application: a second application object replaces the first");
    s_application = this;
}

Application::~Application() {
    if (s_application == this) s_application = nullptr;
}

Application* Application::getInstance() { return s_application; }

}  // namespace engine
