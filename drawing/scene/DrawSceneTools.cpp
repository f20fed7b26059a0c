// The drawing tools of the colouring page: stamps along a smoothed path, spray dots, the pattern
// and shine strokes through the pattern canvas, the one-tap fill, and the particles at the end.
#include <cmath>
#include <cstdlib>

#include "app/actions/ActionHelpers.h"
#include "app/layout/RandomFloat.h"
#include "app/layout/ScreenMetrics.h"
#include "app/sound/SoundManager.h"
#include "drawing/overlay/ToolsLayer.h"
#include "drawing/scene/DrawScene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"

namespace {

// These values are compared with the number the tools layer reports as its current tool, so they
// must stay in step with it. A number without its own case in a switch here is drawn as the
// marker.
enum Tool { kMarker = 0, kPencil = 1, kBrush = 2, kSpray = 3, kFill = 4, kShine = 5, kPattern = 6 };

// The distance must be greater than this: a move of exactly 1.5 points adds nothing.
constexpr float kMinMove = 1.5f;          // points a finger must move before a point is added
// Pencil, shine and pattern strokes use this spacing too, because their moves run through the
// marker's code.
constexpr float kMarkerSpacing = 2.0f;    // points between stamps of the marker family
// A fraction, multiplied by the stamp's width when used: a brush 40 points wide is stamped at
// least 8 points apart.
constexpr float kBrushSpacing = 0.2f;     // of the stamp's width
constexpr float kSprayStepSpacing = 0.5f; // of the stamp's width

// Thresholds of the brush folders: the first that the picture scale exceeds names the folder.
struct BrushFolder {
    float threshold;
    const char* name;
};
constexpr BrushFolder kBrushFolders[] = {
    {1.95f, "2.0"}, {1.85f, "1.9"}, {1.75f, "1.8"}, {1.65f, "1.7"}, {1.55f, "1.6"}, {1.45f, "1.5"}, {1.35f, "1.4"},
    {1.25f, "1.3"}, {1.15f, "1.2"}, {1.05f, "1.1"}, {0.95f, "1.0"}, {0.85f, "0.9"}, {0.75f, "0.8"}, {0.65f, "0.7"},
};

bool isPatternTool(int tool) { return tool == kShine || tool == kPattern; }

}  // namespace

// The comparison is strict, so a scale equal to a threshold falls to the next smaller folder.
// Scales above 1.95 all share "2.0", and those of 0.65 and below get "0.6".
std::string DrawScene::brushFolderForScale(float pictureScale) {
    for (const BrushFolder& folder : kBrushFolders) {
        if (pictureScale > folder.threshold) return std::string("drawing/brushes/") + folder.name + "/";
    }
    return "drawing/brushes/0.6/";
}

// Needs _pictureScale to be set. The paths are built once here and not followed later, so a change
// of the picture's scale needs another call before the next stroke.
void DrawScene::initBrushes() {
    const std::string folder = brushFolderForScale(_pictureScale);
    _markerBrush = folder + "marker.png";
    _pencilBrush = folder + "pencil.png";
    _brushBrush = folder + "brush.png";
    _patternBrush = folder + "pattern.png";
    _sprayBrush = folder + "spray.png";
}

// Shine and pattern share one stamp, since both only rub a hole in the stroke canvas. The fill has
// no stamp of its own and gets the marker's path through the default case.
const std::string& DrawScene::getBrushPath(int tool) const {
    switch (tool) {
        case kPencil: return _pencilBrush;
        case kBrush: return _brushBrush;
        case kSpray: return _sprayBrush;
        case kShine:
        case kPattern: return _patternBrush;
        default: return _markerBrush;
    }
}

// Measured on a sprite, which gives the width the stamp has when drawn at scale 1. The fallback
// matches the one used for drawing, so the spacing fits what is stamped. With neither image the
// width is 0, and a spacing derived from it lets every smoothed point through.
float DrawScene::stampWidth(const std::string& path) const {
    engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(path);
    if (!texture) texture = engine::TextureCache::getInstance().addImage(kFallbackStamp);
    engine::Sprite* sprite = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
    return sprite ? sprite->getContentSize().width : 0.0f;
}

