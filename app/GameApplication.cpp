#include "app/GameApplication.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

using engine::Director;
using engine::Scene;

namespace {

GameApplication::StartSceneFactory& startSceneFactory() {
    static GameApplication::StartSceneFactory factory;
    return factory;
}

// Stands in for the intro until it exists: a plain white scene.
Scene* createPlaceholderScene() { return Scene::create(); }

}  // namespace

void GameApplication::setStartSceneFactory(StartSceneFactory factory) { startSceneFactory() = std::move(factory); }

void GameApplication::run() {
    for (const char* path : {"res", "fonts", "sounds", "strings", "audio"}) addSearchPath(path);
    Director* director = Director::getInstance();
    director->setProjection(Director::Projection::_2D);

    Scene* scene = nullptr;
    if (startSceneFactory()) {
        scene = startSceneFactory()();
        if (!scene) engine::logAt(engine::LogLevel::Error, "GameApplication: the start hook made no scene, using the placeholder");
    }
    if (!scene) scene = createPlaceholderScene();
    director->runWithScene(scene);
}
