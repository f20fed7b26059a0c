// zanzo-drawing: the desktop program. A window (SDL2, GLES 2) where there is a display, or the
// headless runner (EGL surfaceless) that plays a script, or without one the built-in demo, with
// fixed time steps and writes PNG screenshots. Either way it makes the game's application object
// with the desktop host behind it, hands it the view and launches it; the first scene is the start
// scene named by --start, or the game's own: the intro, then the main menu.
#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ApplicationEntry.h"
#include "app/GameApplication.h"
#include "app/StartScenes.h"
#include "app/host/HostBridge.h"
#include "app/host/HostCalls.h"
#include "app/host/desktop/DesktopHostBridge.h"
#include "engine/base/Log.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/platform/GLViewSDL.h"
#include "hosts/desktop/AssetRoot.h"
#include "hosts/desktop/HeadlessDemo.h"
#include "hosts/desktop/HostScript.h"
#include "hosts/desktop/MallocTuning.h"
#include "hosts/desktop/ScriptRunner.h"
#include "hosts/desktop/WindowLoop.h"
#include "hosts/desktop/WindowSize.h"
#include "shelf/ShelfData.h"
#include "shelf/ShelfStart.h"

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
// The first scene without --start: the game's own (the intro, then the main menu).
constexpr const char* kDefaultStartScene = GameApplication::kFirstSceneName;

const char* const kUsage =
    "usage: zanzo-drawing [options]\n"
    "  --size WxH        window or frame size in pixels (default 1280x720; the window opens at\n"
    "                    its last size when none is given)\n"
    "  --fullscreen      fill the screen (window mode; F11 switches at any time)\n"
    "  --headless        no window: EGL surfaceless rendering, fixed 1/60 s steps\n"
    "  --script FILE     play FILE in the headless runner (implies --headless); lines:\n"
    "                      tap X Y | drag X1 Y1 X2 Y2 SECONDS | wait SECONDS | shot FILE.png | key back\n"
    "                    (a relative FILE.png is taken from the current folder)\n"
    "                    X, Y in points from the bottom-left corner, or percentages such as 50%\n"
    "                    without a script the headless runner plays the demo: from the intro and\n"
    "                    the main menu it opens the first pack and its first picture (or with\n"
    "                    --start picture PACK LEVEL that picture at once), colours it with the\n"
    "                    marker, spray, a pattern, a shine and the fill, undoes a stroke, saves,\n"
    "                    opens the picture again from the chooser, and prints the folder of its\n"
    "                    numbered screenshots\n"
    "  --demo-dir DIR    the demo's screenshots go into DIR (implies --headless); default: a new\n"
    "                    folder demo-N in the --data-dir, or else a new folder in /tmp. Without\n"
    "                    --data-dir the demo keeps its data in data/ of its folder, so that no\n"
    "                    drawing of the player's is touched\n"
    "  --realtime        headless: pace the fixed steps to the wall clock, so that waits give the\n"
    "                    network and worker threads real time (the shelf's downloads)\n"
    "  --shelf-url URL   the cross-promotion shelf service (ends in /shelf/v3/) instead of the\n"
    "                    build's; scripts/shelf-demo serves a sample one\n"
    "  --data-dir DIR    the writable folder (saved drawings, settings)\n"
    "  --assets DIR      the asset tree (default: the installed one, PREFIX/share/zanzo-drawing\n"
    "                    beside PREFIX/bin, else the build's)\n"
    "  --start NAME [ARGS...]\n"
    "                    open the start scene NAME first, made from the words after it up to the\n"
    "                    next option (default: game); the scenes are listed below\n"
    "  --help            this text\n"
    "exit status: 0 done, 1 the run failed (no GL, a shot not written, the demo stopped), 2 bad\n"
    "arguments, script or start scene\n";

struct Options {
    int width = 1280, height = 720;
    bool fullscreen = false, headless = false, sizeGiven = false;
    bool realtime = false;
    std::string shelfUrl;
    std::string script, dataDir, assets, demoDir;
    std::string start = kDefaultStartScene;
    std::vector<std::string> startArgs;
    bool startGiven = false;

    bool demo() const { return headless && script.empty(); }
};