// --- one stamp ---------------------------------------------------------------------------------

void DrawScene::drawSpriteOnActiveCanvas(const std::string& path, const engine::Color3B& colour,
                                         const engine::Vec2& position, const engine::BlendFunc& blend, float scale,
                                         int opacity) {
    // Set before the image is loaded, so the spacing along the path goes on from here even when no
    // stamp can be drawn. The spacing test in stampAlongSmoothedPath depends on this update.
    _lastStampPoint = position;
    // The listener gets the values as passed in, with the opacity not yet clamped, and hears of a
    // stamp even if its image is missing.
    if (_stampListener) _stampListener({path, colour, position, blend, scale, opacity});
    engine::Sprite* stamp = engine::Sprite::create(path);
    if (!stamp) stamp = engine::Sprite::create(kFallbackStamp);
    if (!stamp) return;
    stamp->setColor(colour);
    stamp->setScale(scale);
    stamp->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0, 255)));
    stamp->setBlendFunc(blend);
    stamp->setPosition(position);
    // Draws into whichever canvas is open, so the caller must have called begin() on the active
    // canvas and must call end() afterwards.
    stamp->visit();
}

// Scatters dots in a ring around the centre, between 0.45 and 1.5 stamp widths away: a stamp 20
// points wide gives radii from 9 to 30. Each dot also becomes the last stamp point, so the next
// step along the path is measured from the last dot, not from the centre.
void DrawScene::drawSprayOnActiveCanvas(const engine::Vec2& centre, int count) {
    const float w = stampWidth(_sprayBrush);
    const float maxRadius = 1.5f * w;
    const float minRadius = static_cast<float>(static_cast<double>(maxRadius) * 0.3);
    for (int i = 0; i < count; ++i) {
        const float radius = getRandomFloat(minRadius, maxRadius);
        const float angle = getRandomFloat(0, 360) * 0.017453292f;
        // (0, radius) turned counter-clockwise by the angle.
        const engine::Vec2 offset{-radius * std::sin(angle), radius * std::cos(angle)};
        const float s = getRandomFloat(0.3f, 1.2f);
        const float divisor = 0.3f - 1.2f;   // single precision on purpose: -0.90000004
        // Maps the size to an opacity in reverse: s = 0.3 gives 50, s = 0.75 gives 27.5, cut to
        // 27, and s = 1.2 gives about 5. The divisor is negative, which turns the direction round,
        // and the clamp catches rounding at both ends.
        const float raw = static_cast<float>(((static_cast<double>(s) - 0.3) / divisor + 1) * 45 + 5);
        const int opacity = std::clamp(static_cast<int>(raw), 5, 50);   // small dots dense, large ones faint
        drawSpriteOnActiveCanvas(_sprayBrush, _color, centre + offset, _blendFunc, s, opacity);
    }
}

// --- starting ----------------------------------------------------------------------------------

bool DrawScene::startDraw(int region, engine::Touch* touch) {
    const engine::Vec2 p = touch->getLocation();
    // Three copies of the first point let the very first accepted move be smoothed, with the curve
    // starting exactly under the finger.
    _points.assign(3, p);
    // Remembered for stopDraw, which must end the stroke by the tool it began with.
    _strokeTool = _toolsLayer ? _toolsLayer->getCurrentTool() : kMarker;
    switch (_strokeTool) {
        case kPencil: startDrawPencil(region, touch); break;
        case kBrush: startDrawBrush(region, touch); break;
        case kSpray: startDrawSpray(region, touch); break;
        case kFill: fillImage(region, touch); return false;
        case kShine: startDrawShine(region, touch); break;
        case kPattern: startDrawPattern(region, touch); break;
        default: startDrawMarker(region, touch); break;
    }
    return true;
}

