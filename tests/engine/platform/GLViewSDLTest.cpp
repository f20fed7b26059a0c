// The SDL window view, on SDL's offscreen video driver (no display needed): its frame size, and
// how mouse, finger, key and quit events become the engine's touches, back key and close request.
#include "engine/platform/GLViewSDL.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/platform/HeadlessGLContext.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

using engine::Director;
using engine::Vec2;

namespace {

struct Seen {
    std::vector<std::pair<char, Vec2>> touches;   // 'b' began, 'm' moved, 'e' ended, 'c' cancelled
    std::vector<int> ids;
    int backKeys = 0;
};

class GLViewSDLTest : public ::testing::Test {
protected:
    // Closing the SDL video subsystem terminates its EGL display, and Mesa then unloads its driver
    // library while blocks it still points at are allocated: the leak checker, no longer seeing
    // that library's globals, reports them. A headless display of our own, open for the whole
    // process, keeps the driver loaded.
    static void SetUpTestSuite() {
        static const std::unique_ptr<engine::HeadlessGLContext> keepDriverLoaded =
            engine::HeadlessGLContext::create(1, 1);
    }
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Director::reset();
        engine::GLViewSDL::Settings settings;
        settings.width = 80;
        settings.height = 40;
        view = engine::GLViewSDL::create("test", settings);
        if (!view) GTEST_SKIP() << "SDL's offscreen driver cannot make a GLES 2 window here";
        view->setDesignResolutionSize(80, 40, engine::ResolutionPolicy::NO_BORDER);
        Director::getInstance()->setOpenGLView(view.get());
        engine::Scene* scene = engine::Scene::create();
        auto* layer = engine::LayerColor::create({0, 0, 0, 255});
        scene->addChild(layer);
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
            seen.touches.push_back({'b', t->getLocation()});
            seen.ids.push_back(t->getID());
            return true;
        };
        touches->onTouchMoved = [this](engine::Touch* t, engine::Event*) { seen.touches.push_back({'m', t->getLocation()}); };
        touches->onTouchEnded = [this](engine::Touch* t, engine::Event*) { seen.touches.push_back({'e', t->getLocation()}); };
        touches->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { seen.touches.push_back({'c', t->getLocation()}); };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, layer);
        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode k, engine::Event*) {
            if (k == engine::EventKeyboard::KeyCode::KEY_BACK) ++seen.backKeys;
        };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(1.0f / 60);
    }
    void TearDown() override {
        Director::reset();
        view = nullptr;
    }
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
            e.motion.windowID = SDL_GetWindowID(view->getWindow());
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
            e.button.windowID = SDL_GetWindowID(view->getWindow());
        }
        push(e);
    }
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    void frame() {
        view->pollEvents();
        Director::getInstance()->mainLoop(1.0f / 60);
    }

    engine::RefPtr<engine::GLViewSDL> view;
    Seen seen;
};

}  // namespace

TEST_F(GLViewSDLTest, TheFrameIsTheDrawableSizeAndTheRendererDrawsIntoIt) {
    EXPECT_EQ(view->getFrameSize(), engine::Size(80, 40));
    ASSERT_NE(view->getRenderer(), nullptr);
    EXPECT_EQ(view->getRenderer()->getDefaultTarget().framebuffer, 0u);
    EXPECT_GT(view->getRenderer()->getFrameStats().quads, 0u);
}

TEST_F(GLViewSDLTest, TheLeftMouseButtonIsTouchZeroAndWindowPixelsBecomePoints) {
    mouse(SDL_MOUSEMOTION, 5, 5);                 // no button down: nothing
    mouse(SDL_MOUSEBUTTONDOWN, 10, 30);           // 30 from the top of 40: 10 from the bottom
    mouse(SDL_MOUSEMOTION, 20, 20);
    mouse(SDL_MOUSEBUTTONDOWN, 20, 20, SDL_BUTTON_RIGHT);   // other buttons: nothing
    mouse(SDL_MOUSEBUTTONUP, 30, 10);
    mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);   // a finger's mouse echo: nothing
    frame();
    ASSERT_EQ(seen.touches.size(), 3u);
    EXPECT_EQ(seen.touches[0], std::make_pair('b', Vec2(10, 10)));
    EXPECT_EQ(seen.touches[1], std::make_pair('m', Vec2(20, 20)));
    EXPECT_EQ(seen.touches[2], std::make_pair('e', Vec2(30, 30)));
    EXPECT_EQ(seen.ids, std::vector<int>{0});
}

TEST_F(GLViewSDLTest, FingersAreTouchesOfTheirOwn) {
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);        // fractions of the window
    finger(SDL_FINGERDOWN, 9, 0.25f, 0.75f);
    finger(SDL_FINGERMOTION, 7, 0.5f, 0.25f);
    finger(SDL_FINGERUP, 9, 0.25f, 0.75f);
    finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    frame();
    ASSERT_EQ(seen.touches.size(), 5u);
    EXPECT_EQ(seen.touches[0], std::make_pair('b', Vec2(40, 20)));
    EXPECT_EQ(seen.touches[1], std::make_pair('b', Vec2(20, 10)));
    EXPECT_EQ(seen.touches[2], std::make_pair('m', Vec2(40, 30)));
    EXPECT_EQ(seen.ids.size(), 2u);
    EXPECT_NE(seen.ids[0], seen.ids[1]);
}

TEST_F(GLViewSDLTest, EscIsTheBackKeyAndQuitClosesTheWindow) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    push(key);
    key.key.repeat = 1;   // held down: one back key only
    push(key);
    frame();
    EXPECT_EQ(seen.backKeys, 1);
    EXPECT_FALSE(view->windowShouldClose());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    frame();
    EXPECT_TRUE(view->windowShouldClose());
}

TEST_F(GLViewSDLTest, HidingTheWindowCancelsTouchesAndTellsTheHost) {
    std::vector<bool> visibility;
    view->setVisibilityHandler([&](bool visible) { visibility.push_back(visible); });
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    e.window.windowID = SDL_GetWindowID(view->getWindow());
    push(e);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    push(e);
    mouse(SDL_MOUSEBUTTONUP, 10, 10);   // the button was let go while hidden: nothing
    frame();
    ASSERT_EQ(seen.touches.size(), 2u);
    EXPECT_EQ(seen.touches[1].first, 'c');
    EXPECT_EQ(visibility, (std::vector<bool>{false, true}));
}

TEST_F(GLViewSDLTest, WaitingEndsWithAnEventAWakeOrTheTimeout) {
    const auto waited = [&](auto&& during) {
        const Uint64 start = SDL_GetTicks64();
        during();
        return SDL_GetTicks64() - start;
    };
    view->pollEvents();   // the window's own events from its creation
    EXPECT_GE(waited([&] { view->waitEvents(0.05f); }), 45u) << "nothing came: the whole timeout";

    // A worker's wake ends a long wait early.
    std::thread worker([] {
        SDL_Delay(30);
        engine::GLViewSDL::wake();
    });
    EXPECT_LT(waited([&] { view->waitEvents(5.0f); }), 2000u);
    worker.join();

    // An event that arrives during the wait is handled, and the ones behind it too.
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    mouse(SDL_MOUSEBUTTONUP, 12, 10);
    view->waitEvents(5.0f);
    ASSERT_EQ(seen.touches.size(), 2u);
    EXPECT_EQ(seen.touches[0].first, 'b');
    EXPECT_EQ(seen.touches[1].first, 'e');
}
