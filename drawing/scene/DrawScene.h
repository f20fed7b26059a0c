#pragma once
// DrawScene: the colouring page. A white page, the colouring in a stack of canvases, the
// picture's outline on top, and the tools overlay at the right edge.
//
// Canvas stack, back to front (local depths):
//   white page 0 · main canvas 10 (everything older than the undo list) · committed stroke
//   canvases 20 + index (oldest first) · pattern canvas 100 · active canvas 150 · outline 200 ·
//   overlay 200 · stroke particles 202 · permission popup 250 · screenshot flash (top).
// Only the main canvas has the screen's size for the page's whole life. Every other canvas is made
// when a stroke needs it and let go when it is no longer needed, so a page with nothing drawn holds
// one screen canvas:
// - the active canvas: a screen-size canvas for the stroke being drawn (its stamps and its region's
//   mask land on the same pixels as on the screen); once the committed stroke has been shown (in
//   the next frame after the one that draws its end) its region's rectangle is copied, pixel for
//   pixel, into a canvas of that rectangle's size (the background's is the whole screen: it keeps
//   its canvas), and the screen-size one goes;
// - committed stroke canvases make the undo list; at most three stroke canvases are held at once
//   (getStrokeCanvases: the undo list, the active one, a pattern stroke's second), so a stroke that
//   needs one when three are held first merges the oldest committed stroke into the main canvas.
//   A canvas goes when it is merged, undone or cleared;
// - the pattern canvas: screen-size, made when a pattern or shine stroke starts and let go when it
//   ends; the stroke is composed into its second canvas, which lies on the region's rectangle.
// A prepared stroke canvas always holds its whole region (the region's mask, the main canvas
// inside it, then the newest committed canvas of that region), so undo only drops a canvas.
// A canvas lies where it holds something (RenderTarget's world origin: drawing into it takes world
// points) and is shown, and copied, only inside the rectangle of what it can hold: a stroke canvas
// its region's rectangle (from the region's trimmed frame), the main canvas the union of what was
// merged into it (nothing: not drawn at all). Outside that rectangle a canvas is transparent, so
// the pixels are the same as drawing a screen canvas whole; preparation, the fill and the pattern
// canvas work inside the region's rectangle too.
// Region restriction comes from blending: the masked blend (GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
// lands only where the canvas is already opaque (inside the region's mask); the erase blend
// (GL_ZERO, GL_ONE_MINUS_SRC_ALPHA) punches holes, through which the pattern canvas shows.
//
// Units: points; the picture chooser sets the content scale factor to 1.0 before it opens the
// page, so points are screen pixels and canvases have the screen's resolution.
// Picture placement: PictureLayout.h (full height on landscape screens, fitted beside the panel on
// any other). A saved drawing made on a screen of another size is scaled and placed back onto the
// picture by the ratio of the picture's size on the two screens.
// Hit testing: one small pixel copy (7% of the screen) per region finds the candidates near a
// touch cheaply; each candidate is then confirmed against its full-resolution mask (RegionMasks,
// read from the picture's atlas image), at the pixel a stroke's mask would take there.
// Keeping the drawing: autoSave() writes the drawing and its icon as the ok button does, without
// leaving the page, when the program goes to the background or is closed; a new screen size
// rebuilds the canvases at that size from what they hold (rebuildForScreenSize).
// The drawing tools live in DrawSceneTools.cpp, saving and export in DrawSceneSaving.cpp.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/GameLayer.h"
#include "drawing/scene/RegionMasks.h"
#include "engine/base/Math.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class ToolsLayer;

class DrawScene : public GameLayer {
public:
    using Canvas = engine::RenderTexture;

    // Depths and tags.
    static constexpr int kMainCanvasDepth = 10;
    static constexpr int kCommittedCanvasDepth = 20;
    static constexpr int kNewCanvasDepth = 21;   // a stroke canvas made, not prepared yet (hidden)
    static constexpr int kNewCanvasTag = -400;
    static constexpr int kPatternCanvasDepth = 100;
    static constexpr int kActiveCanvasDepth = 150;
    static constexpr int kOutlineDepth = 200;
    static constexpr int kToolsLayerDepth = 200;
    static constexpr int kParticleDepth = 202;
    static constexpr int kPermissionPopupDepth = 250;
    static constexpr int kFlashDepth = 2147483647;
    static constexpr int kMaxStrokeCanvases = 3;   // the undo list and the stroke being drawn
    static constexpr int kDrawGuardTag = 9999;
    static constexpr int kMaxRegions = 50;
    static constexpr float kDrawGuardSeconds = 0.01f;