// Tool, colour and blend are stored for the whole stroke, so later moves stamp alike. Without a
// canvas the stroke draws nothing: _activeCanvas stays null and the continue methods check for
// that.
void DrawScene::startStampStroke(int region, engine::Touch* touch, const std::string& stamp) {
    _activeCanvas = getCleanCanvas();
    _blendFunc = kMaskedBlend;
    _brushPath = stamp;
    _color = _toolsLayer ? _toolsLayer->getCurrentColor() : engine::Color3B::WHITE;
    if (!_activeCanvas) return;
    prepareCanvasToDraw(_activeCanvas.get(), region);
    _activeCanvas->begin();
    // A tap without any move still leaves this one mark, and it sets the point from which the
    // spacing of the next stamps is measured.
    drawSpriteOnActiveCanvas(_brushPath, _color, touch->getLocation(), _blendFunc, 1.0f, 255);
    _activeCanvas->end();
    renderDraw();
}

void DrawScene::startDrawMarker(int region, engine::Touch* touch) { startStampStroke(region, touch, _markerBrush); }
void DrawScene::startDrawPencil(int region, engine::Touch* touch) { startStampStroke(region, touch, _pencilBrush); }
void DrawScene::startDrawBrush(int region, engine::Touch* touch) { startStampStroke(region, touch, _brushBrush); }

void DrawScene::startDrawSpray(int region, engine::Touch* touch) {
    _activeCanvas = getCleanCanvas();
    _blendFunc = kMaskedBlend;
    _brushPath = _sprayBrush;
    _color = _toolsLayer ? _toolsLayer->getCurrentColor() : engine::Color3B::WHITE;
    if (!_activeCanvas) return;
    prepareCanvasToDraw(_activeCanvas.get(), region);
    _activeCanvas->begin();
    drawSprayOnActiveCanvas(touch->getLocation(), 5 + static_cast<int>(getRandomUInt32() & 3u));   // 5 to 8 dots
    _activeCanvas->end();
    renderDraw();
}

// The pattern is not painted by the stamps. They erase the copy of the region in the active
// canvas, and the pattern canvas underneath shows through the holes until stopDrawPattern joins
// the two.
void DrawScene::startDrawPattern(int region, engine::Touch* touch) {
    // Reserved for the final composition, which only copies: on the region's rectangle.
    _secondCanvas = makeRoomForCanvas() ? holdCanvasAt(regionRect(region)) : nullptr;
    // If this fails, the canvas reserved above stays held until stopDrawPattern lets it go.
    _activeCanvas = getCleanCanvas();
    _blendFunc = kEraseBlend;
    _brushPath = _patternBrush;
    _color = engine::Color3B::WHITE;
    if (!_activeCanvas) return;
    prepareCanvasToDraw(_activeCanvas.get(), region);   // the region as it is now, on top
    preparePatternCanvas(region);                       // the region full of pattern, below
    _activeCanvas->begin();
    drawSpriteOnActiveCanvas(_brushPath, _color, touch->getLocation(), _blendFunc, 1.0f, 255);
    _activeCanvas->end();
    renderDraw();
}

void DrawScene::startDrawShine(int region, engine::Touch* touch) { startDrawPattern(region, touch); }

