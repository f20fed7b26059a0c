/*
 * Draws simple shapes at run time and returns them as sprites, and adds shadows and debug overlays
 * to existing nodes. The shape builders describe their outline as discs and rectangles, and
 * drawShape() paints these into a render texture using one scaled circle image and one resizable
 * colour layer. Sizes below 2 are refused with null before anything is drawn.
 */
#include "app/layout/RuntimeShapes.h"

#include <algorithm>
#include <vector>

#include "app/layout/ScreenMetrics.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr const char* kCircleImage = "white-circle.png";

// In canvas points, measured from the lower left corner like the rectangles.
struct Disc {
    Vec2 centre;
    float radius;
};

// Draws the discs and rectangles into a width × height canvas and hands back its sprite.
Sprite* drawShape(const Color3B& colour, int width, int height, const std::vector<Disc>& discs,
                  const std::vector<Rect>& rects) {
    RefPtr<RenderTexture> canvas = RenderTexture::create(width, height);
    if (!canvas) return nullptr;

    RefPtr<Sprite> circle;
    if (FileUtils::getInstance()->isFileExist(kCircleImage)) circle = Sprite::create(kCircleImage);
    if (!circle || circle->getContentSize().width <= 0) {
        logAt(LogLevel::Warning, "Layout: %s cannot be loaded, the shape is plain white", kCircleImage);
        canvas->clear(1, 1, 1, 1);
    } else {
        circle->setColor(colour);
        circle->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        const float imageRadius = circle->getContentSize().width / 2;
        RefPtr<LayerColor> fill = LayerColor::create(Color4B{colour.r, colour.g, colour.b, 255});
        // Clearing to transparent keeps everything outside the discs and rectangles see-through.
        canvas->beginWithClear(0, 0, 0, 0);
        for (const Disc& disc : discs) {
            // One sprite serves all discs, since each visit draws it as it is set at that moment.
            // An image 200 wide has radius 100, so a disc of radius 25 is drawn at scale 0.25.
            circle->setScale(disc.radius / imageRadius);
            circle->setPosition(disc.centre);
            circle->visit();
        }
        for (const Rect& rect : rects) {
            fill->changeWidthAndHeight(rect.size.width, rect.size.height);
            fill->setPosition(rect.origin);
            fill->visit();
        }
        canvas->end();   // flushes: the pixels are in the texture now
    }
    // Detached, the sprite keeps the texture; it is handed out autoreleased like a new node.
    Sprite* sprite = canvas->getSprite();
    // The extra reference carries the sprite through its removal from the canvas; autorelease()
    // then gives that reference back later, so the caller must retain the sprite or add it to a
    // parent to keep it.
    sprite->retain();
    sprite->removeFromParentAndCleanup(true);
    sprite->autorelease();
    return sprite;
}

// A rectangle of that size centred at `centre`.
Rect centred(const Vec2& centre, float width, float height) {
    return Rect{Vec2{centre.x - width / 2, centre.y - height / 2}, Size{width, height}};
}

// Drops the fraction, then clears the lowest bit: 7.9 becomes 7, then 6. Half of an even size is a
// whole number, so centres and radii fall on whole points.
int evenFloor(float v) { return static_cast<int>(v) & ~1; }

}  // namespace

Sprite* createRoundedRectSprite(const Color3B& colour, float w, float h, float r) {
    if (w < 2 || h < 2 || r < 0) return nullptr;
    // Limits the radius to half the shorter side. With w 100, h 40 and r 30 it becomes 20: there
    // is room across but not up, which leaves discs at (20, 20) and (80, 20) and one 60 × 40
    // rectangle between them.
    const float rr = std::min(r, std::min(w, h) / 2);
    // Without room on an axis, the corner discs along it would coincide, so the second one is left
    // out. With radius 0 no disc is drawn and the rectangles cover the whole area.
    const bool roomAcross = 2 * rr < w;
    const bool roomUp = 2 * rr < h;
    std::vector<Disc> discs;
    std::vector<Rect> rects;
    if (rr > 0) {
        discs.push_back({{rr, h - rr}, rr});
        if (roomAcross) discs.push_back({{w - rr, h - rr}, rr});
        if (roomUp) discs.push_back({{rr, rr}, rr});
        if (roomAcross && roomUp) discs.push_back({{w - rr, rr}, rr});
    }
    const Vec2 middle{w / 2, h / 2};
    if (roomAcross) rects.push_back(centred(middle, w - 2 * rr, h));
    if (roomUp) rects.push_back(centred(middle, w, h - 2 * rr));
    return drawShape(colour, static_cast<int>(w), static_cast<int>(h), discs, rects);
}

Sprite* createRoundedHorisontalLine(const Color3B& colour, float w, float h) {
    if (w < 2 || h < 2) return nullptr;
    const int W = evenFloor(w);
    const int H = evenFloor(h);
    const float radius = H / 2.0f;
    std::vector<Rect> rects;
    // At equal sides the two end discs coincide and form a circle, with no gap to fill. For 100 ×
    // 20 the rectangle is 80 × 20, reaching from one disc centre to the other.
    if (W > H) rects.push_back(centred({W / 2.0f, H / 2.0f}, float(W - H), float(H)));
    return drawShape(colour, W, H, {{{radius, radius}, radius}, {{W - radius, radius}, radius}}, rects);
}

Sprite* createCircle(const Color3B& colour, float d) {
    if (d < 2) return nullptr;
    const int D = evenFloor(d);
    return drawShape(colour, D, D, {{{D / 2.0f, D / 2.0f}, D / 2.0f}}, {});
}

Sprite* createShadowForSprite(Sprite* sprite, const Vec2& offset, int opacity) {
    if (!sprite) return nullptr;
    Sprite* shadow = Sprite::createWithSpriteFrame(sprite->getSpriteFrame());
    if (!shadow) return nullptr;
    // A zero offset selects the default, an equal distance to the right and down, so a shadow
    // exactly under the sprite cannot be asked for.
    const Vec2 shift = offset == Vec2::ZERO ? Vec2{getScreenHeight(0.003f), -getScreenHeight(0.003f)} : offset;
    const Size box = sprite->getBoundingBox().size;
    sprite->addChild(shadow, -10);
    shadow->setPosition(Vec2{box.width / 2, box.height / 2} + shift);
    // Black removes the frame's colours but keeps its transparency, which leaves the silhouette.
    shadow->setColor(Color3B{0, 0, 0});
    shadow->setOpacity(static_cast<uint8_t>(opacity & 0xFF));
    return shadow;
}

void addDebugLayer(Node* node) {
    if (!node) return;
    // Removing the earlier overlay first means repeated calls replace it instead of stacking up,
    // and the new one takes the current size.
    node->removeChildByTag(kDebugLayerTag);
    const Size box = node->getBoundingBox().size;
    LayerColor* layer = LayerColor::create(Color4B{255, 0, 0, 60}, box.width, box.height);
    if (!layer) return;
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    layer->setPosition(Vec2::ZERO);
    node->addChild(layer, -1, kDebugLayerTag);
}
