/*
 * Shows the cross-promotion shelf as a full-screen scene, with one featured app in a large band
 * and the others as tiles in a scrolling grid. init picks one of four layouts from the screen's
 * proportions, and the layout then calls the helpers here for labels, buttons, grid and entrance
 * animations. Both kinds of app button lead to _openApp, which logs the tap, lowers the app's
 * score and leaves for the app or its store page. The director's content scale factor is global
 * state: it is 1 while the shelf is built and shown, and is put back on closing or destruction.
 */
#include "shelf/ShelfScene.h"

#include <algorithm>
#include <cmath>

#include "app/BuildSettings.h"
#include "app/actions/ActionHelpers.h"
#include "app/host/HostCalls.h"
#include "app/layout/NodeBuilders.h"
#include "app/locale/Locale.h"
#include "app/sound/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"
#include "parents/ParentalGate.h"
#include "shelf/Shelf.h"
#include "shelf/ShelfAnalytics.h"
#include "shelf/ShelfData.h"

using engine::Color4B;
using engine::Director;
using engine::Label;
using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;

const Color4B ShelfScene::kBackgroundColour{230, 243, 245, 255};
const Color4B ShelfScene::kTextColour{79, 79, 79, 255};
const Color4B ShelfScene::kItemTitleColour{0, 93, 194, 255};
const Color4B ShelfScene::kFeaturedColour{93, 178, 37, 255};

namespace {

constexpr const char* kButtonBigNormal = "shelf/shelf-button-big-normal.png";
constexpr const char* kButtonBigPressed = "shelf/shelf-button-big-pressed.png";
constexpr const char* kButtonSmallNormal = "shelf/shelf-button-small-normal.png";
constexpr const char* kButtonSmallPressed = "shelf/shelf-button-small-pressed.png";
constexpr const char* kArrow = "shelf/arrow.png";
constexpr const char* kItemRect = "shelf/item_rect.png";
constexpr const char* kFontRegular = "shelf/positype.ttf";
constexpr const char* kFontMedium = "shelf/positype_medium.ttf";

// Scales `node` uniformly so that its height (unscaled content) becomes `height`.
void scaleToHeight(Node* node, float height) {
    const float h = node->getContentSize().height;
    if (h > 0) node->setScale(height / h);
}

void scaleToWidth(Node* node, float width) {
    const float w = node->getContentSize().width;
    if (w > 0) node->setScale(width / w);
}

}  // namespace

// Silences the background music for as long as the shelf is open; close() turns it up again. Null
// when the layer cannot be initialised, for example with an empty app list.
engine::Scene* ShelfScene::createScene() {
    SoundManager::setBackgroundMusicVolume(0.0f);
    ShelfScene* layer = create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    const auto& apps = Shelf::getInstance()->getData()->getApps();
    // The front of the list is also what getPromotedApp returns, so the event names the app shown
    // in the band.
    ShelfAnalytics::logEvent("open_shelf", apps.empty() ? std::string() : apps.front().bundleId);
    return scene;
}