void printStartScenes(FILE* out) {
    std::fputs("start scenes:\n", out);
    for (const StartSceneEntry& entry : registeredStartScenes())
        std::fprintf(out, "  %s%s%s\n", entry.name.c_str(), entry.usage.empty() ? "" : " ", entry.usage.c_str());
}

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
            printStartScenes(stdout);
            return 0;
        } else if (a == "--size") {
            if (!value(v) || !zanzo_host::parseSize(v, o.width, o.height)) {
                std::fprintf(stderr, "zanzo-drawing: --size takes WxH, for example 1920x1080\n");
                return 2;
            }
            o.sizeGiven = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--script") {
            if (!value(o.script)) return std::fputs("zanzo-drawing: --script takes a file\n", stderr), 2;
            o.headless = true;
        } else if (a == "--demo-dir") {
            if (!value(o.demoDir)) return std::fputs("zanzo-drawing: --demo-dir takes a folder\n", stderr), 2;
            o.headless = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--shelf-url") {
            if (!value(o.shelfUrl)) return std::fputs("zanzo-drawing: --shelf-url takes a URL\n", stderr), 2;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::fputs("zanzo-drawing: --data-dir takes a folder\n", stderr), 2;
        } else if (a == "--assets") {
            if (!value(o.assets)) return std::fputs("zanzo-drawing: --assets takes a folder\n", stderr), 2;
        } else if (a == "--start") {
            if (!value(o.start)) return std::fputs("zanzo-drawing: --start takes a scene name\n", stderr), 2;
            o.startArgs.clear();
            o.startGiven = true;
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) o.startArgs.push_back(argv[++i]);
            if (!isStartSceneRegistered(o.start)) {
                std::fprintf(stderr, "zanzo-drawing: no start scene \"%s\"\n", o.start.c_str());
                printStartScenes(stderr);
                return 2;
            }
        } else {
            std::fprintf(stderr, "zanzo-drawing: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (!o.script.empty() && !o.demoDir.empty())
        return std::fputs("zanzo-drawing: --demo-dir is for the demo, which plays without --script\n", stderr), 2;
    if (o.demo() && o.startGiven && o.start != "picture" && o.start != kDefaultStartScene) {
        std::fprintf(stderr,
                     "zanzo-drawing: the headless demo starts with the game or on a picture (--start picture "
                     "PACK LEVEL); give the start scene \"%s\" a --script\n",
                     o.start.c_str());
        return 2;
    }
    return -1;   // go on
}

// The demo's folder: --demo-dir, or a new folder demo-N in the data folder, or without one a new
// folder in /tmp that takes the data folder's place too (the demo saves a drawing, and must not
// save it over one of the player's). Empty, with a message, when no folder could be made.
std::string prepareDemoFolder(Options& o) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!o.demoDir.empty()) {
        fs::create_directories(o.demoDir, error);
        if (error || !fs::is_directory(o.demoDir)) {
            std::fprintf(stderr, "zanzo-drawing: cannot make the folder %s: %s\n", o.demoDir.c_str(),
                         error ? error.message().c_str() : "not a folder");
            return {};
        }
        if (o.dataDir.empty()) o.dataDir = (fs::absolute(o.demoDir, error) / "data").string();
        return fs::absolute(o.demoDir, error).string();
    }
    if (!o.dataDir.empty()) {
        fs::create_directories(o.dataDir, error);
        for (int n = 1; n < 10000; ++n) {
            const fs::path folder = fs::absolute(fs::path(o.dataDir) / ("demo-" + std::to_string(n)), error);
            if (fs::create_directory(folder, error)) return folder.string();
            if (error) break;
        }
        std::fprintf(stderr, "zanzo-drawing: cannot make a demo folder in %s%s%s\n", o.dataDir.c_str(),
                     error ? ": " : "", error ? error.message().c_str() : "");
        return {};
    }
    const fs::path base = fs::temp_directory_path(error);
    std::string pattern = ((error ? fs::path("/tmp") : base) / "zanzo-drawing-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "zanzo-drawing: cannot make a demo folder like %s: %s\n", pattern.c_str(),
                     std::strerror(errno));
        return {};
    }
    o.dataDir = pattern + "/data";
    return pattern;
}

// The application's view is the one the host made (it is never asked to make one): the director
// gets it before the launch, which sets the design resolution, the frame rate, the search paths,
// the content scale factor and runs the start scene. False when that scene could not be made.
bool launch(GameApplication& app, engine::GLView* view, const Options& o) {
    engine::Director::getInstance()->setOpenGLView(view);
    GameApplication::setStartScene(o.start, o.startArgs);
    app.applicationDidFinishLaunching();
    if (GameApplication::startSceneFailed()) {
        std::fprintf(stderr, "zanzo-drawing: the start scene \"%s\" could not be made from its arguments\n",
                     o.start.c_str());
        printStartScenes(stderr);
        return false;
    }
    return true;
}

// Ends the run: the application object goes, then the scenes (while the view's GL context is
// still there), then the sound. Safe to call again.
void shutDown() {
    destroyApplication();
    engine::Director::reset();
    engine::AudioEngine::end();
}