    static const engine::BlendFunc kMaskedBlend;   // (GL_DST_ALPHA, GL_ONE_MINUS_SRC_ALPHA)
    static const engine::BlendFunc kEraseBlend;    // (GL_ZERO, GL_ONE_MINUS_SRC_ALPHA)
    static const engine::Vec2 kFarPoint;           // (-10000, -10000): "no stamp yet"
    static constexpr const char* kFallbackStamp = "drawing/brushes/1.0/marker.png";

    // A new scene holding a new page; null when the page cannot be built (the cause is logged).
    static engine::Scene* createScene();
    static DrawScene* create();   // autoreleased, or null
    bool init() override;
    void initImages();
    void initCanvases();

    // Hit testing.
    int getTouchedSprite(const engine::Vec2& screenPoint) const;   // region under the point, 0 if none
    // True when region's full-resolution mask covers the screen pixel under the point.
    bool regionMaskCovers(int region, const engine::Vec2& screenPoint) const;
    static bool tapsOnNonTransparent(const engine::Vec2& scaledPoint, const engine::Image& image);
    static bool isZeroPixel(const uint8_t* pixel);

    // Canvases.
    void drawWhiteMask(int region);   // into whatever canvas is begun
    void prepareCanvasToDraw(Canvas* canvas, int region);
    void drawCanvasOnCanvas(Canvas* source, Canvas* target);
    void drawOnMainCanvas(Canvas* canvas);
    // A new transparent screen-size canvas for a stroke, a hidden child of the page; the page holds
    // it (getStrokeCanvases) until cleanupCanvas. When three are held the oldest committed stroke is
    // merged into the main canvas first; null when none can be had.
    Canvas* getCleanCanvas();
    // Lets a stroke canvas go: off the page and out of the held ones (its texture is freed once no
    // sprite shows it, at the latest when the frame ends). Hides any other canvas.
    void cleanupCanvas(Canvas* canvas);
    // A transparent canvas that lies on `rect` (world points, whole points): drawing into it takes
    // world points, and it shows where it lies. Autoreleased, or null.
    static Canvas* makeCanvasAt(const engine::Rect& rect);
    // The world rectangle (points) a canvas lies on and holds.
    static engine::Rect canvasRect(const Canvas* canvas);
    static engine::Rect screenRect();   // the whole screen in world points: 0, 0, W, H
    void completeDraw();
    static void renderDraw();   // runs the renderer's queued drawing now (not while the frame loop is stopped)

    // The overlay's buttons.
    void undoButtonPressed();
    bool canUndo() const;
    void clearButtonPressed();
    void saveButtonPressed();
    void screenshotButtonPressed();

    // Writes the drawing (main canvas and committed strokes) and its icon as the ok button does,
    // each file atomically, and stays on the page with every stroke still undoable. The rate-us
    // score is not counted. False when a file could not be written (logged; the old one is kept).
    bool autoSave();
    // The screen's size changed: the canvases, masks and hit-test copies are built again at the new
    // size, the drawing carried over onto the picture's new place (as a saved drawing is loaded).
    // Committed strokes are merged into the drawing first (the undo list starts over); a stroke
    // under a finger is ended as if lifted.
    void rebuildForScreenSize();

    // Stroke guard and controls.
    void disableDraw();
    void enableDraw();   // a new stroke may start 0.01 s later
    void cancelDraw();
    void setControlsEnabled(bool enabled) override;

    // Touch callbacks (the scene's one-by-one listener, swallowing).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // Strokes (DrawSceneTools.cpp).
    bool startDraw(int region, engine::Touch* touch);   // false for the fill, which is done at once
    void continueDraw(engine::Touch* touch);
    void stopDraw(engine::Touch* touch);
    void startDrawMarker(int region, engine::Touch* touch);
    void startDrawPencil(int region, engine::Touch* touch);
    void startDrawBrush(int region, engine::Touch* touch);
    void startDrawSpray(int region, engine::Touch* touch);
    void startDrawPattern(int region, engine::Touch* touch);
    void startDrawShine(int region, engine::Touch* touch);
    void continueDrawMarker(engine::Touch* touch);
    void continueDrawPencil(engine::Touch* touch);
    void continueDrawBrush(engine::Touch* touch);
    void continueDrawSpray(engine::Touch* touch);
    void continueDrawShine(engine::Touch* touch);
    void continueDrawPattern(engine::Touch* touch);
    void stopDrawMarker(engine::Touch* touch);
    void stopDrawPencil(engine::Touch* touch);
    void stopDrawBrush(engine::Touch* touch);
    void stopDrawSpray(engine::Touch* touch);
    void stopDrawPattern();
    void stopDrawShine();
    void fillImage(int region, engine::Touch* touch);
    void drawSpriteOnActiveCanvas(const std::string& path, const engine::Color3B& colour,
                                  const engine::Vec2& position, const engine::BlendFunc& blend, float scale,
                                  int opacity);
    void drawSprayOnActiveCanvas(const engine::Vec2& centre, int count);
    static std::vector<engine::Vec2> smoothLinePoints(const std::vector<engine::Vec2>& points);
    void drawSmoothLines();
    void preparePatternCanvas(int region);
    void playParticle(const engine::Vec2& point);
    // The brush folder for a picture scale: "drawing/brushes/0.6/" .. "drawing/brushes/2.0/".
    static std::string brushFolderForScale(float pictureScale);