// The layer joins the autorelease pool only after init succeeds. A failed one is not in the pool
// yet, so it must be deleted directly.
ShelfScene* ShelfScene::create() {
    auto* layer = new ShelfScene();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// For example, 1510 × 1000 compares 151000 with 151000 and gives BannerLeft, while 1500 × 1000
// falls short and gives BannerTop. In portrait, 1080 × 1920 gives SingleColumn and 768 × 1024
// DoubleColumn. A square screen counts as portrait.
ShelfScene::LayoutKind ShelfScene::chooseLayout(float width, float height) {
    // long / short ≥ 1.51, compared as 100 × long ≥ 151 × short: exact for whole sizes, so that a
    // screen of exactly 1.51 proportions counts as long (a single-precision ratio would come out
    // just below 1.51).
    const auto atLeast151 = [](double longer, double shorter) { return 100.0 * longer >= 151.0 * shorter; };
    if (width > height) return atLeast151(width, height) ? LayoutKind::BannerLeft : LayoutKind::BannerTop;
    return atLeast151(height, width) ? LayoutKind::SingleColumn : LayoutKind::DoubleColumn;
}

bool ShelfScene::init() {
    if (!GameLayer::init()) return false;
    _shelfData = Shelf::getInstance()->getData();
    // The list must hold at least one app, because getPromotedApp below takes the first without a
    // check.
    if (_shelfData->getApps().empty()) {
        engine::logAt(engine::LogLevel::Error, "ShelfScene: no apps to show");
        return false;
    }
    Director* director = Director::getInstance();
    _savedScaleFactor = director->getContentScaleFactor();
    _scaleRestored = false;
    // Must precede the creation of any node: an image's content size is its pixel size divided by
    // this factor, and the layouts measure images through their content sizes.
    director->setContentScaleFactor(1.0f);
    _controlsEnabled = true;

    const Size visible = director->getVisibleSize();
    createLayerColor(kBackgroundColour, visible.width, visible.height, this, 0, {0, 0}, {0, 0}, -1, "background");
    // A copy, which keeps naming the app in the band after a tap has changed the scores and sorted
    // the list again. It must be set before the layout runs, since the layouts and _addItems read
    // it.
    _promoted = _shelfData->getPromotedApp();
    _layoutKind = chooseLayout(visible.width, visible.height);
    switch (_layoutKind) {
        case LayoutKind::BannerTop: setLandscapeBannerTopLayout(); break;
        case LayoutKind::BannerLeft: setLandscapeBannerLeftLayout(); break;
        case LayoutKind::DoubleColumn: setPortraidLayoutDoubleColumn(); break;
        case LayoutKind::SingleColumn: setPortraitLayoutSingleColumn(); break;
    }
    return true;
}

ShelfScene::~ShelfScene() {
    // Covers a scene that is removed without close(). After close() the factor is left alone,
    // because another scene may be using it by then.
    if (!_scaleRestored) Director::getInstance()->setContentScaleFactor(_savedScaleFactor);
}

// ---- labels ----

bool ShelfScene::shouldUseSystemFont() {
    // Languages whose text is drawn with the shelf's own font files; all others, such as "ja", use
    // the system font. The comparison is exact, so a regional code matches only if it is listed
    // itself, as "pt-BR" is.
    static const char* const kFontFileLanguages[] = {"da", "nl", "en", "fi", "fr", "de",
                                                     "it", "nb", "pt", "pt-BR", "es", "sv"};
    const std::string code = Locale::shortCode();
    return std::none_of(std::begin(kFontFileLanguages), std::end(kFontFileLanguages),
                        [&](const char* c) { return code == c; });
}

// Makes a left-aligned label and, for wrapped text, calls itself with 95% of the size until the
// text fits maxHeight. After ten retries, at about 60% of the first size, the label is returned
// even if it is still too tall. Callers start with depth 0 and must expect null. A single line
// ignores width and maxHeight.
Label* ShelfScene::createLabel(const std::string& text, float size, const Color4B& colour, int weight, bool singleLine,
                               float width, float maxHeight, int depth) {
    float requested = size;
    // Only the first attempt is enlarged: a size of 40 is tried at 46, and a retry then uses 38.
    if (Locale::shortCode() == "zh-Hans" && depth == 0) requested *= 1.15f;
    // Only the requested size is rounded. The retry multiplies the unrounded one, so rounding does
    // not build up: 40, 38, 36.1, 34.3 are requested as 40, 38, 36 and 34.
    requested = std::max(1.0f, std::round(requested));
    const bool medium = weight == _fontWeightMedium;
    Label* label = shouldUseSystemFont()
                       ? Label::createWithSystemFont(text, medium ? "HelveticaNeue-Medium" : "HelveticaNeue", requested)
                       : Label::createWithTTF(text, medium ? kFontMedium : kFontRegular, requested);
    if (!label) return nullptr;
    label->setTextColor(colour);
    label->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    label->setAnchorPoint({0.0f, 0.5f});
    if (!singleLine) {
        // A fixed width with a free height makes the text wrap, so the height compared below is
        // that of all its lines.
        label->setDimensions(width, 0);
        if (label->getBoundingBox().size.height > maxHeight && depth <= 9)
            return createLabel(text, 0.95f * size, colour, weight, false, width, maxHeight, depth + 1);
    }
    return label;
}

// Builds the pill from two end pieces, scaled evenly to keep their curve, and a middle piece
// stretched to fill the rest. If an image is missing, the empty layer is returned at the right
// size, so callers need no null check.
Node* ShelfScene::createRoundedRectForBanner(const Size& size) {
    engine::Layer* rect = engine::Layer::create();
    rect->setIgnoreAnchorPointForPosition(false);   // placed by its anchor, like every shelf node
    rect->setContentSize(size);
    rect->setAnchorPoint({0.5f, 0.5f});
    engine::Sprite* left = engine::Sprite::create("shelf/label_left.png");
    engine::Sprite* right = engine::Sprite::create("shelf/label_right.png");
    engine::Sprite* centre = engine::Sprite::create("shelf/label_center.png");
    if (!left || !right || !centre || left->getContentSize().height <= 0) return rect;
    const float factor = size.height / left->getContentSize().height;
    left->setScale(factor);
    right->setScale(factor);
    // For a pill of 200 × 40 and ends of 50 × 100 pixels, the factor is 0.4, each end takes 20 and
    // the middle gets 160. A pill narrower than its two ends gives a negative value, which is
    // raised to zero below.
    const float middle = size.width - left->getContentSize().width * factor - right->getContentSize().width * factor;
    centre->setScaleY(factor);
    centre->setScaleX(centre->getContentSize().width > 0 ? std::max(0.0f, middle) / centre->getContentSize().width : 0);
    left->setAnchorPoint({0, 0});
    left->setPosition(0, 0);
    right->setAnchorPoint({1, 0});
    right->setPosition(size.width, 0);
    centre->setAnchorPoint({0.5f, 0});
    centre->setPosition(size.width / 2, 0);
    rect->addChild(left);
    rect->addChild(centre);
    rect->addChild(right);
    return rect;
}

Node* ShelfScene::createBannerLabel(const std::string& text, float size, float height) {
    Label* label = createLabel(text, size, kFeaturedColour, _fontWeightRegular, true, 0, 1000000, 0);
    engine::Layer* pill = engine::Layer::create();
    pill->setIgnoreAnchorPointForPosition(false);
    const float labelWidth = label ? label->getContentSize().width : 0;
    // Adds 0.4 of the height as padding on each side: a caption 100 wide in a pill 35 high makes
    // it 128 wide. Without a label the pill still exists, since _buildTextColumn uses it untested.
    pill->setContentSize({labelWidth + 0.8f * height, height});
    Node* rect = createRoundedRectForBanner(pill->getContentSize());
    rect->setPosition(pill->getContentSize().width / 2, height / 2);
    pill->addChild(rect);
    if (label) {
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(pill->getContentSize().width / 2, height / 2);
        pill->addChild(label, 100);
    }
    return pill;
}

// ---- buttons ----

bool ShelfScene::_refreshInstalled(const std::string& bundleId) {
    // Asks the device again instead of relying on the stored flag, then updates the shared list,
    // because rotateApps counts the apps that are not installed. Only the flag changes, not the
    // order, so this may run while _addItems loops over the same list.
    const bool installed = canOpenApplication(bundleId);
    for (ShelfApp& app : _shelfData->getApps())
        if (app.bundleId == bundleId) app.installed = installed;
    return installed;
}

// One scale for the captions of all small buttons, so that "get" and "open" appear in the same
// size whichever a button shows. It is measured once and kept; a value above zero means it is
// known.
float ShelfScene::_smallCaptionScale() {
    if (_smallScale > 0) return _smallScale;
    _smallScale = 1.0f;
    engine::Sprite* big = engine::Sprite::create(kButtonBigNormal);
    if (!big) return _smallScale;
    const float size = 0.46f * big->getContentSize().height;
    Label* getNow = createLabel(Locale::localizedString("BTN_GET_NOW", ""), size, Color4B::WHITE, _fontWeightMedium,
                                true, 0, 1000000, 0);
    Label* open = createLabel(Locale::localizedString("BTN_OPEN", ""), size, Color4B::WHITE, _fontWeightMedium, true,
                              0, 1000000, 0);
    const float widest = std::max(getNow ? getNow->getContentSize().width : 0, open ? open->getContentSize().width : 0);
    const float imageWidth = big->getContentSize().width;
    // The wider caption may fill 80% of the image: on an image 400 wide, a caption of 400 gives
    // 320 / 400 = 0.8. Narrower captions keep a scale of 1 and are not enlarged.
    if (widest > 0.8f * imageWidth) _smallScale = 0.8f * imageWidth / widest;
    return _smallScale;
}

// Sizes and positions use the button's unscaled content size, because the caption is its child and
// is scaled along with it. The installed state is looked up here and decides between the two
// texts.
void ShelfScene::_addCaption(Button* button, const ShelfApp& app, bool big) {
    const bool installed = _refreshInstalled(app.bundleId);
    const std::string text = Locale::localizedString(installed ? "BTN_OPEN" : "BTN_GET_NOW", "");
    const Size area = button->getContentSize();
    if (!big) {
        Label* caption =
            createLabel(text, 0.46f * area.height, Color4B::WHITE, _fontWeightMedium, true, 0, 1000000, 0);
        if (!caption) return;
        caption->setScale(_smallCaptionScale());
        caption->setAnchorPoint({0.5f, 0.5f});
        caption->setPosition(area.width / 2, area.height / 2);
        button->addChild(caption, kCaptionZOrder);
        return;
    }
    Label* caption = createLabel(text, 0.4f * area.height, Color4B::WHITE, _fontWeightMedium, true, 0, 1000000, 0);
    if (!caption) return;
    // The limit applies to the text alone; the arrow and its gap are added to it afterwards.
    if (caption->getContentSize().width > 0.7f * area.width) scaleToWidth(caption, 0.7f * area.width);
    if (installed) {
        caption->setAnchorPoint({0.5f, 0.5f});
        caption->setPosition(area.width / 2, area.height / 2);
        button->addChild(caption, kCaptionZOrder);
        return;
    }
    engine::Sprite* arrow = engine::Sprite::create(kArrow);
    const Size arrowSize = arrow ? arrow->getContentSize() : Size{0, 0};
    const float captionWidth = caption->getBoundingBox().size.width;
    // Text, a gap of 0.8 of the arrow's height, then the arrow: a caption 200 wide with an arrow
    // of 30 × 40 gives 32 + 200 + 30 = 262. If the arrow cannot be loaded, the row is just as wide
    // as the text and stays centred.
    const float width = 0.8f * arrowSize.height + captionWidth + arrowSize.width;
    // The row has no height, so children placed at y = 0 with a middle anchor line up with the
    // button's centre.
    engine::Layer* row = createLayer(width, 0, button, kCaptionZOrder, {area.width / 2, area.height / 2}, {0.5f, 0.5f},
                                     -1, "caption");
    caption->setAnchorPoint({0.0f, 0.5f});
    caption->setPosition(0, 0);
    row->addChild(caption);
    if (arrow) {
        arrow->setAnchorPoint({1.0f, 0.5f});
        arrow->setPosition(width, 0);
        row->addChild(arrow);
    }
}

void ShelfScene::_openApp(const ShelfApp& app, const std::string& eventType, bool holdRotation) {
    SoundManager::playButtonClick();
    // The app and the store page lie outside the game: an adult says yes first.
    auto open = [bundleId = app.bundleId, url = app.url, eventType, holdRotation] {
        ShelfData* data = Shelf::getInstance()->getData();
        ShelfAnalytics::logEvent(eventType, bundleId);
        // The hold does not affect the rotation on the next line, which names its app. It stops
        // the close button's rotateApps("") from lowering the first app as well.
        if (holdRotation) data->setRotationHold(true);
        // With 5 apps not installed, the tapped one drops by (5 − 1) × 3 = 12 and each of the
        // other four rises by 3, so the total stays the same.
        data->rotateApps(bundleId, 3);
        openApplication(bundleId, url);
    };
    if (BuildSettings::kShelfParentalGate) ParentalGate::show(this, open, nullptr);
    else open();
}

Button* ShelfScene::_createBigButton(Node* parent, const ShelfApp& app, const Vec2& position, const Vec2& anchor,
                                     float height) {
    // Above the band's white area and stripes, with the rest of the text column.
    Button* button = createButton(parent, kButtonBigNormal, kButtonBigPressed, kButtonBigNormal, position, anchor, 5);
    if (!button) return nullptr;
    scaleToHeight(button, height);
    _addCaption(button, app, true);
    // The listener keeps its own copy of the app, since the list may be sorted again before the
    // tap. ENDED means the finger was lifted on the button; a touch that slides off opens nothing.
    button->addTouchEventListener([this, app](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) _openApp(app, "tap_banner", true);
    });
    _bigButton = button;
    return button;
}