void DrawScene::preparePatternCanvas(int region) {
    releasePatternCanvas();
    const engine::Rect rect = regionRect(region);   // the tiles beyond it would land nothing
    // Of the screen's size, like the stroke canvas: the mask lands on the same pixels as there.
    _patternCanvas = makeCanvasAt(screenRect());
    if (!_patternCanvas) return;
    addChild(_patternCanvas.get(), kPatternCanvasDepth);
    showOnly(_patternCanvas.get(), rect);
    const std::string file = _toolsLayer ? _toolsLayer->getCurrentPatternFileName() : std::string();
    _patternCanvas->begin();
    drawWhiteMask(region);
    engine::Texture2D* tile = engine::TextureCache::getInstance().addImage(file);
    engine::Sprite* probe = tile ? engine::Sprite::createWithTexture(tile) : nullptr;
    const float tw = probe ? probe->getContentSize().width : 0, th = probe ? probe->getContentSize().height : 0;
    // Guards the divisions below. When the tile image is missing, the canvas keeps only the mask,
    // and the rubbed places show that instead of a pattern.
    if (tw > 0 && th > 0) {
        const float W = getScreenWidth(1), H = getScreenHeight(1);
        // Tiles start at the screen's corner, not the region's, so the pattern lines up across
        // neighbouring regions. The extra 1 covers a partial last tile: with H = 700 and th = 256
        // the limit is about 3.7, so rows 0 to 3 are tried.
        for (int row = 0; static_cast<float>(row) < H / th + 1; ++row) {
            for (int col = 0; static_cast<float>(col) < W / tw + 1; ++col) {
                const engine::Rect place(static_cast<float>(col) * tw, static_cast<float>(row) * th, tw, th);
                if (intersection(place, rect).size.width <= 0) continue;
                engine::Sprite* sprite = engine::Sprite::createWithTexture(tile);
                sprite->setAnchorPoint({0, 0});
                sprite->setPosition(static_cast<float>(col) * tw, static_cast<float>(row) * th);
                sprite->setBlendFunc(kMaskedBlend);
                sprite->visit();
            }
        }
    }
    _patternCanvas->end();
}

// --- following the finger ----------------------------------------------------------------------

namespace {

// Appends the touch point when it is far enough from the last one; false when it is not.
bool acceptPoint(std::vector<engine::Vec2>& points, const engine::Vec2& p) {
    if (points.empty() || p.distance(points.back()) <= kMinMove) return false;
    points.push_back(p);
    return true;
}

}  // namespace

// Pencil, shine and pattern have no case because they move exactly like the marker: the stroke's
// stored stamp, colour and blend make the difference.
void DrawScene::continueDraw(engine::Touch* touch) {
    if (!_activeCanvas) return;
    switch (_toolsLayer ? _toolsLayer->getCurrentTool() : kMarker) {
        case kBrush: continueDrawBrush(touch); break;
        case kSpray: continueDrawSpray(touch); break;
        default: continueDrawMarker(touch); break;
    }
}

void DrawScene::continueDrawMarker(engine::Touch* touch) {
    if (!acceptPoint(_points, touch->getLocation())) return;
    drawSmoothLines();
}
void DrawScene::continueDrawPencil(engine::Touch* touch) { continueDrawMarker(touch); }
void DrawScene::continueDrawShine(engine::Touch* touch) { continueDrawMarker(touch); }
void DrawScene::continueDrawPattern(engine::Touch* touch) { continueDrawMarker(touch); }

// Builds quadratic curves from the middle of one pair of points to the middle of the next, with
// the shared point as control. Consecutive curves meet at these middles without a corner. The
// result ends halfway to the newest point, and the next move draws the rest. Fewer than three
// points give an empty result.
std::vector<engine::Vec2> DrawScene::smoothLinePoints(const std::vector<engine::Vec2>& points) {
    std::vector<engine::Vec2> result;
    if (points.size() < 3) return result;
    for (size_t i = 2; i < points.size(); ++i) {
        const engine::Vec2 p0 = points[i - 2], p1 = points[i - 1], p2 = points[i];
        const engine::Vec2 m1 = (p0 + p1) * 0.5f, m2 = (p1 + p2) * 0.5f;
        const int d = static_cast<int>(std::floor(m1.distance(m2)));
        // Between 30 and 32 steps per curve: a distance of 10 gives 30, 31 gives 31, and 100 gives
        // 32.
        const int k = std::min(d > 30 ? d : 30, 32);
        float t = 0;
        for (int j = 0; j < k; ++j) {
            const float u = 1 - t;
            result.push_back(m1 * (u * u) + p1 * (2 * u * t) + m2 * (t * t));
            t += 1.0f / static_cast<float>(k);
        }
        // Added outside the loop because t stops one step short of 1, so the curve's exact end
        // would otherwise be missing.
        result.push_back(m2);
    }
    return result;
}

