/*
 * Holds the application object in a function-local static owner: creating replaces what it holds,
 * destroying empties it. Callers get a plain pointer that dangles after the next call of either
 * function, so they must not delete it or keep it.
 */
#include "app/ApplicationEntry.h"

#include <memory>

#include "app/GameApplication.h"
#include "engine/base/Log.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace {

std::unique_ptr<GameApplication>& application() {
    static std::unique_ptr<GameApplication> app;
    return app;
}

}  // namespace

GameApplication* createApplication() {
#ifdef __ANDROID__
    __android_log_print(ANDROID_LOG_DEBUG, "main", "creating the application object");
#endif
    engine::logAt(engine::LogLevel::Debug, "main: creating the application object");
    application().reset();   // the old object goes before the new one becomes the instance
    application() = std::make_unique<GameApplication>();
    return application().get();
}

void destroyApplication() { application().reset(); }