Button* ShelfScene::_createSmallButton(Node* parent, const ShelfApp& app, const Vec2& position, float height) {
    Button* button =
        createButton(parent, kButtonSmallNormal, kButtonSmallPressed, kButtonSmallNormal, position, {0.0f, 0.003f}, 0);
    if (!button) return nullptr;
    scaleToHeight(button, height);
    _addCaption(button, app, false);
    // `app` refers to an element of the shared list here, and rotateApps sorts that list. The copy
    // in the listener keeps this button tied to the app it shows. Unlike the big button, it leaves
    // the rotation hold unset.
    button->addTouchEventListener([this, app](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) _openApp(app, "tap_app", false);
    });
    // Inside the scrolling grid, a drag that starts on the button is taken over by the grid
    // (the scroll view follows its children's touches), so the button gets no click then.
    _smallButtons.push_back(button);
    return button;
}

void ShelfScene::_createCloseButton(float height) {
    const Size visible = Director::getInstance()->getVisibleSize();
    Button* button = createButton(this, "shelf/button_close.png", "shelf/button_close_pressed.png",
                                  "shelf/button_close.png", {visible.width, visible.height}, {1.0f, 1.0f},
                                  kCloseZOrder);
    if (!button) return;
    if (height > 0) scaleToHeight(button, height);
    // Measured after scaling, as the bounding box includes the scale. The button starts its own
    // width and height beyond the corner, out of sight, and slides in after one second.
    const Size box = button->getBoundingBox().size;
    button->setPosition(visible.width + box.width, visible.height + box.height);
    button->runAction(aaaSequence({aaaDelay(1.0f, -1), aaaMoveTo(Ease::SineOut, 0.4f, visible.width, visible.height, -1)}, -1));
    button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::ENDED) return;
        // Disabled first, so that a second tap cannot rotate the scores again and pop another
        // scene.
        _closeButton->setEnabled(false);
        // Lowers the first app by a small step unless the hold is set, so that another app can
        // come to the front. It runs before close(), while the scene is still on the stack.
        _shelfData->rotateApps("", 1);
        close(sender);
    });
    _closeButton = button;
}

