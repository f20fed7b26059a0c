// Fuzzes the colouring page's loading of a saved drawing: the input is the drawing's PNG file
// (chunk CRCs recomputed first, as in ImagePngFuzz, so mutations reach the header and pixels),
// and a page on a small hand-made picture opens over it in a 400 × 200 headless view, as the
// picture chooser opens it. Whatever the file holds, the page opens with its main canvas, one
// the size of the screen, and the file is still there afterwards.
#include <unistd.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drawing/catalogue/LevelManager.h"
#include "drawing/scene/DrawScene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLViewEGL.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "fuzz/PngChunks.h"

namespace {

constexpr int kScreenW = 400, kScreenH = 200, kSide = 200;

void writeImage(const std::string& path, int w, int h, engine::Color4B (*pixel)(int, int)) {
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, pixel(x, y));
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!image.saveToFile(path)) __builtin_trap();
}

std::string frameEntry(const std::string& name, int index) {
    const std::string x = std::to_string(index * kSide);
    return "<key>" + name + "</key><dict><key>frame</key><string>{{" + x +
           ",0},{200,200}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
           "<key>sourceColorRect</key><string>{{0,0},{200,200}}</string>"
           "<key>sourceSize</key><string>{200,200}</string></dict>";
}

// Pack 0, level 0: an outline and two regions (the background and a square), in a scratch folder.
struct World {
    std::string root = "/tmp/zanzo-drawing-fuzz-" + std::to_string(::getpid()) + "/";
    engine::RefPtr<engine::GLViewEGL> view;
    engine::RecordingBackend* audio = nullptr;

    World() {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        const std::string assets = root + "assets/";
        writeImage(assets + "pack1/img-1-1-outline.png", kSide, kSide, [](int x, int y) {
            const bool frame = (x == 20 || x == 99 || y == 20 || y == 99) && x >= 20 && x < 100 && y >= 20 && y < 100;
            return frame ? engine::Color4B{0, 0, 0, 255} : engine::Color4B{0, 0, 0, 0};
        });
        writeImage(assets + "pack1/image-1-1.png", 2 * kSide, kSide, [](int x, int y) {
            const bool square = x % kSide >= 20 && x % kSide < 100 && y >= 20 && y < 100;
            return (x < kSide) != square ? engine::Color4B::WHITE : engine::Color4B{0, 0, 0, 0};
        });
        std::ofstream(assets + "pack1/image-1-1.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
            << frameEntry("img-1-1-1.png", 0) << frameEntry("img-1-1-2.png", 1)
            << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
               "<key>textureFileName</key><string>image-1-1.png</string>"
               "<key>size</key><string>{400,200}</string></dict></dict></plist>";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setSearchPaths({assets});
        files->setWritablePath(root + "data/");
        std::filesystem::create_directories(root + "data/");
        engine::UserDefault::getInstance()->reopen(root + "data/settings.sqlite");
        auto backend = std::make_unique<engine::RecordingBackend>();
        audio = backend.get();
        engine::AudioEngine::setBackend(std::move(backend));
        view = engine::GLViewEGL::create("fuzz", kScreenW, kScreenH);
        if (!view) __builtin_trap();   // no GL here: nothing to fuzz
        view->setDesignResolutionSize(kScreenW, kScreenH, engine::ResolutionPolicy::NO_BORDER);
        engine::Director::getInstance()->setOpenGLView(view.get());
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        LevelManager::setCurrentPack(0);
        LevelManager::setCurrentLevel(0);
    }
    ~World() {
        engine::UserDefault::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static World world;
    const std::string drawing = world.root + "data/saved-drawing-image-pack0-level0.png";
    const std::vector<uint8_t> png = withGoodCrcs(bytes, size);
    if (!engine::FileUtils::getInstance()->writeDataToFile(png, drawing)) __builtin_trap();

    engine::Scene* scene = DrawScene::createScene();
    if (scene == nullptr) __builtin_trap();
    auto* page = static_cast<DrawScene*>(scene->getChildren().back());
    engine::Director::getInstance()->replaceScene(scene);
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    const engine::Image canvas = page->getMainCanvas()->newImage();
    if (canvas.getWidth() != kScreenW || canvas.getHeight() != kScreenH) __builtin_trap();
    if (!std::filesystem::exists(drawing)) __builtin_trap();
    world.audio->clearCalls();
    return 0;
}
