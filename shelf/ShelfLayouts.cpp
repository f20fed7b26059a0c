// The geometry of the shelf screen's four layouts. W and H are the visible width and height;
// "wide" means a proportion over 2:1 (isDeviceProportionBiggerThan2to1). Sizes given as a height
// scale a node uniformly to that height; w′ and h′ are a node's size after scaling.
#include <algorithm>
#include <cmath>

#include "app/layout/NodeBuilders.h"
#include "app/layout/ScreenMetrics.h"
#include "app/locale/Locale.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "shelf/ShelfData.h"
#include "shelf/ShelfScene.h"

using engine::Color4B;
using engine::Label;
using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

// The featured app sits in the band, so the grid holds one app fewer than the list. Two columns
// round up to whole rows: 6 apps leave 5 for the grid and give 3 rows, while 1 app gives 0. The
// cast comes before the subtraction, so an empty list yields −1, raised to 0, instead of wrapping
// around as an unsigned number.
int rowsFor(size_t apps, bool twoColumns) {
    const int others = std::max(0, int(apps) - 1);
    return twoColumns ? (others + 1) / 2 : others;
}

// Null when the image cannot be loaded; callers test for it and carry on without the image. An
// image of zero height keeps its scale, which avoids a division by zero.
engine::Sprite* spriteOfHeight(const std::string& file, float height) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite && sprite->getContentSize().height > 0) sprite->setScale(height / sprite->getContentSize().height);
    return sprite;
}

engine::Sprite* spriteOfWidth(const std::string& file, float width) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (sprite && sprite->getContentSize().width > 0) sprite->setScale(width / sprite->getContentSize().width);
    return sprite;
}

// The band's lower edge towards the grid: a strip of the background colour under it (so that
// the banner's overflow never shows there) and the shadow, both along the band's bottom edge.
void addBandEdge(Node* band, float width, float shadowThickness) {
    const Size visible = visibleSize();
    // Anchored by its top at the band's zero line, the strip hangs below the band. It has the same
    // z-order as the banner, so it must be added after it to be drawn over the overflow.
    createLayerColor(ShelfScene::kBackgroundColour, width, 0.3f * visible.height, band, 0, {0, 0}, {0, 1}, -1,
                     "band edge");
    if (engine::Sprite* shadow = engine::Sprite::create("shelf/Shadow.png")) {
        const Size s = shadow->getContentSize();
        // Stretched separately in each direction: the full band width across, the wanted thickness
        // down. The top anchor makes the shadow fall below the band's edge, over the strip.
        if (s.width > 0 && s.height > 0) shadow->setScale(width / s.width, shadowThickness / s.height);
        shadow->setAnchorPoint({0, 1});
        shadow->setPosition(0, 0);
        band->addChild(shadow, 10);
    }
}

}  // namespace

// Measures of the featured app's text, filled in by each layout and read by _buildTextColumn.
// Positions are in the band's coordinates, with zero at its bottom. descriptionMaxGap and
// descriptionButtonGap count only with a button at a fixed height; buttonGap and descriptionFloor
// count only with the button under the description.
struct ShelfScene::TextColumn {
    float x = 0;
    float pillText = 0, pillHeight = 0;
    Vec2 pillAnchor{0, 1};
    float pillY = 0;
    int pillZ = 3, titleZ = 5;   // above the stripes (2) and the white area (1)
    float titleSize = 0, titleGap = 0;   // title top = pill bottom − gap
    float descriptionSize = 0, descriptionWidth = 0, descriptionGap = 0, descriptionMaxGap = 0;
    float descriptionButtonGap = 0;      // max height ends this far above the button top
    bool buttonBelowDescription = false;   // L: under the description; else at a fixed height
    float buttonY = 0, buttonHeight = 0, buttonGap = 0;
    float descriptionFloor = 0;          // L: the description ends above this height
};