int runHeadless(GameApplication& app, const Options& o, const std::string& demoFolder) {
    std::vector<zanzo_host::ScriptCommand> commands;
    if (!o.demo()) {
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
    }
    engine::RefPtr<engine::GLViewEGL> view = engine::GLViewEGL::create("zanzo-drawing", o.width, o.height);
    if (!view) return shutDown(), 1;
    // Nothing is heard in a headless run, so no sound device is opened for it.
    engine::AudioEngine::setBackend(std::make_unique<engine::RecordingBackend>());
    if (!launch(app, view.get(), o)) return shutDown(), 2;
    zanzo_host::ScriptRunner runner(*view, kFixedStep, [&](const std::string& path) {
        // A relative name is taken from the current folder, as on a command line (the engine
        // would put it under the writable folder).
        std::error_code error;
        const std::filesystem::path full = std::filesystem::absolute(path, error);
        return view->saveFrameToFile(error ? path : full.string());
    });
    runner.setRealtime(o.realtime);
    bool ok = false;
    if (o.demo()) {
        ok = zanzo_host::playDemo(runner, demoFolder);
        if (ok) {
            std::printf("Demo screenshots: %s\n", demoFolder.c_str());
        } else {
            std::fprintf(stderr, "zanzo-drawing: the demo stopped early; its screenshots so far are in %s\n",
                         demoFolder.c_str());
        }
    } else {
        ok = runner.run(commands);
    }
    shutDown();
    return ok ? 0 : 1;
}

int runWindow(GameApplication& app, DesktopHostBridge& host, const Options& o) {
    engine::GLViewSDL::Settings settings;
    settings.width = o.width;
    settings.height = o.height;
    settings.fullscreen = o.fullscreen;
    if (!o.sizeGiven) zanzo_host::recallWindowSize(settings.width, settings.height);
    engine::RefPtr<engine::GLViewSDL> view = engine::GLViewSDL::create("zanzo-drawing", settings);
    if (!view) {
        std::fprintf(stderr, "zanzo-drawing: no window (try --headless)\n");
        return 1;
    }
    view->setIcon(engine::FileUtils::getInstance()->fullPathForFilename("window-icon.png"));
    SDL_Window* window = view->getWindow();
    host.setIdleTimerHandler([](bool disabled) { disabled ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver(); });
    host.setAlertHandler([window](const std::string& text, const std::string& button) {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
             button.empty() ? "OK" : button.c_str()},
        };
        const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, window, "Zanzo Drawing", text.c_str(), 1, buttons,
                                     nullptr};
        int pressed = 0;
        SDL_ShowMessageBox(&box, &pressed);
    });
    host.setRateDialogHandler([window](const RateMeDialogTexts& texts) {
        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, texts.rateLater.c_str()},
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, texts.rateNow.c_str()},
        };
        const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, window, texts.title.c_str(),
                                     texts.explanation.c_str(), 2, buttons, nullptr};
        int pressed = 0;
        // "Rate now" opens the store page in the browser (the store link becomes its web page).
        if (SDL_ShowMessageBox(&box, &pressed) == 0 && pressed == 1) openApplication("", texts.storeLink);
    });
    engine::Director* director = engine::Director::getInstance();
    view->setVisibilityHandler([&host, &app](bool visible) {
        host.setForeground(visible);
        visible ? app.applicationWillEnterForeground() : app.applicationDidEnterBackground();
    });
    if (!launch(app, view.get(), o)) {
        host.setAlertHandler(nullptr);
        host.setRateDialogHandler(nullptr);
        return shutDown(), 2;
    }
    // Frames on demand, asleep while nothing changes; a new window size lays the screen out again.
    runWindowLoop(*view, *director, [&app] { app.applicationScreenSizeChanged(); });
    if (!director->hasEnded()) app.applicationWillClose();   // the window was closed: keep the drawing
    int keptWidth = 0, keptHeight = 0;
    view->getWindowedSize(keptWidth, keptHeight);
    zanzo_host::rememberWindowSize(keptWidth, keptHeight);
    // The handlers point at the window, which goes now.
    host.setAlertHandler(nullptr);
    host.setRateDialogHandler(nullptr);
    shutDown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    zanzo_host::keepLargeBlocksMapped();
    // The game's parts register their start scenes in their own sources.
    Options options;
    if (const int status = parseOptions(argc, argv, options); status >= 0) return status;
    std::string demoFolder;
    if (options.demo() && (demoFolder = prepareDemoFolder(options)).empty()) return 1;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string assets = zanzo_host::chooseAssetRoot(options.assets, zanzo_host::runningExecutable());
    if (!assets.empty()) files->setDefaultResourceRootPath(assets);
    engine::log("Desktop: the asset tree is %s", files->getDefaultResourceRootPath().c_str());
    if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);
    // The shelf starts after launch with the store-front codes the host reports.
    if (!options.shelfUrl.empty()) ShelfData::setServiceBaseUrl(options.shelfUrl);
    installShelfStart();

    auto host = std::make_shared<DesktopHostBridge>();
    ScopedHostBridge scopedHost(host);
    GameApplication* app = createApplication();
    app->initGLContextAttrs();   // before the view exists: the window's context follows them
    const int status = options.headless ? runHeadless(*app, options, demoFolder) : runWindow(*app, *host, options);
    shutDown();
    return status;
}
