/*
 * Builds the menu panel once in initPanel, then reacts to taps and swipes. Back and the privacy
 * link pass their events straight to _callback, while the page buttons go through onMenuEvent,
 * which moves the selection first. In the drawer layout, show() and hide() flip _open and animate
 * the panel and the dim together; the touch handlers call them, and use _tracking and _touchStart
 * to follow one finger from touch down to release. In the other layouts no touch listener is
 * created, and that is what isDrawer() tests.
 */
#include "parents/pages/ForParentsPanel.h"

#include "app/BuildSettings.h"
#include "app/actions/ActionHelpers.h"
#include "app/layout/NodeBuilders.h"
#include "app/layout/RuntimeShapes.h"
#include "app/layout/ScreenMetrics.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "parents/pages/ParentsEvents.h"
#include "parents/widgets/ButtonWithImage.h"
#include "parents/widgets/LocalLabel.h"
#include "parents/widgets/ParentsHelper.h"
#include "parents/widgets/ToogleButton.h"

namespace {
// Children of this layer stack by these values: the dim at -100 lies behind the menu button at 10,
// and the panel at 100 covers both when it slides in. kMenuButtonsZ counts inside the panel, not
// against the others.
constexpr int kPanelZ = 100;
constexpr int kMenuButtonsZ = 100;
constexpr int kMenuButtonZ = 10;
constexpr int kDimZ = -100;
constexpr uint8_t kDimOpacity = 100;
constexpr const char* kMenuImage = "parents-page/btn-menu.png";
// The order here is the order on the panel from top to bottom. Each string serves as the button's
// text and as its event value, so a changed name changes both.
constexpr const char* kPages[] = {ParentsEvents::kAboutUs, ParentsEvents::kSettings, ParentsEvents::kHelpCenter};
}  // namespace

