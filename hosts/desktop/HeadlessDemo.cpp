#include "hosts/desktop/HeadlessDemo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>

#include "drawing/catalogue/ImageFileManager.h"
#include "drawing/catalogue/LevelManager.h"
#include "drawing/colors/ColorManager.h"
#include "drawing/overlay/ToolsLayer.h"
#include "drawing/scene/DrawScene.h"
#include "drawing/views/SpriteSwapper.h"
#include "drawing/views/ToolsView.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/ImageSaver.h"
#include "engine/render/TextureCache.h"
#include "app/intro/IntroScene.h"
#include "engine/core/TransitionScene.h"
#include "engine/ui/Button.h"
#include "menus/debug/DebugGallery.h"
#include "menus/gallery/Gallery.h"
#include "menus/mainmenu/MainMenu.h"

namespace zanzo_host {

namespace {

using engine::Vec2;

constexpr int kMarker = 0, kSpray = 3, kFill = 4;
constexpr int kShine = ColorManager::kShineTool, kPattern = ColorManager::kPatternTool;

// Palette positions: a warm orange marker, a brick-red spray, tiger stripes, gold glitter and a
// sunny yellow fill (on the lion: an orange mane, a yellow face and a golden chin).
constexpr int kMarkerColour = 9;
constexpr int kSprayColour = 8;
constexpr int kPatternChoice = 8;
constexpr int kShineChoice = 2;
constexpr int kFillColour = 30;

constexpr long kSeed = 20240611;       // the spray's dots
// Waits: a popup opens or closes (and the panel slides) in 0.2 s; particles fly a little longer.
constexpr float kSettleSeconds = ToolsLayer::kPopupSeconds + 0.05f;
constexpr float kFingerSpeed = 2.5f;     // screen heights a second: a child scribbling
constexpr float kStrokeLength = 4.0f;    // screen heights at most for one scribble

// The first three are the way in from the game's start; a demo that starts on a picture skips them.
const std::vector<std::string> kShotNames = {"intro", "menu",  "chooser", "open", "palette", "marker",
                                             "tools", "spray", "pattern", "shine", "fill",   "stroke",
                                             "undo",  "saved", "reopened"};
constexpr size_t kWayInShots = 3;
constexpr float kLogoShotSeconds = 2.5f;   // the logo in the middle of its animation
constexpr float kPollSeconds = 0.1f;
constexpr float kMenuTimeout = 20.0f;      // the intro (about 6.6 s) and the menu's appearing

// The centre of a node's box on the screen.
Vec2 worldCentre(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

// Points spread over a node's box on the screen, the centre first, then rings outwards.
std::vector<Vec2> candidatePoints(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    std::vector<Vec2> points{worldCentre(node)};
    for (float ring : {0.2f, 0.35f}) {
        for (float fx : {-ring, 0.0f, ring})
            for (float fy : {-ring, 0.0f, ring})
                if (fx != 0 || fy != 0)
                    points.push_back(node->convertToWorldSpace({s.width * (0.5f + fx), s.height * (0.5f + fy)}));
    }
    return points;
}

// Which region of the picture takes a touch at each point of a grid over the screen, and how far
// each point lies from the region's edge.
class RegionMap {
public:
    static constexpr int kOverlay = -1;   // the overlay takes touches there

    RegionMap(const DrawScene& page, const ToolsLayer& tools, float width, float height, float step)
        : _step(step), _cols(std::max(1, int(width / step))), _rows(std::max(1, int(height / step))) {
        _region.resize(size_t(_cols) * _rows);
        for (int r = 0; r < _rows; ++r)
            for (int c = 0; c < _cols; ++c) {
                const Vec2 p = point(c, r);
                _region[index(c, r)] = tools.isToolSelftTouched(p) ? kOverlay : page.getTouchedSprite(p);
            }
        measureDepths();
    }

    Vec2 point(int c, int r) const { return {(float(c) + 0.5f) * _step, (float(r) + 0.5f) * _step}; }
    int regionAt(int c, int r) const { return _region[index(c, r)]; }
    int depthAt(int c, int r) const { return _depth[index(c, r)]; }
    int cols() const { return _cols; }
    int rows() const { return _rows; }
    float step() const { return _step; }

    // The regions other than the background, largest first (ties: lower number first).
    std::vector<int> regionsBySize(int minimumCells) const {
        std::map<int, int> cells;
        for (int region : _region)
            if (region > 0) ++cells[region];
        std::vector<int> regions;
        for (const auto& [region, count] : cells)
            if (count >= minimumCells) regions.push_back(region);
        std::stable_sort(regions.begin(), regions.end(), [&](int a, int b) { return cells[a] > cells[b]; });
        return regions;
    }

    // The point of the region farthest from its edge (the first such in row order).
    Vec2 deepestPoint(int region) const {
        int best = -1;
        Vec2 where;
        for (int r = 0; r < _rows; ++r)
            for (int c = 0; c < _cols; ++c)
                if (regionAt(c, r) == region && depthAt(c, r) > best) {
                    best = depthAt(c, r);
                    where = point(c, r);
                }
        return where;
    }

    // A scribble over the region as a child colours it in: along rows from the top down, each row
    // from one side of the region to the other and `overshoot` points beyond, turning at the ends
    // (the page paints only inside the region, so the edges come out clean); rows about `rowGap`
    // points apart, spread further when the path would be longer than `maxLength`. It starts at
    // the deepest point of the top row, so the stroke is the region's.
    std::vector<Vec2> scribble(int region, float rowGap, float overshoot, float maxLength) const {
        std::vector<std::pair<int, int>> spans(_rows, {-1, -1});   // per row: first and last column
        int top = -1, bottom = -1;
        for (int r = 0; r < _rows; ++r)
            for (int c = 0; c < _cols; ++c)
                if (regionAt(c, r) == region) {
                    if (spans[r].first < 0) spans[r].first = c;
                    spans[r].second = c;
                    if (bottom < 0) bottom = r;
                    top = r;
                }
        if (top < 0) return {};
        const float width = float(_cols) * _step;
        std::vector<Vec2> path;
        for (float gap = std::max(rowGap, _step);; gap *= 1.25f) {
            const int count = 1 + int(std::ceil(float(top - bottom) * _step / gap));
            path.clear();
            bool leftToRight = true;
            for (int i = 0; i < count; ++i) {
                const int r = count == 1 ? top : top - int(std::lround(float(i) * float(top - bottom) / float(count - 1)));
                if (spans[r].first < 0) continue;
                if (path.empty()) {
                    int deepest = spans[r].first;
                    for (int c = spans[r].first; c <= spans[r].second; ++c)
                        if (regionAt(c, r) == region && depthAt(c, r) > depthAt(deepest, r)) deepest = c;
                    path.push_back(point(deepest, r));
                }
                const float y = point(0, r).y;
                const float left = std::max(0.0f, point(spans[r].first, r).x - overshoot);
                const float right = std::min(width, point(spans[r].second, r).x + overshoot);
                path.emplace_back(leftToRight ? left : right, y);
                path.emplace_back(leftToRight ? right : left, y);
                leftToRight = !leftToRight;
            }
            float length = 0;
            for (size_t i = 1; i < path.size(); ++i) length += path[i - 1].distance(path[i]);
            if (length <= maxLength || count <= 1) break;
        }
        return path;
    }

private:
    size_t index(int c, int r) const { return size_t(r) * _cols + c; }

    // Steps (4-neighbour) to the nearest point of another region or the screen's edge.
    void measureDepths() {
        _depth.assign(_region.size(), 0);
        std::deque<std::pair<int, int>> queue;
        const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
        for (int r = 0; r < _rows; ++r)
            for (int c = 0; c < _cols; ++c) {
                bool edge = c == 0 || r == 0 || c == _cols - 1 || r == _rows - 1;
                for (int k = 0; k < 4 && !edge; ++k) edge = regionAt(c + dc[k], r + dr[k]) != regionAt(c, r);
                if (edge) {
                    _depth[index(c, r)] = 1;
                    queue.emplace_back(c, r);
                }
            }
        while (!queue.empty()) {
            const auto [c, r] = queue.front();
            queue.pop_front();
            for (int k = 0; k < 4; ++k) {
                const int nc = c + dc[k], nr = r + dr[k];
                if (nc < 0 || nr < 0 || nc >= _cols || nr >= _rows || _depth[index(nc, nr)] != 0) continue;
                _depth[index(nc, nr)] = _depth[index(c, r)] + 1;
                queue.emplace_back(nc, nr);
            }
        }
    }

    float _step;
    int _cols, _rows;
    std::vector<int> _region, _depth;
};

class Demo {
public:
    Demo(ScriptRunner& runner, std::string folder) : _runner(runner), _folder(std::move(folder)) {}

    bool play() {
        srand48(kSeed);
        if (!_runner.firstFrame()) return fail("the program ended at the start");
        // The start scene may open its page a frame or two later.
        if (!waitFor([] { return findPage() || IntroScene::getInstance(); }, 3.0f, "intro or colouring page"))
            return false;
        if (findPage()) {
            _shots = kWayInShots;   // opened on the picture: no way in to show
        } else if (!wayIn()) {
            return false;
        }
        if (!_runner.wait(kSettleSeconds)) return fail("the program ended at the start");
        DrawScene* page = findPage();
        if (!page) return fail("no colouring page is open (could the picture be loaded from the asset tree?)");
        _pack = LevelManager::getCurrentPack();
        _level = LevelManager::getCurrentLevel();
        if (!shot("open") || !planRegions(*page)) return false;

        // The marker, with a colour from the palette popup.
        if (!chooseColour(kMarkerColour, "palette") || !scribble(kMarker, _strokeRegions[0], "marker")) return false;
        // The spray: a tool from the tools popup, then its colour.
        if (!chooseTool(kSpray, "tools") || !chooseColour(kSprayColour, "") ||
            !scribble(kSpray, _strokeRegions[1], "spray"))
            return false;
        if (!chooseTool(kPattern, "") || !chooseColour(kPatternChoice, "") ||
            !scribble(kPattern, _strokeRegions[2], "pattern"))
            return false;
        if (!chooseTool(kShine, "") || !chooseColour(kShineChoice, "") ||
            !scribble(kShine, _strokeRegions[3], "shine"))
            return false;
        if (!chooseTool(kFill, "") || !chooseColour(kFillColour, "") || !fill()) return false;
        // One more marker stroke, across the filled region, and the undo button takes it back.
        if (!chooseTool(kMarker, "") || !settle() || !extraStroke() || !undo()) return false;
        if (!save() || !reopen()) return false;
        return true;
    }

private:
    // Waits in small steps until `done` holds; false after `seconds` (logged as `what`).
    bool waitFor(const std::function<bool()>& done, float seconds, const std::string& what) {
        for (float waited = 0; !done(); waited += kPollSeconds) {
            if (waited >= seconds) return fail("no " + what + " after " + std::to_string(int(seconds)) + " s");
            if (!_runner.wait(kPollSeconds)) return fail("the program ended while waiting for the " + what);
        }
        return true;
    }

    static bool inTransition() {
        return dynamic_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene()) != nullptr;
    }

    static MainMenu* findMenu() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* menu = dynamic_cast<MainMenu*>(child)) return menu;
        return nullptr;
    }

