/*
 * Plays the logo animation while a ResourceManager unpacks files, then replaces itself with the
 * scene from a factory. Two events have to happen, in either order: the logo ends (endIntro) and
 * the unpacking ends (the onUncompressing callbacks). Both lead to startNextScene, which does
 * nothing until both flags are set and which uses the factory once. A failed unpacking starts the
 * whole intro again with a new manager, up to a limit. While it plays, the director's content
 * scale factor is changed, and endIntro puts it back.
 */
#include "app/intro/IntroScene.h"

#include <algorithm>
#include <exception>

#include "app/actions/ActionHelpers.h"
#include "app/layout/NodeBuilders.h"
#include "app/layout/ScreenMetrics.h"
#include "app/sound/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using engine::Director;
using engine::LogLevel;
using engine::logAt;

namespace {

// The most recently initialised intro, not owned. It is cleared when that intro moves on to the
// next scene or is destroyed.
IntroScene* g_instance = nullptr;

constexpr const char* kSkeletonFile = "intro/intro.json";
constexpr const char* kAtlasFile = "intro/intro.atlas";
constexpr const char* kAnimationName = "intro";
constexpr int kAnimationTrack = 1;
constexpr const char* kMusic = "intro/bg";
constexpr const char* kBarBack = "universal/loading.png";
constexpr const char* kBarFill = "universal/loading-fill.png";
constexpr const char* kBarFrame = "universal/loading-wrapper.png";
constexpr const char* kStartIntroKey = "IntroScene::startIntro";
constexpr const char* kNextSceneKey = "IntroScene::startNextScene";

}  // namespace

// File names below "intro/", preloaded in onEnter. The list must fill kSoundCount entries: a
// shorter one would leave null pointers at its end, from which the preloading loop cannot build a
// string.
const char* const IntroScene::kSounds[kSoundCount] = {
    "appear.mp3", "zanzo_logo.mp3", "zanzo.mp3", "end.mp3", "swoosh.mp3", "confetti.mp3", "phone_left.mp3",
    "phone_right.mp3", "item_swoosh.mp3", "cast.mp3", "hat.mp3", "cube1.mp3", "cube2.mp3", "jump1.mp3",
    "jump2.mp3", "airplane.mp3", "car.mp3", "ending.mp3", "hole.mp3", "insert.mp3", "parachute.mp3",
    "card_end.mp3", "card_flip.mp3", "tap.mp3", "push.mp3", "colors.mp3", "put.mp3", "get.mp3", "speakers.mp3",
    "wrong.mp3", "appear", "zanzo_logo", "zanzo", "end", "swoosh", "hat", "hat_pop", "hat_swoosh", "staffs",
};