// Pill, title, description and big button of the featured app, in the band's space.
void ShelfScene::_buildTextColumn(Node* band, const TextColumn& c) {
    Node* pill = createBannerLabel(Locale::localizedString("Featured", ""), c.pillText, c.pillHeight);
    pill->setAnchorPoint(c.pillAnchor);
    pill->setPosition(c.x, c.pillY);
    band->addChild(pill, c.pillZ);
    // Works for either anchor: with a top anchor (y = 1) the pill's bottom is pillY minus its
    // height, with a bottom anchor (y = 0) it is pillY itself.
    const float pillBottom = c.pillY - c.pillAnchor.y * c.pillHeight;

    const float columnWidth = c.descriptionWidth;
    // For a single line, createLabel ignores the width and height limits passed here; the width is
    // enforced by the scaling below.
    Label* title = createLabel(_promoted.featuredTitle, c.titleSize, kTextColour, _fontWeightMedium, true, 0, 1000000, 0);
    float titleBottom = pillBottom - c.titleGap;
    if (title) {
        // A title longer than the column is shrunk to it rather than run off the screen.
        if (title->getContentSize().width > columnWidth && columnWidth > 0)
            title->setScale(columnWidth / title->getContentSize().width);
        title->setAnchorPoint({0, 1});
        title->setPosition(c.x, pillBottom - c.titleGap);
        band->addChild(title, c.titleZ);
        // Read only after scaling and positioning, because the bounding box is in the band's
        // coordinates and includes the scale. Without a title the value set above stands, so the
        // description still gets a place.
        titleBottom = title->getBoundingBox().getMinY();
    }

    engine::ui::Button* button = nullptr;
    if (!c.buttonBelowDescription) {
        // The button comes first here because its top edge limits how tall the description may
        // grow. If it cannot be made, its intended lower edge serves as the limit.
        button = _createBigButton(band, _promoted, {c.x, c.buttonY}, {0, 0}, c.buttonHeight);
        const float buttonTop = button ? button->getBoundingBox().getMaxY() : c.buttonY;
        // With H = 1000 in the BannerTop layout, the button spans 65 to 145. For a title ending at
        // 330 the description gets (330 − 7) − (145 + 8) = 170; createLabel reduces the font size
        // until the wrapped text fits, within its limit of retries.
        const float maxHeight = (titleBottom - c.descriptionMaxGap) - (buttonTop + c.descriptionButtonGap);
        if (Label* d = createLabel(_promoted.featuredDescription, c.descriptionSize, kTextColour, _fontWeightRegular,
                                   false, c.descriptionWidth, maxHeight, 0)) {
            d->setAnchorPoint({0, 1});
            d->setPosition(c.x, titleBottom - c.descriptionGap);
            band->addChild(d, c.titleZ);
        }
        return;
    }
    // The order is reversed here: the description is laid out first and the button hangs from its
    // lower edge. This starting value is the description's top, so without a description the
    // button moves up into its place.
    float descriptionBottom = titleBottom - c.descriptionGap;
    const float maxHeight = titleBottom - c.descriptionGap - c.descriptionFloor;
    if (Label* d = createLabel(_promoted.featuredDescription, c.descriptionSize, kTextColour, _fontWeightRegular, false,
                               c.descriptionWidth, maxHeight, 0)) {
        d->setAnchorPoint({0, 1});
        d->setPosition(c.x, titleBottom - c.descriptionGap);
        band->addChild(d, c.titleZ);
        descriptionBottom = d->getBoundingBox().getMinY();
    }
    _createBigButton(band, _promoted, {c.x, descriptionBottom - c.buttonGap}, {0, 1}, c.buttonHeight);
}