// Needs an active canvas. The stamp callback must move _lastStampPoint, or every later point would
// pass the test. Points are only picked, never inserted, so spacing is a minimum. With points 1
// apart and spacing 2, beyond = true stamps at 3 and false at 2.
void DrawScene::stampAlongSmoothedPath(float spacing, bool beyond, const std::function<void(const engine::Vec2&)>& stamp) {
    const std::vector<engine::Vec2> smoothed = smoothLinePoints(_points);
    _activeCanvas->begin();
    for (const engine::Vec2& q : smoothed) {
        const float distance = q.distance(_lastStampPoint);
        if (beyond ? distance > spacing : distance >= spacing) stamp(q);
    }
    _activeCanvas->end();
    renderDraw();
}

// Needs at least two points. The pair kept is where the next curve begins, so the line goes on
// without a gap and no segment is smoothed twice.
void DrawScene::keepLastTwoPoints() { _points.erase(_points.begin(), _points.end() - 2); }

void DrawScene::drawSmoothLines() {
    if (_points.size() < 3) return;
    if (_activeCanvas) {
        stampAlongSmoothedPath(kMarkerSpacing, true, [this](const engine::Vec2& q) {
            drawSpriteOnActiveCanvas(_brushPath, _color, q, _blendFunc, 1.0f, 255);
        });
    }
    // Done even without a canvas, so the list does not grow during a stroke that cannot draw.
    keepLastTwoPoints();
}

void DrawScene::continueDrawBrush(engine::Touch* touch) {
    if (!acceptPoint(_points, touch->getLocation())) return;
    if (_points.size() < 3 || !_activeCanvas) return;   // the points stay for the next move
    stampAlongSmoothedPath(kBrushSpacing * stampWidth(_brushPath), false, [this](const engine::Vec2& q) {
        drawSpriteOnActiveCanvas(_brushPath, _color, q, _blendFunc, 1.0f, 255);
    });
    keepLastTwoPoints();
}

void DrawScene::continueDrawSpray(engine::Touch* touch) {
    if (!acceptPoint(_points, touch->getLocation())) return;
    if (_points.size() < 3 || !_activeCanvas) return;
    stampAlongSmoothedPath(kSprayStepSpacing * stampWidth(_brushPath), false, [this](const engine::Vec2& q) {
        drawSprayOnActiveCanvas(q, 1 + static_cast<int>(getRandomUInt32() & 1u));   // one or two dots
    });
    keepLastTwoPoints();
}

// --- ending ------------------------------------------------------------------------------------

void DrawScene::stopDraw(engine::Touch* touch) {
    disableDraw();
    // The tool the stroke started with: a second finger may have chosen another one (or the
    // eraser) meanwhile, and a pattern stroke must still be composed and give back its second canvas.
    const int tool = _strokeTool;
    if (isPatternTool(tool)) {
        stopDrawPattern();
    } else {
        switch (tool) {
            case kPencil: stopDrawPencil(touch); break;
            case kBrush: stopDrawBrush(touch); break;
            case kSpray: stopDrawSpray(touch); break;
            default: stopDrawMarker(touch); break;
        }
    }
    enableDraw();
    // The next stroke must not measure its spacing from where this one ended.
    _lastStampPoint = kFarPoint;
}

void DrawScene::stopDrawMarker(engine::Touch* /*touch*/) { completeDraw(); }
void DrawScene::stopDrawPencil(engine::Touch* /*touch*/) { completeDraw(); }
void DrawScene::stopDrawBrush(engine::Touch* /*touch*/) { completeDraw(); }
void DrawScene::stopDrawSpray(engine::Touch* /*touch*/) { completeDraw(); }

