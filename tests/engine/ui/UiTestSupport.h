#pragma once
// Shared pieces of the widget tests: a scene on a headless view, solid test images in the texture
// cache, and a recorder of the touch events and clicks a widget reports.
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "tests/support/SceneHarness.h"

namespace ui_test {

// A w × h image of one straight colour, cached under `key` so that widgets can load it by that name.
inline void addSolidImage(const std::string& key, engine::Color4B color, int w = 8, int h = 8) {
    engine::Image image(w, h);
    image.fill(color);
    engine::TextureCache::getInstance().addImage(image, key);
}

// What a widget reported, as "BEGAN MOVED ENDED", plus the clicks.
struct Recorder {
    std::vector<engine::ui::TouchEventType> events;
    int clicks = 0;

    void attach(engine::ui::Widget* widget) {
        widget->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType t) { events.push_back(t); });
        widget->addClickEventListener([this](engine::Ref*) { ++clicks; });
    }
    std::string str() const {
        static const char* const names[] = {"BEGAN", "MOVED", "ENDED", "CANCELED"};
        std::string s;
        for (auto t : events) s += std::string(s.empty() ? "" : " ") + names[static_cast<int>(t)];
        return s;
    }
    void clear() {
        events.clear();
        clicks = 0;
    }
};

// A running scene on a width × height view (one point per pixel).
class UiScene : public ::testing::Test {
protected:
    explicit UiScene(int width = 100, int height = 100) : h(width, height) {}
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        scene = engine::Scene::create();
        h.run(scene);
    }
    testing_support::SceneHarness h;
    engine::Scene* scene = nullptr;
};

}  // namespace ui_test
