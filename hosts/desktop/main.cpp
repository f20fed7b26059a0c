// zanzo-drawing: the desktop program. A window (SDL2, GLES 2) where there is a display, or the
// headless runner (EGL surfaceless) that plays a script with fixed time steps and writes PNG
// screenshots. Until the game's application object exists, it shows a small demo scene.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/host/HostBridge.h"
#include "app/host/desktop/DesktopHostBridge.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/platform/GLViewSDL.h"
#include "hosts/desktop/DemoScene.h"
#include "hosts/desktop/HostScript.h"
#include "hosts/desktop/ScriptRunner.h"

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;

const char* const kUsage =
    "usage: zanzo-drawing [options]\n"
    "  --size WxH        window or frame size in pixels (default 1280x720)\n"
    "  --fullscreen      fill the screen (window mode)\n"
    "  --headless        no window: EGL surfaceless rendering, fixed 1/60 s steps\n"
    "  --script FILE     play FILE in the headless runner (implies --headless); lines:\n"
    "                      tap X Y | drag X1 Y1 X2 Y2 SECONDS | wait SECONDS | shot FILE.png | key back\n"
    "                    X, Y in points from the bottom-left corner, or percentages such as 50%\n"
    "                    without a script the headless runner draws one second and stops\n"
    "  --data-dir DIR    the writable folder (saved drawings, settings)\n"
    "  --assets DIR      the asset tree (default: the build's)\n"
    "  --help            this text\n"
    "exit status: 0 done, 1 the run failed (no GL, a shot not written), 2 bad arguments or script\n";

struct Options {
    int width = 1280, height = 720;
    bool fullscreen = false, headless = false;
    std::string script, dataDir, assets;
};

int parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--size") {
            if (!value(v) || !zanzo_host::parseSize(v, o.width, o.height)) {
                std::fprintf(stderr, "zanzo-drawing: --size takes WxH, for example 1920x1080\n");
                return 2;
            }
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            if (!value(o.script)) return std::fputs("zanzo-drawing: --script takes a file\n", stderr), 2;
            o.headless = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::fputs("zanzo-drawing: --data-dir takes a folder\n", stderr), 2;
        } else if (a == "--assets") {
            if (!value(o.assets)) return std::fputs("zanzo-drawing: --assets takes a folder\n", stderr), 2;
        } else {
            std::fprintf(stderr, "zanzo-drawing: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    return -1;   // go on
}

void setUpDirector(engine::GLView* view) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size frame = view->getFrameSize();
    view->setDesignResolutionSize(frame.width, frame.height, engine::ResolutionPolicy::NO_BORDER);
    director->setOpenGLView(view);
    director->setAnimationInterval(kFixedStep);
    director->runWithScene(zanzo_host::createDemoScene());
}

int runHeadless(const Options& o) {
    std::vector<zanzo_host::ScriptCommand> commands;
    if (!o.script.empty()) {
        std::ifstream in(o.script);
        if (!in) {
            std::fprintf(stderr, "zanzo-drawing: cannot read the script %s\n", o.script.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto parsed = zanzo_host::parseScript(text.str(), error);
        if (!parsed) {
            std::fprintf(stderr, "zanzo-drawing: %s: %s\n", o.script.c_str(), error.c_str());
            return 2;
        }
        commands = std::move(*parsed);
    } else {
        commands.push_back({zanzo_host::ScriptCommand::Kind::Wait, {}, {}, {}, {}, 1.0f, {}, {}, 0});
    }
    engine::RefPtr<engine::GLViewEGL> view = engine::GLViewEGL::create("zanzo-drawing", o.width, o.height);
    if (!view) return 1;
    setUpDirector(view.get());
    zanzo_host::ScriptRunner runner(*view, kFixedStep, [&](const std::string& path) {
        return view->saveFrameToFile(path);
    });
    const bool ok = runner.run(commands);
    engine::Director::reset();
    return ok ? 0 : 1;
}

int runWindow(const Options& o) {
    engine::GLViewSDL::Settings settings;
    settings.width = o.width;
    settings.height = o.height;
    settings.fullscreen = o.fullscreen;
    engine::RefPtr<engine::GLViewSDL> view = engine::GLViewSDL::create("zanzo-drawing", settings);
    if (!view) {
        std::fprintf(stderr, "zanzo-drawing: no window (try --headless)\n");
        return 1;
    }
    auto host = std::make_shared<DesktopHostBridge>();
    host->setIdleTimerHandler([](bool disabled) { disabled ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); });
    host->setAlertHandler([w = view->getWindow()](const std::string& text, const std::string& button) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Zanzo Drawing", text.c_str(), w);
    });
    ScopedHostBridge scopedHost(host);
    engine::Director* director = engine::Director::getInstance();
    view->setVisibilityHandler([host, director](bool visible) {
        host->setForeground(visible);
        visible ? director->startAnimation() : director->stopAnimation();
    });
    setUpDirector(view.get());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!view->windowShouldClose() && !director->hasEnded()) {
        view->pollEvents();
        const Uint64 now = SDL_GetPerformanceCounter();
        // Real elapsed time, but never a leap of more than a quarter second after a stall.
        const float dt = std::min(0.25f, float(double(now - last) / double(SDL_GetPerformanceFrequency())));
        last = now;
        director->mainLoop(dt);
        if (!director->isAnimationRunning()) SDL_Delay(50);   // in the background: no busy loop
    }
    engine::Director::reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int status = parseOptions(argc, argv, options); status >= 0) return status;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!options.assets.empty()) files->setDefaultResourceRootPath(options.assets);
    if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);
    return options.headless ? runHeadless(options) : runWindow(options);
}