    // Saving and export (DrawSceneSaving.cpp).
    void makeScreenshot();
    void playScreenshotEffect();
    void createPermissionPopup();
    // The hint of a failed export: the phone's picture of the settings to change (Android), or on
    // the desktop a small card saying, in the interface language, that the picture could not be
    // put in the pictures folder (the text of kExportFailedDesktopKey).
    enum class ExportHint { SettingsPicture, DesktopCard };
    static constexpr const char* kExportFailedDesktopKey = "export_failed_desktop";
    static void setExportHint(ExportHint hint) { _exportHint = hint; }   // before the page is made
    static ExportHint getExportHint() { return _exportHint; }
    void showPermissionPopup(bool animated);
    void hidePermissionPopup(bool animated);
    bool isPermissionPopupTouched(const engine::Vec2& point) const;

    // Read access for the overlay, tests and benchmarks.
    ToolsLayer* getToolsLayer() const { return _toolsLayer; }
    Canvas* getMainCanvas() const { return _mainCanvas.get(); }
    Canvas* getPatternCanvas() const { return _patternCanvas.get(); }   // null unless a pattern stroke is drawn
    Canvas* getActiveCanvas() const { return _activeCanvas.get(); }
    const std::vector<engine::RefPtr<Canvas>>& getUndoCanvases() const { return _undoCanvases; }
    // Every stroke canvas the page holds: the undo list's, the active one and a pattern stroke's second.
    const std::vector<engine::RefPtr<Canvas>>& getStrokeCanvases() const { return _strokeCanvases; }
    engine::Sprite* getOutline() const { return _outline.get(); }
    engine::Node* getPermissionPopup() const { return _permissionPopup.get(); }
    size_t getRegionCount() const { return _regionImages.size(); }
    // The screen rectangle (whole points) that region `region`'s pixels lie in.
    engine::Rect regionRect(int region) const;
    float getPictureScale() const { return _pictureScale; }
    float getPictureCenterX() const { return _pictureCenterX; }
    float getPictureCenterY() const { return _pictureCenterY; }
    engine::Size getPictureSize() const;   // the picture's size on the screen, points
    bool isDrawing() const { return _isDrawing; }
    bool isDrawEnabled() const { return _drawEnabled; }
    const std::vector<engine::Vec2>& getPoints() const { return _points; }
    const std::string& getBrushPath(int tool) const;

    // Every stamp as it is drawn (tests and benchmarks watch strokes through it).
    struct Stamp {
        std::string path;
        engine::Color3B colour;
        engine::Vec2 position;
        engine::BlendFunc blend;
        float scale;
        int opacity;
    };
    void setStampListener(std::function<void(const Stamp&)> listener) { _stampListener = std::move(listener); }

protected:
    DrawScene() = default;
    ~DrawScene() override;
    void onEnter() override;
    void onExit() override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld, uint32_t parentFlags) override;