ForParentsPanel* ForParentsPanel::createPanel(EventCallback callback) {
    auto* panel = new ForParentsPanel();
    // autorelease() waits until initPanel has succeeded. A panel that failed is deleted directly,
    // and one already in the pool would then be released a second time.
    if (!panel->initPanel(std::move(callback))) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// Defined here because the header only forward-declares ToogleButton and ButtonWithImage, and the
// RefPtr members need the full types to release them.
ForParentsPanel::~ForParentsPanel() = default;

// Returns false when the panel node, Back, a page button or the privacy button cannot be made. The
// menu button and the dim may be null, so later code checks both before use.
bool ForParentsPanel::initPanel(EventCallback callback) {
    if (!Layer::init()) return false;
    _callback = std::move(callback);
    const engine::Size screen = getScreenSize();
    const engine::Size size = ParentsHelper::getPanelSize();
    const bool drawer = ParentsHelper::getLayoutType() == 4;
    const float t0 = ParentsHelper::getTextSize(0);
    const float innerX = ParentsHelper::getPanelInnerHorisontalPadding();
    const float innerY = ParentsHelper::getPanelInnerVerticalPadding();
    const auto forward = [this](const std::string& name, const std::string& value) {
        if (_callback) _callback(name, value);
    };

    // 1. The panel and its background.
    _panel = createLayer(size.width, size.height, this, kPanelZ,
                         {ParentsHelper::getHorisontalPadding(), ParentsHelper::getVerticalPanelPadding()},
                         engine::Vec2::ANCHOR_BOTTOM_LEFT, -1, "panel");
    if (!_panel) return false;
    if (drawer) {
        createLayerColor(engine::Color4B(kBackground, 255), size.width, size.height, _panel.get(), -1,
                         engine::Vec2::ZERO, engine::Vec2::ANCHOR_BOTTOM_LEFT, -1, "background");
    } else if (engine::Sprite* card =
                   createRoundedRectSprite(kBackground, size.width, size.height, ParentsHelper::getCornerRadius())) {
        card->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        card->setPosition(0, 0);
        _panel->addChild(card, -1);
    }

    // 2. Back.
    _backButton = ButtonWithImage::createButton(
        {0, t0}, ParentsHelper::createIconImage(0),
        ParentsHelper::createText(" Back", 2, engine::Color3B::WHITE, false, 0), forward);
    if (!_backButton) return false;
    _backButton->setEventsParams(ParentsEvents::kButtonClicked, ParentsEvents::kBack);
    _backButton->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    // The anchor is at the button's middle, so half its height comes off as well as the padding.
    // With a panel 600 high, innerY 20 and a button 30 high, backY is 600 - 20 - 15 = 565.
    const float backY = size.height - innerY - _backButton->getContentSize().height / 2;
    _backButton->setPosition(innerX, backY);
    _panel->addChild(_backButton.get());

    // 3. The pages.
    float y = backY;
    for (const char* page : kPages) {
        // Rows are spaced from middle to middle, starting at Back. With t0 = 20 the step is 36, so
        // from 565 the pages land at 529, 493 and 457.
        y -= 1.8f * t0;
        ToogleButton* button = ToogleButton::createButton(
            page, {0, t0}, ParentsHelper::createText(page, 1, engine::Color3B::WHITE, true, 0),
            ParentsHelper::createText(page, 1, engine::Color3B::WHITE, false, 0),
            [this](const std::string& name, const std::string& value) { onMenuEvent(name, value); });
        if (!button) return false;
        // The page must be set as the event value before selectMenuButton runs, since that is what
        // it compares.
        button->setEventsParams(ParentsEvents::kChangePage, page);
        button->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        button->setPosition(innerX, y);
        _panel->addChild(button, kMenuButtonsZ);
        _menuButtons.emplace_back(button);
    }
    selectMenuButton(ParentsEvents::kAboutUs);

    // 4. Privacy policy.
    LocalLabel* privacy = ParentsHelper::createText("Privacy policy", 2, ParentsHelper::kAccent, false, 0);
    if (privacy) privacy->enableUnderline();
    _privacyButton = ButtonWithImage::createButton({0, t0}, privacy, nullptr, forward);
    if (!_privacyButton) return false;
    _privacyButton->setEventsParams(ParentsEvents::kOpenUrl, BuildSettings::kPrivacyPolicyUrl);
    _privacyButton->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    _privacyButton->setPosition(innerX, innerY + _privacyButton->getContentSize().height / 2);
    _panel->addChild(_privacyButton.get());

    // 5. The menu button that opens the drawer.
    const float menuTop = isDeviceProportionBiggerThan2to1() ? getEyebrowSize() : ParentsHelper::getTextSize(1);
    _menuButton = createButton(this, kMenuImage, {0, screen.height - menuTop}, engine::Vec2::ANCHOR_TOP_LEFT,
                               kMenuButtonZ);
    if (_menuButton) {
        const float height = _menuButton->getContentSize().height;
        // Scales the image to 1.8 text heights whatever its own size: with t0 = 20 and an image 90
        // high the scale is 36 / 90 = 0.4. The check keeps an empty image from dividing by zero.
        if (height > 0) _menuButton->setScale(1.8f * t0 / height);
        _menuButton->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
            if (type == engine::ui::TouchEventType::ENDED) show();
        });
    }

    // 6. The dim over the content while the drawer is open.
    _dim = createEmptyButton(this, screen.width, screen.height, engine::Vec2::ZERO, engine::Vec2::ANCHOR_BOTTOM_LEFT,
                             kDimZ);
    if (_dim) {
        const engine::Size inner = _dim->getContentSize();
        createLayerColor(engine::Color4B(0, 0, 0, kDimOpacity), inner.width, inner.height, _dim.get(), 0,
                         engine::Vec2::ZERO, engine::Vec2::ANCHOR_BOTTOM_LEFT, -1, "dim");
        // The colour layer is a child of the button, so the button's fades reach it only through
        // cascading. The start at opacity 0 and hidden lets the first show() fade it in from
        // nothing.
        _dim->setCascadeOpacityEnabled(true);
        _dim->setOpacity(0);
        _dim->setVisible(false);
    }

    // 7. Drawer or fixed panel.
    if (drawer) {
        // With the bottom-left anchor, x = -width puts the panel's right edge exactly on the
        // screen's left edge. hide() returns it to the same x.
        _panel->setPositionX(-size.width);
        _touchListener = engine::EventListenerTouchOneByOne::create();
        _touchListener->setSwallowTouches(true);
        _touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return onTouchBegan(touch); };
        _touchListener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { onTouchMoved(touch); };
        _touchListener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { onTouchEnded(touch); };
        _touchListener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { _tracking = false; };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
    } else {
        if (_menuButton) _menuButton->setPositionY(kOutOfSight);
        if (_dim) _dim->setPositionY(kOutOfSight);
    }
    return true;
}