engine::Scene* IntroScene::createSceneWithFactory(NextSceneFactory factory) {
    IntroScene* layer = create();
    if (!layer) return nullptr;
    // Set before the layer joins a scene: without a factory startNextScene returns early and the
    // intro would never be left.
    layer->setNextSceneFactory(std::move(factory));
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

IntroScene* IntroScene::create() {
    auto* layer = new IntroScene();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool IntroScene::init() {
    if (!engine::Layer::init()) return false;
    g_instance = this;
    return true;
}

IntroScene* IntroScene::getInstance() { return g_instance; }

IntroScene::~IntroScene() {
    // A newer intro may have taken the pointer already, and then it must stay.
    if (g_instance == this) g_instance = nullptr;
    // The unpacking has ended by now, unless the program stops in the middle of it.
    if (_resourceManager) _resourceManager->setDelegate(nullptr);
}

void IntroScene::onEnter() {
    engine::Layer::onEnter();
    for (const char* name : kSounds) SoundManager::preloadEffect(std::string("intro/") + name);
    start();
}

// Used for the first run and for each retry. The page is set up before the unpacking begins, so
// progress reports meet flags that already belong to this run. A manager is made only when none is
// held.
void IntroScene::start() {
    setupScene();
    if (!_resourceManager) _resourceManager = createResourceManager();
    if (_resourceManager) _resourceManager->uncompress();
    scheduleOnce([this](float dt) { startIntro(dt); }, kStartDelay, kStartIntroKey);
}

void IntroScene::setupScene() {
    // A replay starts from a clean page: the previous logo would go on playing (and sounding, and
    // ending) under the new one.
    for (engine::Node* old : {static_cast<engine::Node*>(_background.get()), static_cast<engine::Node*>(_animation.get()),
                              _progressNode.get()})
        if (old) old->removeFromParent();
    _background = nullptr;
    _animation = nullptr;
    _progressNode = nullptr;
    _progressBar = nullptr;
    // Must be false again before a retry: a startNextScene scheduled by the previous run may still
    // fire, and this makes it return without effect.
    _introEnded = false;

    const engine::Size screen = getScreenSize();
    _background = createLayerColor(engine::Color4B::WHITE, screen.width, screen.height, this, 0, engine::Vec2::ZERO,
                                   engine::Vec2::ZERO, -1, "intro-background");

    // Saved once: a replay must give back the menus' factor, not the intro's own.
    Director* director = Director::getInstance();
    // The flag is set from here until endIntro. A retry during the logo keeps the value saved
    // first; a retry after it saves the factor that endIntro has restored.
    if (!_scaleFactorSaved) {
        _savedContentScaleFactor = director->getContentScaleFactor();
        _scaleFactorSaved = true;
    }
    const float shorter = screen.width > screen.height ? screen.height : screen.width;
    // Ties kStageSide to the shorter side of the screen: a side of half that length gives a factor
    // of 2. A zero size leaves the factor alone instead of dividing by it.
    if (shorter > 0) director->setContentScaleFactor(kStageSide / shorter);

    try {
        engine::SkeletonAnimation* animation =
            engine::SkeletonAnimation::createWithJsonFile(kSkeletonFile, kAtlasFile, getInverseContentScaleFactor());
        animation->setPosition(getScreenMiddlePosition());
        // Hidden until startIntro shows it after kStartDelay.
        animation->setVisible(false);
        addChild(animation, 1);
        _animation = animation;
        // The listener is in place before the animation is set, so no event can come without one.
        // It captures this, and the animation is a child of this layer.
        animation->setEventListener([this](int, const std::string& name, const std::string& value) {
            onAnimationEvent(name, value);
        });
        if (!animation->setAnimation(kAnimationTrack, kAnimationName, false))
            throw std::runtime_error(std::string("no animation \"") + kAnimationName + "\"");
    } catch (const std::exception& e) {
        // Without a logo the intro is over: the game goes on once the unpacking is done.
        logAt(LogLevel::Error, "IntroScene: the logo animation cannot be played (%s); going on without it", e.what());
        // The failure may come after the node was added, as with a missing animation name, so it
        // is taken off the layer again.
        if (_animation) _animation->removeFromParent();
        _animation = nullptr;
        endIntro();
        // Goes on without kEndDelay when the unpacking is already done; otherwise
        // onUncompressingCompleted does it later.
        startNextScene(0);
    }
}

void IntroScene::startIntro(float) {
    // The pointer is null when the logo could not be made.
    if (_animation) _animation->setVisible(true);
    SoundManager::playBackgroundMusic(kMusic, 1.0f, false);
}

// Handles two event names from the skeleton file and ignores others: "sound" plays the named file,
// so the value "hat.mp3" plays "intro/hat.mp3", and "end" finishes the intro.
void IntroScene::onAnimationEvent(const std::string& name, const std::string& value) {
    if (name == "sound") {
        // The value is a file name from the skeleton file: it stays inside "intro/".
        if (!engine::FileUtils::isConfinedName(value)) {
            logAt(LogLevel::Warning, "IntroScene: ignoring the sound event \"%s\"", value.c_str());
            return;
        }
        SoundManager::playEffect("intro/" + value, 1.0f, false);
    } else if (name == "end") {
        endIntro();
    }
}

void IntroScene::endIntro() {
    // Restored only while a saved value is held, so a second call cannot write an outdated factor
    // over a newer one.
    if (_scaleFactorSaved) Director::getInstance()->setContentScaleFactor(_savedContentScaleFactor);
    _scaleFactorSaved = false;
    _introEnded = true;
    scheduleOnce([this](float dt) { startNextScene(dt); }, kEndDelay, kNextSceneKey);
}

// The one way out of the intro. It is called after the logo, after the unpacking and after giving
// up on either, so it must tolerate calls that come too early or twice.
void IntroScene::startNextScene(float) {
    if (!_introEnded || !_unpackingDone || !_nextSceneFactory) return;
    if (g_instance == this) g_instance = nullptr;
    SoundManager::endEngine();
    // Taken out before it is called, so later calls, such as the one endIntro scheduled, stop at
    // the first check. Moving alone does not promise an empty source, hence the explicit null.
    NextSceneFactory factory = std::move(_nextSceneFactory);
    _nextSceneFactory = nullptr;
    engine::Scene* next = factory();
    if (!next) {
        logAt(LogLevel::Error, "IntroScene: the next scene could not be made; the intro stays");
        return;
    }
    Director::getInstance()->replaceScene(engine::TransitionFade::create(kFadeSeconds, next, engine::Color3B::WHITE));
}

void IntroScene::onUncompressingRateUpdated(float rate) {
    // Progress is not shown while the logo plays; the bar appears only when the unpacking outlasts
    // it.
    if (!_introEnded) return;
    if (!_progressNode) showProgressBar(rate);
    if (!_progressBar) return;
    // The bar covers just the part that was left when it appeared: shown first at 0.4, a rate of
    // 0.7 gives 0.3 * 100 / 0.6 = 50 percent. If it first appears at 1 there is no span, and it is
    // full.
    const float span = 1.0f - _baseRate;
    _progressBar->setPercentage(span > 0 ? (rate - _baseRate) * 100.0f / span : 100.0f);
}

void IntroScene::showProgressBar(float rate) {
    engine::Node* node = createNode(this, 2, engine::Vec2::ZERO, -1, "intro-progress");
    if (!node) return;
    _progressNode = node;
    // The bar starts at zero from this rate, whatever was unpacked during the logo.
    _baseRate = rate;
    createSprite(kBarBack, node, 0, engine::Vec2::ZERO, -1, "");
    if (engine::Sprite* fill = engine::Sprite::create(kBarFill)) {
        engine::ProgressTimer* bar = engine::ProgressTimer::create(fill);
        bar->setType(engine::ProgressTimer::Type::BAR);
        bar->setMidpoint(engine::Vec2{0, 0});
        bar->setBarChangeRate(engine::Vec2{1, 0});
        bar->setPercentage(0);
        bar->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        node->addChild(bar, 1);
        _progressBar = bar;
    }
    engine::Sprite* frame = createSprite(kBarFrame, node, 2, engine::Vec2::ZERO, -1, "");
    // The frame's height serves as the distance from the lower edge; without the frame image it is
    // 0.
    const float frameHeight = frame ? frame->getContentSize().height : 0;
    node->setPosition(engine::Vec2{getScreenWidth(0.5f), frameHeight});
    // The fade runs on the parent node alone, so its opacity has to pass down to the three images.
    node->setCascadeOpacityEnabled(true);
    node->setOpacity(0);
    node->runAction(aaaFadeIn(kBarFadeSeconds, -1));
}

// If the logo is still playing this only records the fact, and the call that endIntro schedules
// makes the change of scene.
void IntroScene::onUncompressingCompleted() {
    _unpackingDone = true;
    startNextScene(0);
}

void IntroScene::onUncompressingFailed() {
    _unpackingDone = false;
    // Counted across runs, so the retries are bounded: with a limit of 3, the first two failures
    // start again and the third goes on with what is there.
    ++_failedRuns;
    if (_failedRuns >= kMaxFailedRuns) {
        logAt(LogLevel::Error, "IntroScene: unpacking failed %d times in a row; going on with the files there are",
              _failedRuns);
        _unpackingDone = true;
        startNextScene(0);
        return;
    }
    logAt(LogLevel::Warning, "IntroScene: unpacking failed (%d of %d); trying again", _failedRuns, kMaxFailedRuns);
    // A fresh run: a failed manager never starts again. This call comes from the old manager's
    // own result, which touches nothing of it after the delegate returns.
    _resourceManager.reset();
    // The manager pointer is empty now, so start makes a new one; the logo and its delay begin
    // again too.
    start();
}

// The layer is the manager's delegate, which is why the destructor unhooks it before the members
// are destroyed.
std::unique_ptr<ResourceManager> IntroScene::createResourceManager() { return std::make_unique<ResourceManager>(this); }