void ShelfScene::close(engine::Ref*) {
    SoundManager::setBackgroundMusicVolume(1.0f);
    SoundManager::playButtonClick();
    // The menu underneath rebuilds its badge as it is entered again, at its own scale.
    Director::getInstance()->setContentScaleFactor(_savedScaleFactor);
    // Tells the destructor, which runs after the scene is popped, not to set the factor a second
    // time.
    _scaleRestored = true;
    Director::getInstance()->popScene();
}

// ---- grid ----

engine::ui::ScrollView* ShelfScene::_createAppGrid(const Size& size, const Vec2& position, bool bounce,
                                                   float innerHeight) {
    auto* grid = engine::ui::ScrollView::create();
    grid->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    grid->setContentSize(size);
    grid->setAnchorPoint({0, 0});
    grid->setPosition(position);
    grid->setBounceEnabled(bounce);
    grid->setScrollBarEnabled(false);
    grid->setSwallowTouches(false);
    grid->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    grid->setBackGroundColor({kBackgroundColour.r, kBackgroundColour.g, kBackgroundColour.b});
    grid->setInnerContainerSize({size.width, std::max(innerHeight, 0.0f)});
    // Only remembered here, not added to the scene: the layout fills the grid first and then calls
    // addChild itself, which fixes its place in the drawing order.
    _appGrid = grid;
    return grid;
}

