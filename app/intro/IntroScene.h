#pragma once
// IntroScene: the first scene. The maker's animated logo (skeleton "intro/intro.json" with its
// atlas, animation "intro", "sound" and "end" events) plays over a white page while the resource
// archive is unpacked (ResourceManager, on its worker); once both have ended, whichever ends last,
// the scene fades through white (1 s) into the next scene.
//
// Timing: the logo shows and the music "intro/bg" starts 0.4 s after the scene enters; the fade
// starts 0.6 s after the "end" event, or as soon as the unpacking completes when that comes later.
// A progress bar (images "universal/loading*.png") fades in (0.3 s) only when the unpacking still
// runs after "end"; it starts empty at the first rate it sees (its base rate) and would be full at 1.
// Scale: the animation works at content scale factor 1076 / the shorter screen side (a reference
// stage of 1438 × 1076 points or its portrait twin); the factor in force before is given back at
// "end".
//
// Where the unpacking or the logo goes wrong the game still goes on:
// - after a failure (the alert has been shown) the scene plays again with a fresh unpacking run;
//   after kMaxFailedRuns failures in a row it goes on to the next scene with what it has;
// - an animation that cannot be built (or has no "intro" animation) counts as an ended intro;
// - a replay removes the previous logo and bar, and gives back the factor saved the first time.
//
// Main thread only. The scene owns its ResourceManager; by the time the scene goes the unpacking
// has ended (or is told to stop and is waited for).
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "app/resources/ResourceManager.h"
#include "engine/base/RefPtr.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"

namespace engine {
class Scene;
}  // namespace engine

class IntroScene : public engine::Layer, public ResourceManagerDelegate {
public:
    using NextSceneFactory = std::function<engine::Scene*()>;   // an autoreleased scene, or null

    static constexpr float kStageSide = 1076;      // points of the animation's shorter side
    static constexpr float kStartDelay = 0.4f;     // seconds from entering to the logo and music
    static constexpr float kEndDelay = 0.6f;       // seconds from "end" to the fade
    static constexpr float kFadeSeconds = 1.0f;    // the fade through white
    static constexpr float kBarFadeSeconds = 0.3f;
    static constexpr int kMaxFailedRuns = 3;
    static constexpr int kSoundCount = 39;
    static const char* const kSounds[kSoundCount];   // preloaded as "intro/" + name

    // The intro followed by NextScene::createScene(). With a ParentRegistry (the shelf), its
    // getInstance()->setParentScene(scene) is told of the new scene too, so that the program can
    // name both where it sees them (the intro itself knows neither).
    template <class NextScene, class ParentRegistry = void>
    static engine::Scene* createScene() {
        return createSceneWithFactory([]() -> engine::Scene* {
            engine::Scene* scene = NextScene::createScene();
            if constexpr (!std::is_void_v<ParentRegistry>) ParentRegistry::getInstance()->setParentScene(scene);
            return scene;
        });
    }
    // The intro followed by the scene `factory` makes (called once, at the fade).
    static engine::Scene* createSceneWithFactory(NextSceneFactory factory);

    static IntroScene* create();
    bool init() override;
    // The scene while it is the intro: null before init and once the fade has begun.
    static IntroScene* getInstance();

    void onEnter() override;   // preloads the sounds, then start()
    void start();              // the page and logo, the unpacking, the logo shown after 0.4 s
    void setupScene();
    void startIntro(float dt);
    void startNextScene(float dt);

    void onUncompressingRateUpdated(float rate) override;
    void onUncompressingCompleted() override;
    void onUncompressingFailed() override;

    // For tests and the start scenes.
    bool isIntroEnded() const { return _introEnded; }
    bool isUnpackingDone() const { return _unpackingDone; }
    engine::SkeletonAnimation* getAnimation() const { return _animation.get(); }
    engine::Node* getProgressNode() const { return _progressNode.get(); }
    engine::ProgressTimer* getProgressBar() const { return _progressBar.get(); }
    ResourceManager* getResourceManager() const { return _resourceManager.get(); }
    int getFailedRuns() const { return _failedRuns; }

protected:
    IntroScene() = default;
    ~IntroScene() override;
    // The unpacking run for start(): a fresh manager for this scene. A subclass may answer null
    // and play the manager's part itself through the delegate calls (tests).
    virtual std::unique_ptr<ResourceManager> createResourceManager();
    void setNextSceneFactory(NextSceneFactory factory) { _nextSceneFactory = std::move(factory); }

private:
    void onAnimationEvent(const std::string& name, const std::string& value);
    void endIntro();   // restores the factor, marks the end and schedules the fade
    void showProgressBar(float rate);

    NextSceneFactory _nextSceneFactory;
    engine::RefPtr<engine::LayerColor> _background;
    engine::RefPtr<engine::SkeletonAnimation> _animation;
    engine::RefPtr<engine::Node> _progressNode;
    engine::RefPtr<engine::ProgressTimer> _progressBar;
    std::unique_ptr<ResourceManager> _resourceManager;
    float _baseRate = 0;
    float _savedContentScaleFactor = 1;
    bool _scaleFactorSaved = false;
    bool _introEnded = false;
    bool _unpackingDone = false;
    int _failedRuns = 0;
};