// Builds the featured band inside the scrolling grid, so that it scrolls away with the items.
// _appGrid must already exist, and `inner` must be the grid's inner height, because the band's top
// edge is placed there. Draw order within the band is banner, white area, stripes, then text.
void ShelfScene::_buildTopBand(float B, float inner) {
    const Size visible = visibleSize();
    const float W = visible.width, H = visible.height;
    const bool single = _layoutKind == LayoutKind::SingleColumn;
    engine::Layer* band = createLayer(W, B, nullptr, 0, {0, inner}, {0, 1}, -1, "band");
    _appGrid->addChild(band, 0);   // under the items, which cover its lower edge

    if (!single) {
        // The image is taller than the band, which shows 70% of its height. Centred on the band,
        // it reaches about 0.21 B past the top and the bottom; addBandEdge covers the lower part.
        engine::Sprite* banner = spriteOfHeight(_shelfData->getStoragePath(_promoted.banner), B / 0.7f);
        float bannerRight = 0.5f * W;
        if (banner) {
            const Size b = banner->getBoundingBox().size;
            // Centring at 0.48 of the banner's width pushes its left 2% off the screen and puts
            // its right edge at 0.98 of that width, the value kept in bannerRight.
            banner->setPosition(0.48f * b.width, 0.5f * B);
            band->addChild(banner);
            bannerRight = 0.98f * b.width;
        }
        float whiteX = bannerRight;
        if (engine::Sprite* stripes = spriteOfHeight("shelf/Stripes_1.png", B)) {
            // The stripes straddle the banner's right edge, 77% over the banner and 23% past it,
            // and the white area starts where they end. With the edge at 500 and stripes 200 wide,
            // they cover 346 to 546 and whiteX is 546.
            stripes->setAnchorPoint({0.77f, 1});
            stripes->setPosition(bannerRight, B);
            band->addChild(stripes, 1);
            whiteX = bannerRight + 0.23f * stripes->getBoundingBox().size.width;
        }
        // The width is held at zero for a banner and stripes that reach past the right side of the
        // screen.
        createLayerColor(Color4B::WHITE, std::max(0.0f, W - whiteX), B, band, 1, {whiteX, B}, {0, 1}, -1, "white rect");
    } else {
        if (engine::Sprite* banner = spriteOfWidth(_shelfData->getStoragePath(_promoted.banner), W / 0.94f)) {
            // At W / 0.94 the banner loses 3% of its width on each side. Its centre lies 0.325 of
            // its height below the band's top, so the uppermost 17.5% is cut off.
            banner->setPosition(0.5f * W, B - 0.325f * banner->getBoundingBox().size.height);
            band->addChild(banner);
        }
        if (engine::Sprite* stripes = spriteOfWidth("shelf/Stripes_3.png", W)) {
            stripes->setAnchorPoint({1, 0.15f});
            // The line between picture and white area lies at B − 0.62 W, which is 0.34 W for B =
            // 0.96 W. The stripes cross it with 15% of their height below and, at a higher
            // z-order, hide the seam.
            stripes->setPosition(W, B - 0.62f * W);
            band->addChild(stripes, 2);
        }
        createLayerColor(Color4B::WHITE, W, B - 0.62f * W, band, 1, {0, 0}, {0, 0}, -1, "white rect");
    }

    TextColumn c;
    // BannerTop measures in H, the portrait layouts in W. BannerLeft never gets here, since it
    // fills its own TextColumn.
    switch (_layoutKind) {
        case LayoutKind::BannerTop:
            c.x = 0.77f * H;
            c.pillText = 0.018f * H, c.pillHeight = 0.035f * H, c.pillY = B - 0.065f * H;
            c.titleSize = 0.038f * H, c.titleGap = 0.03f * H;
            c.buttonY = 0.065f * H, c.buttonHeight = 0.08f * H;
            // The column starts at 0.77 H and is W − 0.84 H wide, which leaves 0.07 H free at the
            // right.
            c.descriptionSize = 0.025f * H, c.descriptionWidth = W - 0.84f * H;
            c.descriptionGap = 0.007f * H, c.descriptionMaxGap = 0.007f * H, c.descriptionButtonGap = 0.008f * H;
            break;
        case LayoutKind::DoubleColumn:
            c.x = 0.58f * W;
            c.pillText = 0.016f * W, c.pillHeight = 0.03f * W, c.pillY = B - 0.048f * W;
            c.titleSize = 0.036f * W, c.titleGap = 0.02f * W;
            c.buttonY = 0.048f * W, c.buttonHeight = 0.058f * W;
            c.descriptionSize = 0.022f * W, c.descriptionWidth = 0.405f * W;
            c.descriptionGap = 0.002f * W, c.descriptionMaxGap = 0.003f * W, c.descriptionButtonGap = 0.02f * W;
            break;
        default:
            c.x = 0.069f * W;
            // Here the pill is anchored by its bottom, so it stands at 0.36 W, just above the
            // white area. With a gap of 0.02 W the title begins at 0.34 W, exactly at the white
            // area's top.
            c.pillText = 0.024f * W, c.pillHeight = 0.033f * W, c.pillAnchor = {0, 0}, c.pillY = 0.36f * W;
            c.titleSize = 0.044f * W, c.titleGap = 0.02f * W;
            c.buttonY = 0.045f * W, c.buttonHeight = 0.092f * W;
            c.descriptionSize = 0.027f * W, c.descriptionWidth = W - 0.138f * W;
            c.descriptionGap = 0.002f * W, c.descriptionMaxGap = 0.003f * W, c.descriptionButtonGap = 0.02f * W;
            break;
    }
    _buildTextColumn(band, c);
    addBandEdge(band, W, _layoutKind == LayoutKind::BannerTop ? 0.016f * H : 0.016f * W);
    _addBandEntrance(band, {0, B});
}

