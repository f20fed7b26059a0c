#pragma once
// A scene that stands between two scenes for `duration` seconds and then gives way to the incoming
// one. Run it with Director::replaceScene or pushScene instead of the incoming scene.
//
// Callbacks: when the transition enters, the outgoing scene gets onExitTransitionDidStart and the
// incoming scene onEnter (both run their actions during the transition); when it finishes, the
// outgoing scene gets onExit (and cleanup, unless the transition was pushed over it) and the incoming
// scene onEnterTransitionDidFinish, and the transition replaces itself with the incoming scene. Touch
// and key dispatch is off while it runs.
//
// A transition whose screen shows neither scene half-way (a fade through a colour) switches there
// instead: at hideOutShowIn the outgoing scene gets onExit (and cleanup), the driver lets go of the
// textures it dropped, and only then does the incoming scene get onEnter, so that the two scenes
// never hold their textures at the same time. Finished before its midpoint, it switches at the end.
//
// Subclasses (a fade through a colour, ...) override startTransition() to run their own actions on
// their own children and call finish() at the end, and may call hideOutShowIn() half-way. The
// transition draws the outgoing and incoming scenes (isInSceneOnTop() says which goes last) and then
// its own children over both. The plain TransitionScene cuts over after the duration.
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);  // autoreleased; null for a null scene
    bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }  // the running scene at creation (or an empty one)
    float getDuration() const { return _duration; }
    bool isFinished() const { return _finished; }

    void finish();         // ends the transition now (once; later calls do nothing)
    void hideOutShowIn();  // outgoing scene invisible, incoming visible

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint32_t parentFlags) override;

protected:
    TransitionScene() = default;

    // Starts the effect. The default finishes after the duration.
    virtual void startTransition();
    virtual bool isInSceneOnTop() const { return true; }
    // True for a transition that switches at hideOutShowIn (above).
    virtual bool switchesAtMidpoint() const { return false; }

    RefPtr<Scene> _inScene;
    RefPtr<Scene> _outScene;
    float _duration = 0;
    bool _cleanupOutScene = true;
    bool _started = false;
    bool _finished = false;

private:
    void leaveOutScene();   // its onExit and cleanup, once
    bool _outSceneLeft = false;
};

}  // namespace engine
