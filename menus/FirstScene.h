#pragma once
// The game's own first scene (the start scene GameApplication::kFirstSceneName): the picture
// chooser's singleton is made first, so that it exists before any other scene; then the intro
// plays while the resource archive is unpacked and fades into the main menu, which the shelf
// takes as its parent scene. An autoreleased scene. Main thread only.
namespace engine {
class Scene;
}

engine::Scene* createGameFirstScene();