// Shared ending of the three layouts whose band lies inside the grid. _createAppGrid must run
// first, because it sets the _appGrid that the band and the items are added to. A closeHeight of 0
// keeps the close button at its image size.
void ShelfScene::_finishTopBandLayout(ItemGeometry item, float B, float closeHeight) {
    const Size visible = visibleSize();
    const float W = visible.width, H = visible.height;
    const float inner = item.innerHeight;
    item.startBelow = 0.6f * H, item.delayStep = 0.1f, item.fadeTime = 0.25f;

    _createAppGrid({W, H}, {0, 0}, false, inner);
    _buildTopBand(B, inner);
    _createCloseButton(closeHeight);
    _addItems(item);
    addChild(_appGrid);
}

void ShelfScene::setLandscapeBannerTopLayout() {
    const Size visible = visibleSize();
    const float W = visible.width, H = visible.height;
    const float B = 0.5f * H;
    const float g = 0.035f * H;
    ItemGeometry item;
    item.width = (W - 3 * g) / 2;
    item.height = 0.25f * H;
    const int rows = rowsFor(_shelfData->getApps().size(), true);
    // The inner height is the band, a gap and the rows, each followed by g. With W = 1400, H =
    // 1000 and 6 apps: 500 + 50 + 3 × (250 + 35) = 1405.
    item.innerHeight = B + 0.05f * H + rows * (item.height + g);
    const float inner = item.innerHeight, U = item.width, I = item.height;
    // Cells fill left to right, then downwards, measured from the top of the inner area. In the
    // example above, row 0 is centred at 1405 − 500 − 50 − 125 = 730 and row 2 at 160, leaving g =
    // 35 under the last item. The lambda copies the measures, so changing `item` afterwards does
    // not move the cells.
    item.centre = [=](int i) {
        const int c = i % 2, k = i / 2;
        return Vec2{g + U / 2 + c * (U + g), inner - B - 0.05f * H - I / 2 - k * (I + g)};
    };
    item.margin = 0.034f * H;
    item.iconHeight = 0.182f * H, item.iconAtTop = true;
    item.titleSize = 0.035f * H, item.titleGap = 0.048f * H, item.titleTop = I - 0.8f * item.margin;
    item.titleMaxWidth = 0.33f * H;
    item.buttonY = item.margin, item.buttonHeight = 0.054f * H;
    item.descriptionSize = 0.021f * H, item.descriptionRight = U - 0.048f * H;
    item.descriptionGapFontFile = 0.002f * H, item.descriptionGapSystemFont = 0.002f * H;

    _finishTopBandLayout(item, B, 0);
}

