// The colouring page on screens of every shape, with a real picture of the asset tree: where the
// picture goes (PictureLayout), a drawing saved on one screen and opened on others, the export
// square, and taps along the real picture's region edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

#include "drawing/catalogue/LevelManager.h"
#include "drawing/overlay/OverlayLayout.h"
#include "drawing/overlay/ToolsLayer.h"
#include "drawing/scene/DrawScene.h"
#include "tests/drawing/scene/CanvasOnScreen.h"
#include "drawing/scene/PictureLayout.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/app/RecordingHostBridge.h"
#include "tests/drawing/overlay/OverlayFixture.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/SceneHarness.h"

namespace {

using engine::Color4B;
using engine::Size;
using engine::Vec2;

// Returns the folder with its trailing slash, or an empty string when the first picture's atlas
// list is not in it; the fixture turns the empty string into a skipped test.
std::string assetTree() {
    const std::string built = std::string(ZANZO_TEST_ASSET_DIR) + "/";
    return std::filesystem::exists(built + "pack1/image-1-1.plist") ? built : "";
}

// --- where the picture goes (no GL) ------------------------------------------------------------

TEST(PictureLayout, LandscapeScreensKeepTheFullHeightPlaceAndOthersFitBesideThePanel) {
    // A square outline gives the same scale by width as by height. The cases sit on both sides of
    // the switch: 1024 x 768 still keeps the full-height place, while 1280 x 1024, also wider than
    // high, is already fitted.
    const Size outline{1080, 1080};
    const struct { int w, h; bool fitted; } cases[] = {
        {1920, 1080, false}, {1024, 768, false}, {2400, 1080, false}, {1334, 750, false}, {2960, 1440, false},
        {768, 1024, true},   {1080, 2340, true}, {1280, 1024, true},   {1000, 1000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const Size screen{float(c.w), float(c.h)};
        const PictureLayout layout = pictureLayoutFor(screen, outline);
        EXPECT_EQ(layout.fitted, c.fitted);
        // On 1024 x 768 the scale is 768 / 1080, and the centre is at ceil(512 - 76.8) = 436
        // across and 384 up.
        if (!c.fitted) {   // the full-height place, pixel for pixel
            EXPECT_FLOAT_EQ(layout.scale, screen.height / outline.height);
            EXPECT_FLOAT_EQ(layout.centre.x, std::ceil(0.5f * screen.width - 0.1f * screen.height));
            EXPECT_FLOAT_EQ(layout.centre.y, screen.height / 2);
            continue;
        }
        // Inside the area left of the panel's body and on the screen, centred there, and as large
        // as that area allows.
        const float area = panelBodyLeftEdge(screen);
        const float left = layout.centre.x - layout.size.width / 2, right = layout.centre.x + layout.size.width / 2;
        const float bottom = layout.centre.y - layout.size.height / 2, top = layout.centre.y + layout.size.height / 2;
        // The margin is two hundredths of the shorter side, cut to whole pixels: 15 on 768 x 1024,
        // 20 on 1000 x 1000.
        const float gap = std::floor(0.02f * std::min(screen.width, screen.height));
        EXPECT_GE(left, gap);
        EXPECT_LE(right, area - gap);
        EXPECT_GE(bottom, 0.0f);
        EXPECT_LE(top, screen.height);
        EXPECT_NEAR(layout.centre.x, area / 2, 1.0f);
        // Each ratio tells how much of one limit the picture uses. The larger must be 1, so the
        // picture touches either the margins or the full height; the tolerance leaves room for the
        // whole-pixel height checked below.
        EXPECT_NEAR(std::max(layout.size.width / (area - 2 * gap), layout.size.height / screen.height), 1.0f, 0.005f);
        EXPECT_EQ(layout.size.height, std::floor(layout.size.height)) << "whole pixels high";
    }
}

// Measures the panel of a real overlay, so that the edge the layout counts on cannot drift away
// from the one on the screen; a fitted picture would otherwise slide under the panel or leave a
// gap.
TEST(PictureLayout, ThePanelEdgeIsWhereTheOverlayPutsThePanel) {
    for (const auto& [w, h] : {std::pair{1920, 1080}, {1024, 768}, {2400, 1080}, {768, 1024}, {1080, 2340}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        overlay_testing::OverlayFixture f(w, h);
        ASSERT_TRUE(f.ok());
        engine::Node* panel = f.tools->getPanel();
        const engine::Rect box = panel->getBoundingBox();
        // The box is in the parent's space, so its corner is converted to world space first. The
        // body's offset is in the panel's own units and has to be scaled before it is added.
        const float body = panel->getParent()->convertToWorldSpace(box.origin).x +
                           overlay_layout::kPanelBodyX * panel->getScale();
        EXPECT_NEAR(panelBodyLeftEdge({float(w), float(h)}), body, 0.5f);
    }
}

// --- a real picture on real screens ------------------------------------------------------------

// One screen of a given size with the colouring page on pack 0, level 0 of the asset tree.
class Screen {
    // The paths are set before the harness's director starts.
    struct Paths {
        Paths(const std::string& assets, const std::string& writable) {
            auto* files = engine::FileUtils::getInstance();
            files->setSearchPaths({assets});
            files->setWritablePath(writable);
        }
    };

public:
    // Leaves page null when the harness or the scene could not be made, which is what ok()
    // reports. The other methods use page unchecked, so a test asserts ok() first.
    Screen(int w, int h, const std::string& assets, const std::string& writable)
        : paths(assets, writable), harness(w, h) {
        // createScene() takes no arguments: the picture has to be chosen here, before the call.
        LevelManager::setCurrentPack(0);
        LevelManager::setCurrentLevel(0);
        if (!harness.ok()) return;
        engine::Scene* scene = DrawScene::createScene();
        if (!scene) return;
        // The page is taken to be the scene's last child, and the cast does not check it; a child
        // added after the page would break this.
        page = static_cast<DrawScene*>(scene->getChildren().back());
        harness.run(scene);
    }
    bool ok() const { return page != nullptr; }

    // The region that the page's own masks give the pixel under p: the lowest-numbered region
    // whose mask, drawn as a stroke's mask is, covers it; 0 where none does. Built once.
    int truth(Vec2 p) {
        if (masks.empty()) {
            const Size s = engine::Director::getInstance()->getVisibleSize();
            // Region 0 gets a mask too, though the search below skips it, so that an index into
            // masks is the region's number.
            for (size_t r = 0; r < page->getRegionCount(); ++r) {
                engine::RefPtr<DrawScene::Canvas> canvas = DrawScene::Canvas::create(int(s.width), int(s.height));
                canvas->beginWithClear(0, 0, 0, 0);
                page->drawWhiteMask(static_cast<int>(r));
                canvas->end();
                masks.push_back(canvas->newImage());
            }
        }
        // Points have y going up and images have their top row first: in an image 768 high, y =
        // 0.5 is row 767.
        const int x = int(p.x), yFromTop = masks[0].getHeight() - 1 - int(p.y);
        for (size_t r = 1; r < masks.size(); ++r)
            if (masks[r].getPixel(x, yFromTop).a != 0) return static_cast<int>(r);
        return 0;
    }
    // A point well inside one region: the truth is the same 6 points around it.
    bool interior(Vec2 p) {
        // Keeps samples away from region borders, where colours blend. It also holds for points
        // well inside region 0, so callers that want a real region check for 0 themselves.
        const int r = truth(p);
        for (const Vec2 d : {Vec2{6, 0}, Vec2{-6, 0}, Vec2{0, 6}, Vec2{0, -6}, Vec2{4, 4}, Vec2{-4, -4}})
            if (truth(p + d) != r) return false;
        return true;
    }
    // A grid of points over the picture.
    std::vector<Vec2> pictureGrid(int steps) const {
        // Gives (steps - 1) squared points, row by row from the bottom, without the picture's
        // border: 121 for 12 steps. With 4 steps there are nine, and index 4 is the middle of the
        // picture. The added half puts each point on a pixel's centre.
        std::vector<Vec2> points;
        const Size size = page->getPictureSize();
        const Vec2 low{page->getPictureCenterX() - size.width / 2, page->getPictureCenterY() - size.height / 2};
        for (int j = 1; j < steps; ++j)
            for (int i = 1; i < steps; ++i)
                points.push_back({std::floor(low.x + size.width * i / steps) + 0.5f,
                                  std::floor(low.y + size.height * j / steps) + 0.5f});
        return points;
    }
    // Takes a screen point, so the image must be of the screen's size; a stroke's canvas goes
    // through canvasOnScreen() first.
    static Color4B pixelAt(const engine::Image& image, Vec2 p) {
        return image.getPixel(int(p.x), image.getHeight() - 1 - int(p.y));
    }
    // A fill of the region under p with the fill's colour.
    void fill(Vec2 p) {
        // The touch goes straight to the page, and only its beginning is sent. After the two
        // frames callers find the fill as the last undo canvas.
        page->getToolsLayer()->selectTool(4, false);
        finger->setTouchInfo(1, p);
        page->onTouchBegan(finger.get(), nullptr);
        harness.step(2);
    }

    // Members are initialised in the order of declaration, so paths must stay above harness for
    // the folders to be set first. Destruction runs the other way, and the finger and masks go
    // before the harness.
    Paths paths;
    testing_support::SceneHarness harness;
    DrawScene* page = nullptr;
    std::vector<engine::Image> masks;
    engine::RefPtr<engine::Touch> finger = engine::makeRef<engine::Touch>();
};

// Gives each test its own temporary folder for settings and drawings. Screens made one after
// another within a test share it, which is how one opens what another saved.
class DrawSceneScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets = assetTree();
        if (assets.empty()) GTEST_SKIP() << "no asset tree at " << ZANZO_TEST_ASSET_DIR;
        engine::UserDefault::getInstance()->reopen(tmp.path() + "settings.sqlite");
        engine::AudioEngine::setBackend(std::make_unique<engine::RecordingBackend>());
    }
    void TearDown() override {
        // This runs before the fixture's members are destroyed, so the singletons holding paths
        // into the temporary folder go first, and the next test starts with new ones.
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
    }
    std::string writable() const { return tmp.path(); }

    std::string assets;
    testing_support::TempDir tmp;
    std::shared_ptr<testing_support::RecordingHostBridge> host = std::make_shared<testing_support::RecordingHostBridge>();
    ScopedHostBridge scopedHost{host};
};

// The channels are widened to int before the subtraction, so a negative difference does not wrap.
// Alpha counts like the colours, and the tolerance itself is still near.
bool near(Color4B a, Color4B b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

TEST_F(DrawSceneScreensTest, ADrawingSavedOnOneScreenLiesOnItsOutlineOnOthersAndStaysThereWhenSavedAgain) {
    // On 1920 x 1080: two regions filled, everything else left transparent.
    std::map<int, Color4B> filled;
    {
        // The inner block ends this screen before the next one is made.
        Screen first(1920, 1080, assets, writable());
        ASSERT_TRUE(first.ok());
        int fills = 0;
        for (const Vec2 p : first.pictureGrid(12)) {
            const int r = first.truth(p);
            // Takes the first two different regions that have a grid point well inside them.
            if (r == 0 || filled.count(r) || !first.interior(p)) continue;
            first.fill(p);
            ASSERT_FALSE(first.page->getUndoCanvases().empty());
            // The colour is read back from the newest fill rather than assumed.
            filled[r] = Screen::pixelAt(canvasOnScreen(first.page->getUndoCanvases().back().get()), p);
            // Without this a fill that missed p would be recorded as transparent, and an empty
            // drawing could pass the comparison below.
            ASSERT_EQ(filled[r].a, 255);
            if (++fills == 2) break;
        }
        ASSERT_EQ(filled.size(), 2u);
        ASSERT_TRUE(first.page->autoSave());
    }
    // Opened on three other screens (and saved again on the last, then opened on the first size):
    // inside every region, the filled ones show their colour and the others stay transparent.
    const struct { int w, h; bool saveAgain; } screens[] = {
        {1024, 768, false}, {768, 1024, false}, {2400, 1080, true}, {1920, 1080, false}};
    // The order matters: the first two screens read the 1920 x 1080 file, the third replaces it
    // with one of its own size, and the last reads that, so its drawing has been converted twice.
    for (const auto& s : screens) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        Screen screen(s.w, s.h, assets, writable());
        ASSERT_TRUE(screen.ok());
        const engine::Image drawing = screen.page->getMainCanvas()->newImage();
        int checked = 0, wrong = 0;
        for (const Vec2 p : screen.pictureGrid(40)) {
            if (!screen.interior(p)) continue;
            const int r = screen.truth(p);
            if (r == 0) continue;
            ++checked;
            const Color4B seen = Screen::pixelAt(drawing, p);
            const auto it = filled.find(r);
            // An untouched region may keep a faint trace of alpha, below 12, from resizing.
            const bool right = it != filled.end() ? near(seen, it->second, 12) : seen.a < 12;
            if (!right) {
                ++wrong;
                ADD_FAILURE() << "region " << r << " at " << p.x << "," << p.y << ": "
                              << testing_support::colorToString(seen);
                // Stops at the sixth wrong point, so a misplaced drawing does not flood the log.
                if (wrong > 5) break;
            }
        }
        // Guards against passing because hardly any point was compared.
        EXPECT_GT(checked, 100);
        EXPECT_EQ(wrong, 0);
        if (s.saveAgain) {
            ASSERT_TRUE(screen.page->autoSave());
        }
    }
}

TEST_F(DrawSceneScreensTest, PortraitFitsThePictureBesideThePanelAndExportsAWhollyOpaqueSquare) {
    for (const auto& [w, h] : {std::pair{768, 1024}, {1080, 2340}, {1024, 768}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Screen screen(w, h, assets, writable());
        ASSERT_TRUE(screen.ok());
        // The outline lies on the screen, left of the panel's body.
        engine::Sprite* outline = screen.page->getOutline();
        const engine::Rect box = outline->getBoundingBox();
        EXPECT_GE(box.getMinX(), -0.5f);
        EXPECT_GE(box.getMinY(), -0.5f);
        EXPECT_LE(box.getMaxY(), float(h) + 0.5f);
        EXPECT_LE(box.getMaxX(), panelBodyLeftEdge({float(w), float(h)}) + 0.5f);

        // Something drawn, then exported: the square is the picture pixel for pixel over white.
        screen.fill(screen.pictureGrid(4)[4]);
        screen.harness.advance(1.0f);   // the fill's particles are gone
        // The bridge serves all three sizes; emptying its list makes the count below that of this
        // export alone.
        host->galleryPaths.clear();
        host->galleryAnswer = true;
        // Marks the parental gate as already passed, so the button exports at once.
        LevelManager::setCalcPopupPermissionShown(true);
        screen.harness.step();
        // Read before the button is pressed, because the export sets off a flash on the page.
        const engine::Image shown = screen.harness.readScreen();
        screen.page->screenshotButtonPressed();
        screen.harness.step();
        ASSERT_EQ(host->galleryPaths.size(), 1u);
        engine::Image shot;
        ASSERT_TRUE(shot.initWithImageFile(host->galleryPaths[0]));
        const int side = int(std::lround(screen.page->getPictureSize().height));
        ASSERT_EQ(shot.getWidth(), side);
        ASSERT_EQ(shot.getHeight(), side);
        int transparent = 0, differ = 0, all = 0;
        // The square is centred on the picture. On 1024 x 768 it starts at 436 - 384 = 52 across,
        // with its top at 768.
        const float left = screen.page->getPictureCenterX() - side / 2.0f;
        const float top = screen.page->getPictureCenterY() + side / 2.0f;   // y up
        for (int y = 0; y < side; y += 3)
            for (int x = 0; x < side; x += 3) {
                const Color4B c = shot.getPixel(x, y);
                if (c.a != 255) ++transparent;
                // Row 0 of the export is the top of the square: with top at 768 it is compared
                // with the screen at y = 767.5.
                const Color4B s = Screen::pixelAt(shown, {left + x + 0.5f, top - y - 0.5f});
                ++all;
                // The screen's alpha is replaced by 255, so only colours are compared here; the
                // export's own alpha is counted above.
                if (!near(c, {s.r, s.g, s.b, 255}, 10)) ++differ;
            }
        EXPECT_EQ(transparent, 0) << "the white covers the whole square";
        // Half a percent may differ: a side of 768 gives 256 x 256 = 65536 samples and a limit of
        // 327.
        EXPECT_LT(differ, all / 200) << differ << " of " << all << " differ from the screen";
        screen.harness.advance(0.7f);
    }
}

// Compares the page's hit test with the masks it draws, pixel by pixel and without tolerance,
// where a shift of one pixel would show.
TEST_F(DrawSceneScreensTest, TapsAlongTheRegionEdgesOfARealPictureTakeTheRegionUnderTheFinger) {
    for (const auto& [w, h] : {std::pair{1024, 768}, {768, 1024}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Screen screen(w, h, assets, writable());
        ASSERT_TRUE(screen.ok());
        ASSERT_GT(screen.page->getRegionCount(), 3u);
        const Size size = screen.page->getPictureSize();
        const float x0 = screen.page->getPictureCenterX() - size.width / 2;
        const float y0 = screen.page->getPictureCenterY() - size.height / 2;
        int edges = 0, wrong = 0;
        // Every fifth row is walked, along pixel centres.
        for (float y = std::floor(y0) + 3.5f; y < y0 + size.height; y += 5) {
            // No region has the number -1, so the first pixel of a row is not taken for an edge.
            int previous = -1;
            for (float x = std::max(0.5f, std::floor(x0) + 0.5f); x < x0 + size.width; x += 1) {
                const int here = screen.truth({x, y});
                if (previous >= 0 && here != previous) {   // an edge: the pixels around it
                    ++edges;
                    // Seven points, from three pixels before the change to three after it. Where
                    // edges lie close together a point is tested, and counted, more than once.
                    for (float d = -3; d <= 3; ++d) {
                        const Vec2 p{x + d, y};
                        const int expected = screen.truth(p), got = screen.page->getTouchedSprite(p);
                        // The count goes up on each mismatch, but only the first five are printed.
                        if (got != expected && ++wrong <= 5)
                            ADD_FAILURE() << "at " << p.x << "," << p.y << " region " << got << ", under it " << expected;
                    }
                }
                previous = here;
            }
        }
        // Makes sure the walk met enough edges for zero mistakes to mean something.
        EXPECT_GT(edges, 200);
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