    // The picture chooser when it is the screen (not fading in or out).
    static Gallery* findChooser() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene != Gallery::getInstance()) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* chooser = dynamic_cast<Gallery*>(child)) return chooser;
        return nullptr;
    }

    // The game's start: the intro's logo, the main menu once it takes touches, the pack in the
    // middle of the carousel, the chooser on that pack and its first picture.
    bool wayIn() {
        if (!IntroScene::getInstance()) return fail("the game did not start with the intro");
        if (!_runner.wait(kLogoShotSeconds) || !shot("intro")) return false;
        if (!waitFor([] { return !inTransition() && findMenu() && findMenu()->isControlsEnabled(); }, kMenuTimeout,
                     "main menu taking touches"))
            return false;
        if (!shot("menu")) return false;
        MainMenu* menu = findMenu();
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        const Vec2 middle{screen.width / 2, screen.height / 2};
        Vec2 onPack = middle;
        for (const float dy : {0.0f, 0.1f, -0.1f, 0.2f, -0.2f}) {
            onPack = middle + Vec2{0, dy * screen.height};
            if (menu->getTouchedClicked(onPack)) break;
        }
        if (!menu->getTouchedClicked(onPack)) return fail("no pack in the middle of the carousel takes a touch");
        if (!_runner.tap(onPack)) return fail("the program ended at the pack");
        if (!waitFor([] { return findChooser() != nullptr; }, MainMenu::kOpenDelay + 3.0f, "picture chooser") ||
            !settle() || !shot("chooser"))
            return false;
        Gallery* chooser = findChooser();
        engine::Sprite* slot = chooser->getSlot(LevelManager::getCurrentPack(), 0);
        if (!bringIntoView(slot)) return false;
        if (!tapOn(slot, [&](Vec2 p) {
                engine::Touch touch;
                touch.setTouchInfo(0, p);
                return chooser->levelClicked(touch) == slot;
            }, "first picture of the pack"))
            return false;
        return waitFor([] { return !inTransition() && findPage() != nullptr; }, 5.0f, "colouring page");
    }

    // Drags the chooser's strip, as a finger would, until the slot lies wholly on the screen.
    bool bringIntoView(const engine::Node* slot) {
        if (!slot) return fail("no slot for the pack's first picture");
        const float width = engine::Director::getInstance()->getVisibleSize().width;
        const float height = engine::Director::getInstance()->getVisibleSize().height;
        for (int tries = 0; tries < 6; ++tries) {
            const engine::Rect box = slot->getBoundingBox();
            const float left = slot->getParent()->convertToWorldSpace({box.getMinX(), 0}).x;
            const float right = slot->getParent()->convertToWorldSpace({box.getMaxX(), 0}).x;
            if (left >= 0 && right <= width) return true;
            // Move the strip by what is missing, in the direction that brings the slot in.
            const float by = std::min(0.6f * width, (left < 0 ? -left : width - right) + 0.05f * width);
            const float dx = left < 0 ? by : -by;
            const Vec2 from{width / 2 - dx / 2, 0.5f * height}, to{width / 2 + dx / 2, 0.5f * height};
            if (!_runner.drag({from, to}, 0.4f) || !_runner.wait(1.0f)) return fail("the program ended at a drag");
        }
        return fail("the pack's first picture stays off the screen");
    }

    bool fail(const std::string& why) {
        engine::logAt(engine::LogLevel::Error, "Demo: %s", why.c_str());
        return false;
    }

    bool settle() { return _runner.wait(kSettleSeconds) || fail("the program ended during the demo"); }

    bool shot(const std::string& name) {
        if (_shots >= kShotNames.size() || kShotNames[_shots] != name) return fail("screenshot out of order: " + name);
        char file[64];
        std::snprintf(file, sizeof file, "%03zu-%s.png", _shots + 1, name.c_str());
        ++_shots;
        return _runner.shot(_folder + "/" + file) || fail(std::string("could not write ") + file);
    }

    static DrawScene* findPage() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* page = dynamic_cast<DrawScene*>(child)) return page;
        return nullptr;
    }

    static DebugGallery* findGallery() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* gallery = dynamic_cast<DebugGallery*>(child)) return gallery;
        return nullptr;
    }

    ToolsLayer* tools() const {
        DrawScene* page = findPage();
        return page ? page->getToolsLayer() : nullptr;
    }

    // The undo list of the page on the screen (empty when no page is).
    static const std::vector<engine::RefPtr<DrawScene::Canvas>>& strokes() {
        static const std::vector<engine::RefPtr<DrawScene::Canvas>> none;
        DrawScene* page = findPage();
        return page ? page->getUndoCanvases() : none;
    }

    // Taps the first point of the node's box for which `hits` says the tap lands where it should.
    bool tapOn(const engine::Node* node, const std::function<bool(Vec2)>& hits, const std::string& what) {
        if (!node) return fail("no " + what + " on the screen");
        for (const Vec2& p : candidatePoints(node))
            if (hits(p)) return _runner.tap(p) || fail("the program ended at the " + what);
        return fail("no point of the " + what + " takes a touch");
    }

    // A button of the engine's widgets: enabled, and the point inside it and inside none of the
    // other widgets among `neighbours` (the children of the button's screen, when given).
    bool tapWidget(const engine::Node* node, const std::string& what, const engine::Node* neighbours = nullptr) {
        const auto* widget = dynamic_cast<const engine::ui::Widget*>(node);
        if (widget && !widget->isEnabled()) return fail("the " + what + " is not enabled");
        auto alone = [&](Vec2 p) {
            if (!neighbours) return true;
            for (const engine::Node* child : neighbours->getChildren()) {
                const auto* other = dynamic_cast<const engine::ui::Widget*>(child);
                if (other && other != widget && other->isVisible() && other->hitTest(p)) return false;
            }
            return true;
        };
        return tapOn(widget, [&](Vec2 p) { return widget->hitTest(p) && alone(p); }, what);
    }

    bool tapBigButton(const char* name) {
        ToolsLayer* overlay = tools();
        if (!overlay) return fail("the page has no tools overlay");
        return tapOn(overlay->getBigButton(name), [&](Vec2 p) { return overlay->getTouchedButton(p) == name; }, name);
    }

    // The tools button, then the tool in the popup; `shotName` is taken while the popup is open.
    bool chooseTool(int tool, const std::string& shotName) {
        if (!tapBigButton(ToolsLayer::kToolsButtonName) || !settle()) return false;
        if (!shotName.empty() && !shot(shotName)) return false;
        ToolsLayer* overlay = tools();
        if (!overlay) return fail("the colouring page is gone");
        ToolsView* view = overlay->getPopupToolView(tool);
        const engine::Node* part = view ? (view->getSwapper() ? static_cast<engine::Node*>(view->getSwapper())
                                                               : view->getColorPart())
                                        : nullptr;
        // No wait: the next tap, on the panel, does not need the popup out of the way.
        if (!tapOn(part, [&](Vec2 p) { return overlay->getTouchedTool(p) == tool; }, "tool " + std::to_string(tool)))
            return false;
        return overlay->getCurrentTool() == tool || fail("the tap did not choose tool " + std::to_string(tool));
    }

    // The palette button, then the swatch at `position` for the current tool; the popup has
    // closed when this returns, so a stroke can start where it was.
    bool chooseColour(int position, const std::string& shotName) {
        if (!tapBigButton(ToolsLayer::kPaletteButtonName) || !settle()) return false;
        if (!shotName.empty() && !shot(shotName)) return false;
        ToolsLayer* overlay = tools();
        if (!overlay) return fail("the colouring page is gone");
        const auto& swatches = overlay->getSwatches();
        const engine::Node* swatch =
            position >= 0 && position < int(swatches.size()) ? swatches[size_t(position)].get() : nullptr;
        if (!tapOn(swatch, [&](Vec2 p) { return overlay->getTouchedColor(p) == position; },
                   "swatch " + std::to_string(position)) ||
            !settle())
            return false;
        const int tool = overlay->getCurrentTool();
        return overlay->getToolPosition(tool) == position ||
               fail("the tap did not choose palette position " + std::to_string(position));
    }

    float stampWidth(int tool) const {
        DrawScene* page = findPage();
        engine::Texture2D* texture =
            page ? engine::TextureCache::getInstance().addImage(page->getBrushPath(tool)) : nullptr;
        return texture ? float(texture->getPixelsWide()) : 0.05f * _height;
    }

    bool drag(const std::vector<Vec2>& path) {
        float length = 0;
        for (size_t i = 1; i < path.size(); ++i) length += path[i - 1].distance(path[i]);
        const float seconds = std::clamp(length / (kFingerSpeed * _height), 0.2f, 6.0f);
        return _runner.drag(path, seconds) || fail("the program ended during a stroke");
    }

    // A stroke over the region, then a screenshot. The stroke must land on the undo list.
    bool scribble(int tool, int region, const std::string& shotName) {
        const float w = stampWidth(tool);
        // Rows half a stamp apart: the marker's cover the region, the spray's dots (faint, and
        // up to one and a half stamps from the finger) build up to an even mist.
        const float gap = tool == kSpray ? 0.5f * w : 0.55f * w;
        const std::vector<Vec2> path = _map->scribble(region, gap, 0.5f * w, kStrokeLength * _height);
        if (path.empty()) return fail("region " + std::to_string(region) + " has no room for a stroke");
        const DrawScene::Canvas* newestBefore = newestStroke();
        if (!drag(path) || !settle()) return false;
        const DrawScene::Canvas* newest = newestStroke();
        if (!newest || newest == newestBefore || newest->getTag() != region)
            return fail("the " + shotName + " stroke is not on the undo list");
        return shot(shotName);
    }

    static const DrawScene::Canvas* newestStroke() {
        return strokes().empty() ? nullptr : strokes().back().get();
    }

    bool fill() {
        if (!_runner.tap(_map->deepestPoint(_fillRegion)) || !settle()) return fail("the program ended at the fill");
        return shot("fill");
    }

    // A wave through the middle of the filled region, starting at its deepest point.
    bool extraStroke() {
        const Vec2 start = _map->deepestPoint(_fillRegion);
        const float w = 0.12f * _height, h = 0.05f * _height;
        std::vector<Vec2> path;
        for (int i = 0; i <= 24; ++i) {
            const float t = float(i) / 24.0f;
            path.emplace_back(start.x - w * std::sin(6.2831853f * t), start.y + h * std::sin(12.566371f * t));
        }
        if (!drag(path) || !settle()) return false;
        _undoBefore = strokes().size();
        return shot("stroke");
    }

    bool undo() {
        ToolsLayer* overlay = tools();
        if (!overlay) return fail("the colouring page is gone");
        if (!tapWidget(overlay->getSmallButton(2), "undo button") || !settle())
            return false;
        if (strokes().size() + 1 != _undoBefore) return fail("the undo button took no stroke back");
        return shot("undo");
    }

    // The ok button saves the drawing and goes back to the gallery.
    bool save() {
        ToolsLayer* overlay = tools();
        if (!overlay) return fail("the colouring page is gone");
        if (!tapWidget(overlay->getSmallButton(0), "ok button") || !settle())
            return false;
        if (findPage()) return fail("the ok button did not leave the page");
        const std::string saved = ImageFileManager::getMainImageNameForRead(_pack, _level);
        engine::ImageSaver::getInstance().waitFor(saved);   // the file is written off the frame
        if (!engine::FileUtils::getInstance()->isFileExist(saved)) return fail("no saved drawing at " + saved);
        if (!findGallery()) {
            // The game's chooser: its slot of the picture shows the saved drawing as its icon.
            if (!waitFor([] { return !inTransition() && findChooser() != nullptr; }, 3.0f, "picture chooser"))
                return false;
            const engine::Sprite* slot = findChooser()->getSlot(_pack, _level);
            if (!slot || !slot->getChildByTag(Gallery::kSavedIconTag))
                return fail("the chooser does not show the saved drawing as the picture's icon");
        }
        return shot("saved");
    }

    // The gallery's button of the picture (or the chooser's slot) opens it again, with the saved
    // drawing.
    bool reopen() {
        if (Gallery* chooser = findChooser()) {
            engine::Sprite* slot = chooser->getSlot(_pack, _level);
            if (!tapOn(slot, [&](Vec2 p) {
                    engine::Touch touch;
                    touch.setTouchInfo(0, p);
                    return chooser->levelClicked(touch) == slot;
                }, "picture in the chooser"))
                return false;
            if (!waitFor([] { return !inTransition() && findPage() != nullptr; }, 5.0f, "colouring page again") ||
                !settle())
                return false;
            return shot("reopened");
        }
        DebugGallery* gallery = findGallery();
        if (!gallery) return fail("the gallery is not on the screen after saving");
        if (engine::ui::Button* button = gallery->getLevelButton(_level)) {
            if (!tapWidget(button, "gallery button", gallery)) return false;
        } else {
            // The gallery shows buttons for its first levels only; a later picture opens as they would.
            engine::logAt(engine::LogLevel::Info, "Demo: the gallery has no button for level %d; opening it directly",
                          _level);
            gallery->openLevel(_level);
        }
        if (!settle()) return false;
        if (!findPage()) return fail("the picture did not open again");
        return shot("reopened");
    }

    // Which regions the strokes and the fill go to: the largest region is filled, the next ones
    // get the marker, spray, pattern and shine strokes (round again when there are fewer).
    // Regions of fewer than 9 grid points are passed over: a stroke there would hardly show.
    bool planRegions(const DrawScene& page) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size size = director->getVisibleSize();
        _height = size.height;
        const float step = std::max(3.0f, std::round(size.height / 150.0f));
        ToolsLayer* overlay = page.getToolsLayer();
        if (!overlay) return fail("the page has no tools overlay");
        _map = std::make_unique<RegionMap>(page, *overlay, size.width, size.height, step);
        std::vector<int> regions = _map->regionsBySize(9);
        if (regions.size() < 2) {
            // Hardly a region besides the background: the strokes go to that one, the fill around it.
            if (regions.empty()) regions.push_back(0);
            regions.insert(regions.begin(), 0);
        }
        _fillRegion = regions.front();
        const std::vector<int> rest(regions.begin() + 1, regions.end());
        for (size_t i = 0; i < 4; ++i) _strokeRegions[i] = rest[i % rest.size()];
        engine::logAt(engine::LogLevel::Info, "Demo: pack %d level %d, fill region %d, strokes in %d %d %d %d", _pack,
                      _level, _fillRegion, _strokeRegions[0], _strokeRegions[1], _strokeRegions[2], _strokeRegions[3]);
        return true;
    }

    ScriptRunner& _runner;
    std::string _folder;
    size_t _shots = 0;
    int _pack = 0, _level = 0;
    float _height = 0;
    std::unique_ptr<RegionMap> _map;
    int _fillRegion = 0;
    int _strokeRegions[4] = {0, 0, 0, 0};
    size_t _undoBefore = 0;
};

}  // namespace

const std::vector<std::string>& demoShotNames() { return kShotNames; }

bool playDemo(ScriptRunner& runner, const std::string& folder) {
    Demo demo(runner, folder);
    return demo.play();
}

}  // namespace zanzo_host