void DrawScene::stopDrawPattern() {
    if (!_activeCanvas || !_patternCanvas) {
        // No canvas could be had: nothing to compose; a reserved canvas is let go.
        if (_secondCanvas) cleanupCanvas(_secondCanvas.get());
        _secondCanvas = nullptr;
        completeDraw();
        return;
    }
    // Composed into a canvas on the region's rectangle: both are copied pixel for pixel.
    const engine::Rect rect = regionRect(_activeCanvas->getTag());
    engine::RefPtr<engine::Sprite> pattern = canvasSprite(_patternCanvas.get(), rect);
    engine::RefPtr<engine::Sprite> stroke = canvasSprite(_activeCanvas.get(), rect);
    // Keeps the stroke canvas alive while _activeCanvas is switched, since its picture and its tag
    // are still needed below.
    engine::RefPtr<Canvas> oldActive = _activeCanvas;
    _activeCanvas = _secondCanvas;
    _secondCanvas = nullptr;
    if (!_activeCanvas) {   // no second canvas could be made: keep the stroke as it is
        _activeCanvas = oldActive;
        releasePatternCanvas();
        completeDraw();
        return;
    }
    prepareCanvasToDraw(_activeCanvas.get(), oldActive->getTag());
    // Clears what the preparation drew, so that only the pattern and the stroke end up in the
    // result.
    _activeCanvas->beginWithClear(0, 0, 0, 0);
    pattern->visit();
    // The order matters: the pattern goes down first, and the stroke canvas, with its rubbed
    // holes, is blended over it.
    stroke->setBlendFunc(kMaskedBlend);
    stroke->visit();
    _activeCanvas->end();
    renderDraw();
    completeDraw();
    // Only after the composed canvas is finished, because the sprites above draw from these two
    // canvases.
    cleanupCanvas(oldActive.get());
    releasePatternCanvas();
}

void DrawScene::stopDrawShine() { stopDrawPattern(); }

// --- fill --------------------------------------------------------------------------------------

void DrawScene::fillImage(int region, engine::Touch* touch) {
    _activeCanvas = getCleanCanvas();
    disableDraw();
    if (_activeCanvas) {
        prepareCanvasToDraw(_activeCanvas.get(), region);
        const engine::Color3B c = _toolsLayer ? _toolsLayer->getCurrentColor() : engine::Color3B::WHITE;
        // Only the region's rectangle: outside it the prepared canvas is transparent.
        const engine::Rect rect = regionRect(region);
        auto* layer = engine::LayerColor::create(engine::Color4B{c.r, c.g, c.b, 255}, rect.size.width,
                                                 rect.size.height);
        layer->setAnchorPoint({0, 0});
        layer->setPosition(rect.origin);
        layer->setBlendFunc(kMaskedBlend);
        _activeCanvas->begin();
        layer->visit();
        _activeCanvas->end();
        completeDraw();
    }
    // No stopDraw follows a fill, so the drawing state is reset here. This and the particles also
    // happen when no canvas could be had.
    _isDrawing = false;
    _lastStampPoint = kFarPoint;
    _points.clear();
    playParticle(touch->getLocation());
    enableDraw();
}

// --- particles ---------------------------------------------------------------------------------

void DrawScene::playParticle(const engine::Vec2& point) {
    const int tool = _toolsLayer ? _toolsLayer->getCurrentTool() : kMarker;
    SoundManager::playEffect(tool == kFill ? "fill" : "game-particle", 1.0f, false);
    const engine::Color3B c = _toolsLayer ? _toolsLayer->getParticleColor() : engine::Color3B::WHITE;
    engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create("drawing/particle-effect.plist");
    if (!particles) return;   // logged by the particle loader
    if (engine::Texture2D* star = engine::TextureCache::getInstance().addImage("drawing/particle-star.png")) {
        particles->setTexture(star);
    }
    const engine::Color4F colour{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
    const engine::Color4F variance{0.2f, 0.2f, 0.2f, 0.0f};
    // Start and end share one base colour, so the particles keep the tool's tint. Each channel
    // varies by up to 0.2, while the alpha does not vary.
    particles->setStartColor(colour);
    particles->setEndColor(colour);
    particles->setStartColorVar(variance);
    particles->setEndColorVar(variance);
    particles->setPosition(point);
    particles->setPositionType(engine::ParticleSystem::PositionType::GROUPED);
    particles->setScale(getInverseContentScaleFactor());
    // The node takes itself off the page when it has finished, so no pointer to it is kept.
    particles->setAutoRemoveOnFinish(true);
    addChild(particles, kParticleDepth);
}