void ShelfScene::setPortraidLayoutDoubleColumn() {
    const Size visible = visibleSize();
    const float W = visible.width;
    const float B = 0.38f * W;
    const float g = 0.02f * W, t = 0.037f * W;
    ItemGeometry item;
    // Two columns with a gap g at both sides and between them. For W = 1000: g = 20, items (1000 −
    // 60) / 2 = 470 wide and 192.7 high.
    item.width = (W - 3 * g) / 2;
    item.height = 0.41f * item.width;
    const int rows = rowsFor(_shelfData->getApps().size(), true);
    item.innerHeight = B + t + rows * (item.height + g);
    const float inner = item.innerHeight, U = item.width, I = item.height;
    item.centre = [=](int i) {
        const int c = i % 2, k = i / 2;
        return Vec2{g + U / 2 + c * (U + g), inner - B - t - I / 2 - k * (I + g)};
    };
    item.margin = 0.024f * W;
    // The icon fills the item's height less a margin above and below, so it is centred vertically
    // instead of hung from the top.
    item.iconHeight = I - 2 * item.margin, item.iconAtTop = false;
    item.titleSize = 0.061f * U, item.titleGap = 0.08f * U, item.titleTop = I - 0.7f * item.margin;
    item.titleMaxWidth = 0.53f * U;
    item.buttonY = 0.9f * item.margin, item.buttonHeight = 0.11f * U;
    item.descriptionSize = 0.033f * U, item.descriptionRight = 0.94f * U;
    item.descriptionGapFontFile = 0.01f * U, item.descriptionGapSystemFont = 0;

    _finishTopBandLayout(item, B, 0);
}

void ShelfScene::setPortraitLayoutSingleColumn() {
    const Size visible = visibleSize();
    const float W = visible.width;
    const bool wide = isDeviceProportionBiggerThan2to1();
    const float B = 0.96f * W;
    const float side = 0.072f * W, t = 0.037f * W;
    ItemGeometry item;
    item.width = W - 0.144f * W;
    item.height = 0.36f * item.width;
    const int rows = rowsFor(_shelfData->getApps().size(), false);
    item.innerHeight = B + t + rows * (item.height + t);
    const float inner = item.innerHeight, U = item.width, I = item.height;
    // One column, so the index is the row. For W = 1000 the side margin is 72 and the item 856
    // wide, which centres it at 500. With 4 apps the inner height is 960 + 37 + 3 × (308.16 + 37),
    // about 2032.
    item.centre = [=](int i) { return Vec2{side + U / 2, inner - B - t - I / 2 - i * (I + t)}; };
    item.margin = 0.05f * U;
    item.iconHeight = I - 2 * item.margin, item.iconAtTop = false;
    item.titleSize = 0.058f * U, item.titleGap = 0.05f * U, item.titleTop = I - 0.7f * item.margin;
    item.titleMaxWidth = 0.53f * U;
    item.buttonY = 0.9f * item.margin, item.buttonHeight = 0.1f * U;
    item.descriptionSize = 0.033f * U, item.descriptionRight = 0.94f * U;
    item.descriptionGapFontFile = 0.01f * U, item.descriptionGapSystemFont = 0;

    _finishTopBandLayout(item, B, (wide ? 0.18f : 0.11f) * W);
}