// Creates a tile for each app except the featured one, using the measures of the current layout.
// _appGrid must have been created before. Within a tile the icon decides where the text column
// starts, and the title and button decide how much height is left for the description.
void ShelfScene::_addItems(const ItemGeometry& g) {
    int i = 0;
    for (const ShelfApp& app : _shelfData->getApps()) {
        // Skipped without advancing i, which counts tiles and not list entries, so the featured
        // app leaves no empty cell.
        if (app.bundleId == _promoted.bundleId) continue;
        const Vec2 place = g.centre(i);
        engine::Layer* item = createLayer(g.width, g.height, _appGrid, 1, place, {0.5f, 0.5f}, -1, app.bundleId);
        // Lets the fade-in reach the tile's children; otherwise icon, texts and button would be
        // visible from the start.
        item->setCascadeOpacityEnabled(true);
        if (engine::Sprite* background = engine::Sprite::create(kItemRect)) {
            background->setAnchorPoint({0, 0});
            const Size s = background->getContentSize();
            if (s.width > 0 && s.height > 0) background->setScale(g.width / s.width, g.height / s.height);
            item->addChild(background, -1);
        }
        // Stands in for the icon's right edge when the image cannot be loaded, so the text moves
        // to the left margin.
        float iconRight = g.margin;
        if (engine::Sprite* icon = engine::Sprite::create(_shelfData->getStoragePath(app.icon))) {
            scaleToHeight(icon, g.iconHeight);
            const Size box = icon->getBoundingBox().size;
            icon->setPosition(g.margin + box.width / 2, g.iconAtTop ? g.height - box.height / 2 - g.margin : g.height / 2);
            item->addChild(icon);
            iconRight = g.margin + box.width;
        }
        const float titleX = iconRight + g.titleGap;
        Label* title = createLabel(app.title, g.titleSize, kItemTitleColour, _fontWeightMedium, true, 0, 1000000, 0);
        float titleBottom = g.titleTop;
        if (title) {
            if (title->getContentSize().width > g.titleMaxWidth) scaleToWidth(title, g.titleMaxWidth);
            title->setAnchorPoint({0, 1});
            title->setPosition(titleX, g.titleTop);
            item->addChild(title);
            titleBottom = g.titleTop - title->getBoundingBox().size.height;
        }
        Button* button = _createSmallButton(item, app, {titleX, g.buttonY}, g.buttonHeight);
        const float buttonTop = button ? button->getBoundingBox().getMaxY() : g.buttonY;
        const float top = titleBottom - (shouldUseSystemFont() ? g.descriptionGapSystemFont : g.descriptionGapFontFile);
        // The column runs from the title's left edge to descriptionRight. For a BannerTop screen
        // of 1400 × 1000 and a square icon: titleX = 34 + 182 + 48 = 264, and the width is 599.5 −
        // 264 = 335.5.
        const float width = g.descriptionRight - titleX;
        if (Label* description = createLabel(app.description, g.descriptionSize, kTextColour, _fontWeightRegular, false,
                                             width, top - buttonTop, 0)) {
            description->setAnchorPoint({0, 1});
            description->setPosition(titleX, top);
            item->addChild(description);
        }
        item->setOpacity(0);
        // The tile waits invisibly below its place, then rises and fades in. The first one starts
        // after 0.4 s, just as the band comes to rest, and each further one delayStep later: with
        // 0.1, tile 3 starts at 0.7 s and arrives at 1.0 s.
        item->setPosition(place.x, place.y - g.startBelow);
        item->runAction(aaaSequence({aaaDelay(0.4f + g.delayStep * float(i), -1),
                                     aaaSpawn({aaaMoveTo(Ease::SineOut, 0.3f, place, -1), aaaFadeIn(g.fadeTime, -1)}, -1)},
                                    -1));
        _items.push_back(item);
        ++i;
    }
}

void ShelfScene::_addBandEntrance(Node* band, const Vec2& offset) {
    // The node's current position is taken as its destination, so it must be placed before this
    // call. The offset is where it starts from, relative to that place.
    const Vec2 place = band->getPosition();
    band->setPosition(place + offset);
    band->runAction(aaaMoveTo(Ease::SineOut, 0.4f, place, -1));
}
