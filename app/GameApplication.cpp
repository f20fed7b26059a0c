/*
 * Chooses the first scene and hands it to the director. The start hook and the failure flag are
 * function-local statics rather than members, so a program can set the hook before any application
 * object exists and ask about the failure after the launch. run() reads the hook once and resets
 * the flag.
 */
#include "app/GameApplication.h"

#include "app/StartScenes.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using engine::Director;
using engine::Scene;

namespace {

GameApplication::StartSceneFactory& startSceneFactory() {
    static GameApplication::StartSceneFactory factory;
    return factory;
}

bool& startFailed() {
    static bool failed = false;
    return failed;
}

// Stands in where no first scene is registered (a program without the menus): a plain white scene.
Scene* createPlaceholderScene() {
    Scene* scene = Scene::create();
    if (scene) scene->addChild(engine::LayerColor::create(engine::Color4B::WHITE));
    return scene;
}

}  // namespace

void GameApplication::setStartSceneFactory(StartSceneFactory factory) { startSceneFactory() = std::move(factory); }

void GameApplication::setStartScene(const std::string& name, std::vector<std::string> args) {
    // Only the name and arguments are stored here. The lookup happens when run() calls the hook,
    // so the scene may be registered after this call.
    setStartSceneFactory([name, args = std::move(args)] { return createStartScene(name, args); });
}

bool GameApplication::startSceneFailed() { return startFailed(); }

void GameApplication::run() {
    for (const char* path : {"res", "fonts", "sounds", "strings", "audio"}) addSearchPath(path);
    Director* director = Director::getInstance();
    director->setProjection(Director::Projection::_2D);

    Scene* scene = nullptr;
    startFailed() = false;
    if (startSceneFactory()) {
        scene = startSceneFactory()();
        if (!scene) {
            engine::logAt(engine::LogLevel::Error, "GameApplication: the start hook made no scene, using the placeholder");
            startFailed() = true;
        }
    } else if (isStartSceneRegistered(kFirstSceneName)) {
        scene = createStartScene(kFirstSceneName, {});
    }
    // Reached with null when the hook failed, when no first scene is registered, or when the
    // registered one made nothing. Only the failed hook sets the flag.
    if (!scene) scene = createPlaceholderScene();
    director->runWithScene(scene);
}