void ShelfScene::setLandscapeBannerLeftLayout() {
    const Size visible = visibleSize();
    const float W = visible.width, H = visible.height;
    const bool wide = isDeviceProportionBiggerThan2to1();
    const float Wb = (wide ? 0.34f : 0.32f) * W;

    // The band: fixed at the left, beside the grid.
    // Under the grid, which is added last: the band's background strip lies behind the grid.
    engine::Layer* band = createLayer(Wb, H, this, 0, {0, 0}, {0, 0}, -1, "band");
    float bannerBottom = 0.5f * H;
    if (engine::Sprite* banner = spriteOfWidth(_shelfData->getStoragePath(_promoted.banner), Wb / 0.96f)) {
        const Size b = banner->getBoundingBox().size;
        // The centre lies 0.35 of the image's height below the screen top, so the upper 15% is cut
        // off and the bottom edge ends at H − 0.85 of that height. The right edge runs slightly
        // past the band and is covered by the background strip added below.
        banner->setPosition(0.48f * b.width, H - 0.35f * b.height);
        band->addChild(banner);
        bannerBottom = banner->getBoundingBox().getMinY();
    }
    // The stripes never sit lower than half the screen height: a banner 400 high on H = 1000 ends
    // at 660, which is used, while one ending at 450 gives 500 and the white area covers the rest.
    const float y = std::max(bannerBottom, 0.5f * H);
    float whiteTop = y;
    if (engine::Sprite* stripes = spriteOfWidth("shelf/Stripes_3.png", Wb)) {
        stripes->setAnchorPoint({1, 0.15f});
        stripes->setPosition(Wb, y);
        band->addChild(stripes, 2);
        whiteTop = y - 0.15f * stripes->getBoundingBox().size.height;
    }
    createLayerColor(Color4B::WHITE, Wb, whiteTop, band, 1, {0, 0}, {0, 0}, -1, "white rect");
    createLayerColor(kBackgroundColour, W / 3, H, band, 0, {Wb, 0}, {0, 0}, -1, "band edge");

    const float left = (wide ? 0.1f : 0.04f) * H, right = (wide ? 0.06f : 0.04f) * H;
    TextColumn c;
    c.x = left;
    c.pillText = 0.025f * H, c.pillHeight = 0.042f * H, c.pillY = whiteTop + (wide ? 0.03f * H : 0.0f);
    c.titleSize = (wide ? 0.043f : 0.04f) * H, c.titleGap = 0.02f * H;
    c.descriptionSize = (wide ? 0.034f : 0.028f) * H, c.descriptionWidth = Wb - left - right;
    c.descriptionGap = 0.005f * H;
    c.buttonBelowDescription = true;
    c.buttonHeight = 0.08f * H, c.buttonGap = 0.02f * H;
    // The button needs 0.02 H of gap and 0.08 H of height under the description. A description
    // ending at the floor therefore leaves the button's bottom at 0.07 H, or at 0.02 H on wide
    // screens.
    c.descriptionFloor = 0.17f * H - (wide ? 0.05f * H : 0.0f);
    _buildTextColumn(band, c);
    _addBandEntrance(band, {-Wb, 0});

    engine::Sprite* shadow = engine::Sprite::create("shelf/Shadow.png");
    if (shadow) {
        const Size s = shadow->getContentSize();
        if (s.width > 0 && s.height > 0) shadow->setScale(H / s.width, 0.016f * H / s.height);
        shadow->setAnchorPoint({0, 1});
        // A quarter turn anticlockwise around the band's lower right corner: the image's width
        // runs up the edge and its thickness points right, over the grid. That is why the width is
        // scaled to H.
        shadow->setRotation(-90.0f);
        shadow->setPosition(Wb, 0);
        addChild(shadow, 10);
        // The shadow is a child of the scene, not of the band, so that it can lie above the grid.
        // It needs the same entrance offset as the band to move in step with it.
        _addBandEntrance(shadow, {-Wb, 0});
    }

    // The grid beside the band.
    const float m = (wide ? 0.05f : 0.04f) * H, g = (wide ? 0.05f : 0.04f) * H, r = (wide ? 0.04f : 0.024f) * H;
    ItemGeometry item;
    item.width = (W - Wb - 3 * g) / 2;
    item.height = 0.51f * item.width;
    const int rows = rowsFor(_shelfData->getApps().size(), true);
    // Margins m at top and bottom and r between rows. Zero rows are handled separately because
    // (rows − 1) × r would turn negative.
    item.innerHeight = rows > 0 ? 2 * m + (rows - 1) * r + rows * item.height : 0;
    const float inner = item.innerHeight, U = item.width, I = item.height, columnStep = U + 0.04f * H;
    item.centre = [=](int i) {
        const int col = i % 2, k = i / 2;
        return Vec2{g + U / 2 + col * columnStep, inner - m - I / 2 - k * (I + r)};
    };
    item.margin = 0.05f * U;
    item.iconHeight = 0.29f * U, item.iconAtTop = true;
    item.titleSize = 0.068f * U, item.titleGap = 0.068f * U, item.titleTop = I - 0.8f * item.margin;
    item.titleMaxWidth = 0.52f * U;
    item.buttonY = item.margin, item.buttonHeight = 0.054f * H;
    item.descriptionSize = 0.05f * U, item.descriptionRight = U - 0.048f * H;
    item.descriptionGapFontFile = 0.002f * H, item.descriptionGapSystemFont = 0.01f * H;
    item.startBelow = H, item.delayStep = 0.06f, item.fadeTime = 0.2f;

    // The grid takes only the space right of the band, which therefore stays put while the items
    // scroll. Its own origin is at Wb, so item positions do not include the band's width.
    _createAppGrid({W - Wb, H}, {Wb, 0}, true, inner);
    _createCloseButton((wide ? 0.18f : 0.11f) * H);
    _addItems(item);
    addChild(_appGrid);
}