// A page without a button here, such as "Change locale", leaves no button selected.
void ForParentsPanel::selectMenuButton(const std::string& page) {
    for (const auto& button : _menuButtons) button->setSelected(button->getEventValue() == page);
}

void ForParentsPanel::onMenuEvent(const std::string& name, const std::string& value) {
    selectMenuButton(value);
    if (_callback) _callback(name, value);
}

void ForParentsPanel::show() {
    if (_open) return;
    _open = true;
    // Drops a closing move that may still be running, so two moves don't pull the panel in
    // opposite directions.
    _panel->stopAllActions();
    _panel->runAction(aaaMoveTo(Ease::SineOut, kOpenSeconds, 0, 0, -1));
    if (_dim) {
        // A close still in progress ends with a step that hides the dim. Without this stop,
        // reopening within those 0.3 seconds would leave the drawer open and the dim gone.
        _dim->stopAllActions();
        _dim->setVisible(true);
        _dim->runAction(aaaFadeIn(kDimInSeconds, -1));
    }
}

void ForParentsPanel::hide() {
    if (!_open) return;
    _open = false;
    _panel->stopAllActions();
    _panel->runAction(aaaMoveTo(Ease::SineIn, kCloseSeconds, -_panel->getContentSize().width, 0, -1));
    if (_dim) {
        _dim->stopAllActions();
        // Hiding comes after the fade in the sequence; done at once, it would cut the fade off.
        _dim->runAction(aaaSequence({aaaFadeOut(kDimOutSeconds, -1), aaaHide(-1)}, -1));
    }
}

bool ForParentsPanel::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2 at = touch->getLocation();
    engine::logAt(engine::LogLevel::Debug, "onTouchBegan, %f %f", at.x, at.y);
    // An open drawer follows a touch wherever it starts; a closed one only follows touches at the
    // left edge and refuses the rest by returning false.
    _tracking = _open || at.x < ParentsHelper::getTextSize(0);
    if (_tracking) _touchStart = at;
    return _tracking;
}

void ForParentsPanel::onTouchMoved(engine::Touch* touch) {
    const engine::Vec2 at = touch->getLocation();
    engine::logAt(engine::LogLevel::Debug, "onTouchBegan, %f %f", at.x, at.y);
    if (!_tracking) return;
    // Travel is measured from the touch down, not from the last move. With a threshold of 20, a
    // touch from x = 10 opens the drawer once past 30, and the same finger would have to go below
    // -10 to close it again.
    const float travel = at.x - _touchStart.x;
    const float threshold = ParentsHelper::getTextSize(0);
    if (!_open && travel > threshold) show();
    else if (_open && -travel > threshold) hide();
}

void ForParentsPanel::onTouchEnded(engine::Touch* touch) {
    if (_tracking && _open) {
        const engine::Vec2 at = touch->getLocation();
        // The panel's bounding box is in this layer's coordinates, so the touch location is
        // converted before the test.
        const bool outside = !_panel->getBoundingBox().containsPoint(convertToNodeSpace(at));
        // The start must lie in the right half, so releasing the edge swipe that has just opened
        // the drawer doesn't close it. On a screen 400 wide, a touch from 250 can close it and one
        // from 150 cannot.
        if (outside && _touchStart.x > getScreenWidth(0.5f)) hide();
    }
    _tracking = false;
}