private:
    void initBrushes();
    // Shows only `rect` of the canvas (world points; the rest is known to be transparent).
    static void showOnly(Canvas* canvas, const engine::Rect& rect);
    void growMainBounds(const engine::Rect& rect);
    // A write into the main canvas that did not go through growMainBounds (a test, a loader) may
    // have put pixels anywhere: the whole screen is shown from then on.
    void syncMainBounds();
    static engine::Rect intersection(const engine::Rect& a, const engine::Rect& b);   // ZERO when apart   // what the main canvas holds now also covers rect
    void startStampStroke(int region, engine::Touch* touch, const std::string& stamp);
    // Sprite of a canvas's texture where the canvas lies (anchor middle): flipped (canvas rows run
    // bottom-up), nearest filtering.
    static engine::Sprite* canvasSprite(Canvas* canvas);
    // The same sprite showing only `rect` of the canvas (world points); its content size and
    // positioning stay those of the whole canvas.
    static engine::Sprite* canvasSprite(Canvas* canvas, const engine::Rect& rect);
    static engine::Rect shownRect(Canvas* canvas);   // what showOnly last set (the whole canvas at first)
    void commitOrder();   // committed canvases at 20 + their index
    void endStrokeWithoutTouch();   // the stroke's finger can no longer be heard: end it as if lifted
    void save();          // the body of saveButtonPressed
    // The icon of the drawing that `drawing` (a canvas of the screen's size) holds; null when no
    // canvas could be made (DrawSceneAutoSave.cpp).
    engine::RefPtr<Canvas> renderIcon(Canvas* drawing);
    // Draws a drawing of the screen size `from` (a sprite of it, anchored at its centre) into the
    // canvas that is begun, scaled and placed so that its picture lies on this screen's picture.
    void drawScreenImageOntoPicture(engine::Sprite* image, const engine::Size& from);
    engine::Sprite* createDesktopExportCard();
    void placePicture();   // the outline and the hit-test copies for the current screen size
    void makeCanvases();   // an empty main canvas of the current screen size; every other canvas let go
    void releasePatternCanvas();
    bool makeRoomForCanvas();   // fewer than kMaxStrokeCanvases held, merging the oldest stroke if need be
    Canvas* holdCanvasAt(const engine::Rect& rect);   // a new stroke canvas on rect, held (no limit)
    // The stroke canvas's region copied into a held canvas on the region's rectangle, which takes its
    // place; the canvas itself when it is no larger than that (or no canvas can be made).
    Canvas* keepRegionOnly(Canvas* canvas);
    // keepRegionOnly for every committed stroke, in the first frame after one has been drawn.
    void keepCommittedRegionsAfterNextFrame();
    static constexpr const char* kKeepRegionsKey = "keep-committed-regions";
    float stampWidth(const std::string& path) const;
    // Stamps into the active canvas at each smoothed point of _points that is at least (beyond:
    // more than) `spacing` from the last stamp, between one begin and end, then flushes.
    void stampAlongSmoothedPath(float spacing, bool beyond, const std::function<void(const engine::Vec2&)>& stamp);
    void keepLastTwoPoints();

    std::vector<engine::RefPtr<Canvas>> _undoCanvases;
    std::vector<engine::RefPtr<Canvas>> _strokeCanvases;   // every stroke canvas held, at most kMaxStrokeCanvases
    engine::RefPtr<Canvas> _patternCanvas;
    engine::RefPtr<Canvas> _activeCanvas;
    engine::RefPtr<Canvas> _mainCanvas;
    engine::RefPtr<Canvas> _secondCanvas;
    bool _isDrawing = false;
    int _strokeTool = 0;   // the tool the current stroke started with; it decides how the stroke ends
    std::string _markerBrush, _pencilBrush, _brushBrush, _patternBrush, _sprayBrush;
    engine::BlendFunc _blendFunc = kMaskedBlend;
    std::string _brushPath;
    engine::Color3B _color = engine::Color3B::WHITE;
    engine::Vec2 _lastStampPoint = kFarPoint;
    bool _drawEnabled = true;
    float _pictureCenterX = 0;
    float _pictureCenterY = 0;
    ToolsLayer* _toolsLayer = nullptr;   // a child of the scene
    engine::RefPtr<engine::Sprite> _permissionPopup;
    engine::Vec2 _permissionPopupShownPosition, _permissionPopupHiddenPosition;
    std::vector<engine::Vec2> _points;
    float _hitTestScale = 0.07f;
    float _pictureScale = 1.0f;
    engine::RefPtr<engine::Sprite> _outline;
    std::vector<engine::Image> _regionImages;
    RegionMasks _regionMasks;              // the full-resolution hit test
    int _lifecycleToken = 0;               // the application's background/close/resize hooks
    engine::RefPtr<engine::Node> _whitePage;
    std::vector<engine::Rect> _regionRects;   // per region, world points
    engine::Rect _mainBounds;                 // what the main canvas holds; empty: nothing
    uint64_t _mainWrites = 0;                 // the main canvas's write count _mainBounds knows of
    std::function<void(const Stamp&)> _stampListener;
    static ExportHint _exportHint;   // by platform
    bool _built = false;   // init got as far as loading the picture (its atlas is unloaded on destruction)
};
