/*
 * Builds a single page for checking shapes, translations and screen measures by eye. The scene
 * function validates its argument, switches the locale, and then fills a full-screen colour layer
 * from top to bottom with a title, shapes, texts and a footer. The helpers share no state beyond
 * the constants: they add children to the page they are given and read the screen size afresh
 * through the layout functions. A static initialiser at the end registers the scene function under
 * its start name.
 */
#include "app/debug/ShellGalleryScene.h"

#include <algorithm>
#include <cstdio>

#include "app/StartScenes.h"
#include "app/layout/NodeBuilders.h"
#include "app/layout/RuntimeShapes.h"
#include "app/layout/ScreenMetrics.h"
#include "app/locale/Locale.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

const Color3B kInk{38, 70, 83};
const Color3B kShapeColours[] = {{230, 57, 70}, {244, 162, 97}, {42, 157, 143}, {131, 56, 236}};
// The keys the shell itself looks up (rating dialog, reminder, loading overlay, unpacking alert).
const char* const kShellKeys[] = {"loading", "rateMe_Title", "rateMe_Now", "rateMe_Later", "notificationText1",
                                  "RES_NOSPACE", "Ok"};

// Returns null when no label could be made, and nothing is added to the parent then; callers that
// go on to use the label must check for that.
Label* addText(Node* parent, const std::string& text, float size, const Vec2& position, const Vec2& anchor) {
    Label* label = Label::createWithSystemFont(text, "Inter", size);
    if (!label) return nullptr;
    label->setTextColor(Color4B{kInk.r, kInk.g, kInk.b, 255});
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label, 1);
    return label;
}

// Rows are placed from the top of the screen in units of its shorter side, so that a landscape,
// a square and a portrait screen all fit: one row of shapes where the screen is at least as wide
// as high, two rows of two otherwise.
bool oneRow() { return getScreenWidth(1) >= getScreenHeight(1); }
// The engine's y axis points up, hence the subtraction. On a 1000 x 600 screen fromTop(0.34f) is
// 600 - 204 = 396.
float fromTop(float units) { return getScreenHeight(1) - getConstantValue(units); }

void addShapes(Node* page) {
    // In one row the columns are 0.24 of the width apart. The cap of 0.13 of the width keeps a
    // shape 1.6h wide within 0.208 of it, so neighbours do not touch. It takes effect on nearly
    // square screens: at 600 x 600, h is min(96, 78) = 78.
    const float h = oneRow() ? std::min(getConstantValue(0.16f), getScreenWidth(0.13f)) : getConstantValue(0.16f);
    Sprite* shapes[] = {
        createRoundedRectSprite(kShapeColours[0], h * 1.6f, h, h * 0.2f),
        createRoundedRectSprite(kShapeColours[1], h * 1.6f, h, h),   // the radius is cut to a stadium
        createRoundedHorisontalLine(kShapeColours[2], h * 1.6f, h * 0.4f),
        createCircle(kShapeColours[3], h),
    };
    const char* const names[] = {"rounded rectangle", "stadium", "capsule", "circle"};
    for (int i = 0; i < 4; ++i) {
        // One row centres the shapes at 0.14, 0.38, 0.62 and 0.86 of the width. Otherwise odd
        // indices go to the right column and indices 2 and 3 to the lower row.
        const Vec2 at = oneRow() ? Vec2{getScreenWidth(0.14f + 0.24f * i), fromTop(0.34f)}
                                 : Vec2{getScreenWidth(i % 2 ? 0.72f : 0.28f), fromTop(i < 2 ? 0.34f : 0.58f)};
        if (shapes[i]) {
            shapes[i]->setPosition(at);
            page->addChild(shapes[i], 1);
            createShadowForSprite(shapes[i], Vec2::ZERO, 90);
        }
        // The caption is added even when its shape is null, so a failed shape shows up as a name
        // with nothing above it.
        addText(page, names[i], getConstantValue(0.028f), at - Vec2{0, h * 0.75f}, Vec2::ANCHOR_MIDDLE_TOP);
    }
}

void addTexts(Node* page, const std::string& code) {
    // The first line starts below the shapes of either arrangement. Lines are 0.032 x 1.45 =
    // 0.0464 units apart, so in one row the seven keys run from 0.56 to about 0.84 units from the
    // top.
    float y = fromTop(oneRow() ? 0.56f : 0.82f);
    const float size = getConstantValue(0.032f);
    for (const char* key : kShellKeys) {
        addText(page, std::string(key) + ":", size, Vec2{getScreenWidth(0.30f), y}, Vec2::ANCHOR_MIDDLE_RIGHT);
        Label* text = addText(page, Locale::localizedString(key, code), size, Vec2{getScreenWidth(0.32f), y},
                              Vec2::ANCHOR_MIDDLE_LEFT);
        if (text) text->setLanguage(code);
        y -= size * 1.45f;
    }
}

std::string screenLine() {
    const Size screen = getScreenSize();
    char line[200];
    std::snprintf(line, sizeof line, "%.0f x %.0f points, %s, %s%s, content scale %.3f, eyebrow %.1f",
                  screen.width, screen.height, isLandscape() ? "landscape" : "portrait",
                  isTablet() ? "tablet" : "phone", isDeviceProportionBiggerThan2to1() ? " (wider than 2:1)" : "",
                  Director::getInstance()->getContentScaleFactor(), getEyebrowSize());
    // The return type turns the buffer into a std::string before the local array goes away;
    // snprintf would cut an overlong line but still terminate it.
    return line;
}

}  // namespace

Scene* createShellGalleryScene(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        logAt(LogLevel::Error, "ShellGallery: takes at most one locale code, not %zu arguments", args.size());
        return nullptr;
    }
    if (!args.empty()) {
        if (!Locale::localeList().count(args[0])) {
            logAt(LogLevel::Error, "ShellGallery: \"%s\" is not a locale code", args[0].c_str());
            return nullptr;
        }
        // This has to precede the shortCode() call below, which supplies the code for the title
        // and the texts. An unknown code has already returned, leaving the locale as it was.
        Locale::setCode(args[0], false);
    }
    const std::string code = Locale::shortCode();

    Scene* scene = Scene::create();
    LayerColor* page = createLayerColor(Color4B{250, 246, 238, 255}, getScreenWidth(1), getScreenHeight(1), scene, 0,
                                        Vec2::ZERO, Vec2::ANCHOR_BOTTOM_LEFT, -1, "page");
    if (!page) return nullptr;

    Label* title = addText(page, "Application shell: " + Locale::longCode(code, true) + " (" + code + ")",
                           getConstantValue(0.05f), Vec2{getScreenWidth(0.5f), fromTop(0.06f)}, Vec2::ANCHOR_MIDDLE_TOP);
    if (title) addDebugLayer(title);
    addShapes(page);
    addTexts(page, code);
    addText(page, screenLine(), getConstantValue(0.026f), getScreenPercentPosition(0.5f, 0.04f),
            Vec2::ANCHOR_MIDDLE_BOTTOM);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](EventKeyboard::KeyCode key, Event*) {
        if (key == EventKeyboard::KeyCode::KEY_BACK) Director::getInstance()->end();
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, page);
    return scene;
}

namespace {
// The variable exists only so that its initialiser makes the call during static initialisation.
// The order relative to globals in other source files is not fixed, so registration must not
// depend on them.
const bool kRegistered = registerStartScene("shell-gallery", "[LOCALE]", createShellGalleryScene);
}  // namespace
