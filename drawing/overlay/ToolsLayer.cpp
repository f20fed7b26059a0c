/*
 * Runs the drawing page's tools overlay: a panel of small and big buttons with two popups, one to
 * choose a tool and one to choose its colour, pattern or shine. createOn builds the node tree,
 * onNodeLoaded swaps its placeholders for live buttons and views, and initScaleAndPosition fits
 * the result to the screen. Touches then pass through touchBegan, touchMoved and touchEnded to
 * selectTool and selectColor, which record the choice per tool and update the views. Button state
 * lives in node tags and popup and shelf state in node names. Closing a popup lets its images go,
 * so atlases stay loaded no longer than they are shown.
 */
#include "drawing/overlay/ToolsLayer.h"

#include <algorithm>

#include "app/actions/ActionHelpers.h"
#include "app/layout/NodeGeometry.h"
#include "app/layout/ScreenMetrics.h"
#include "app/sound/SoundManager.h"
#include "drawing/colors/ColorManager.h"
#include "drawing/overlay/OverlayFrames.h"
#include "drawing/overlay/ToolsLayerTree.h"
#include "drawing/views/HitTest.h"
#include "drawing/views/PaletteView.h"
#include "drawing/views/ToolsView.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

namespace {

// Tools are numbered 0..6; selectTool turns away anything outside that range.
constexpr int kToolCount = 7;

void playEffect(const char* name) { SoundManager::playEffect(name, 1.0f, false); }

}  // namespace

// --- creation ------------------------------------------------------------------------------------

ToolsLayer::ToolsLayer()
    : _toolPositions{{0, 0}, {1, 3}, {2, 4}, {3, 5}, {4, 1}, {5, 0}, {6, 0}}, _toolOrder{0, 1, 2, 3, 4, 5, 6} {
    // Set before any tree exists, because getTouchedColor and moveColorPicker follow this pointer
    // without a null check. It points at the list itself, not at its elements, so the list may
    // grow or be cleared without leaving it dangling.
    _swatches = &_colorSwatches;
}

// The page leaves: nothing needs the pattern and shine atlases any more (the sprites that still
// hold one, dying with the overlay, keep its texture until they go).
ToolsLayer::~ToolsLayer() {
    // Holds are kept by overlay_frames and not by this object, so one left behind would go on
    // protecting its atlas after the overlay is gone.
    releaseToolsAtlas();
    overlay_frames::forgetKeptFrames();
    overlay_frames::releaseOnDemandAtlases();
}

// The returned layer is autoreleased: the caller has to add it to a parent or retain it before the
// pool drains. If init fails, the reference that new gave is released and null is returned.
ToolsLayer* ToolsLayer::create() {
    auto* layer = new ToolsLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    layer->release();
    return nullptr;
}

ToolsLayer* ToolsLayer::createOn(engine::Node* parent, DrawScene* scene, int z) {
    ToolsLayer* layer = create();
    if (!layer) return nullptr;
    // The tree stands in for the designer file; when it is complete the overlay builds on it.
    ToolsLayerTree::build(layer);
    // Has to run before initScaleAndPosition, which works on the panel and popups found here. With
    // a null parent the layer comes back complete but unattached.
    layer->onNodeLoaded();
    if (parent) parent->addChild(layer, z);
    layer->initScaleAndPosition();
    layer->_scene = scene;
    return layer;
}

// Art sizes are turned into screen sizes by one scale on the panel, which the buttons and popups
// inherit as its children. At content scale 1 and a height of 1080, the margin is 32.4 and the
// scale (1080 - 64.8) / 1016, about 0.999.
void ToolsLayer::initScaleAndPosition() {
    const float W = getScreenWidth(1), H = getScreenHeight(1);
    setContentSize(engine::Size(W, H));
    if (!_panel) return;
    const float m = 0.03f * H;
    const float shift = isDeviceProportionBiggerThan2to1() ? 0.04f * H : 0.0f;
    const float right = W - m - shift;
    const engine::Size panelSize = _panel->getContentSize();
    // The panel fills the screen's height less the margins, unless an open popup would then reach
    // past the screen's left edge (portrait screens): then it is made just small enough for the
    // popups to fit in the width, so every swatch and tool stays in reach.
    float scale = panelSize.height > 0 ? (H - 2 * m) / panelSize.height : 1.0f;
    // Worked out from position, anchor and content size, because the closed popups are scaled to 0
    // by now and their bounding boxes would say nothing. A popup at x 44, anchored at its right
    // edge and 820 wide, reaches to -776.
    float leftmost = 0;   // panel space, the popups at their open scale of 1
    for (engine::Node* popup : {_toolsPopup.get(), _palettePopup.get()})
        if (popup)
            leftmost = std::min(leftmost, popup->getPositionX() - popup->getAnchorPoint().x * popup->getContentSize().width);
    const float span = panelSize.width - leftmost;
    // With a panel 264 wide and popups reaching to -776 the span is 1040. On a 1080 × 1920 screen
    // without the extra shift, the height alone would give a scale of about 1.78, far too wide for
    // the 964.8 between the margins, so the scale becomes 964.8 / 1040, about 0.93.
    if (span > 0 && scale * span > right - m) scale = (right - m) / span;
    _panel->setScale(scale);
    _panel->setPosition(right, H / 2);
    _shelfShownPosition = _panel->getPosition();
    // The panel is anchored at its right edge, so moving that edge one scaled panel width past the
    // screen puts its left edge exactly on the screen's right border. The scale has to be set
    // before this is measured.
    _shelfHiddenPosition = engine::Vec2(W + _panel->getBoundingBox().size.width, _panel->getPositionY());
}

// Binds the members to the tree. When the panel or a popup is missing it logs and stops early,
// leaving the button and view lists empty; later calls cope with that through their null and size
// checks.
void ToolsLayer::onNodeLoaded() {
    _panel = getChildByTag(kPanelTag);
    if (!_panel) {
        engine::logAt(engine::LogLevel::Error, "ToolsLayer: the tree has no panel (tag %d)", kPanelTag);
        return;
    }
    _toolsPopup = _panel->getChildByTag(kToolsPopupTag);
    _palettePopup = _panel->getChildByTag(kPalettePopupTag);
    if (!_toolsPopup || !_palettePopup) {
        engine::logAt(engine::LogLevel::Error, "ToolsLayer: the tree lacks the %s popup", _toolsPopup ? "palette" : "tools");
        return;
    }
    // The tool icons and the palette view find their big buttons by tag, so they must be made
    // before initBigButtons, which overwrites those tags with the pressed state.
    initSmallButtons();
    initTools();
    initToolIcons();
    initPaletteView();
    initBigButtons();
    initPalettePopup();
    // Closing without animation gives both popups the name, the scale of 0 and the hidden state
    // that later animated calls start from. It also takes away their card images until they are
    // first opened.
    setToolsPopupVisible(false, false);
    setPalettePopupVisible(false, false);
    changePaletteButtonView();
    if (_paletteView) _paletteView->setColor(0, 0, false);
}

void ToolsLayer::initSmallButtons() {
    using engine::ui::Button;
    // The position i fixes both the image and the action of a button: 0 ok, 1 screenshot, 2 undo,
    // 3 delete.
    for (int i = 0; i < 4; ++i) {
        engine::Node* placeholder = _panel->getChildByTag(kSmallButtonTags[i]);
        const std::string normal = overlay_frames::smallButtonFrame(i, false);
        const std::string pressed = overlay_frames::smallButtonFrame(i, true);
        overlay_frames::frame(normal);   // a missing frame gets its stand-in before the button asks
        overlay_frames::frame(pressed);
        // The third image, for the disabled state, is the normal one again, so a disabled undo
        // button is told apart by its opacity alone.
        Button* button = Button::create(normal, pressed, normal, engine::ui::TextureResType::PLIST);
        if (!button) continue;
        if (placeholder) {
            button->setPosition(placeholder->getPosition());
            _panel->addChild(button, placeholder->getLocalZOrder());
            _panel->removeChild(placeholder);
        } else {
            engine::logAt(engine::LogLevel::Warning, "ToolsLayer: no placeholder %d for the small button %s",
                          kSmallButtonTags[i], overlay_frames::kSmallButtonNames[i]);
            _panel->addChild(button);
        }
        _smallButtons.push_back(button);
        // The buttons call back into this overlay, which owns them: a raw pointer cannot dangle.
        button->addTouchEventListener([this, i](engine::Ref*, engine::ui::TouchEventType type) {
            // Acts when the touch ends on the button; the other touch events do nothing.
            if (type != engine::ui::TouchEventType::ENDED) return;
            switch (i) {
                case 0:
                    SoundManager::playButtonClick();
                    callPage(_pageCalls.save);
                    break;
                case 1:
                    callPage(_pageCalls.screenshot);
                    break;
                case 2:
                    SoundManager::playButtonClick();
                    callPage(_pageCalls.undo);
                    break;
                default:
                    deleteButtonTapped();
                    break;
            }
        });
    }
    // Undo starts disabled and dim until setUndoButtonEnabled finds something to undo. Delete is
    // dim too but stays enabled, since its first tap is what lights it up.
    if (_smallButtons.size() == 4) {
        _smallButtons[2]->setEnabled(false);
        _smallButtons[2]->setOpacity(kDimmedOpacity);
        _smallButtons[3]->setOpacity(kDimmedOpacity);
    }
}

// Clearing the page takes two taps. There is no flag for the armed state: the running fade
// sequence is the state, so when it ends, or when setButtonsEnabled stops it, the next tap counts
// as a first one again.
void ToolsLayer::deleteButtonTapped() {
    engine::ui::Button* button = _smallButtons[3].get();
    if (button->getNumberOfRunningActions() == 0) {
        // Armed: the button lights up for 3.2 s; a second tap in that time clears the page.
        playEffect(kTickSound);
        button->runAction(aaaSequence({aaaFadeIn(kDeleteFadeSeconds, -1), aaaDelay(kDeleteArmedSeconds, -1),
                                       aaaFadeTo(kDeleteFadeSeconds, kDimmedOpacity, -1)},
                                      -1));
        return;
    }
    SoundManager::playButtonClick();
    // Stopping the sequence disarms the button, so a third tap arms it anew instead of clearing
    // again. The opacity is put back by hand because the fade that would have done it no longer
    // runs.
    button->stopAllActions();
    button->setOpacity(kDimmedOpacity);
    callPage(_pageCalls.clear);
}

// The page may leave a callback unset, and calling an empty std::function throws.
void ToolsLayer::callPage(const std::function<void()>& call) {
    if (call) call();
}

// Without a callback from the page there counts as nothing to undo, which keeps the undo button
// disabled.
bool ToolsLayer::canUndo() const { return _pageCalls.canUndo && _pageCalls.canUndo(); }

void ToolsLayer::initTools() {
    createToolViews(_toolsPopup, true, _popupToolViews, _popupToolViewsById);
    if (engine::Node* decoration = _toolsPopup->getChildByTag(kToolsPopupDecorationTag))
        decoration->setLocalZOrder(kRaisedDecorationDepth);
}

void ToolsLayer::initToolIcons() {
    // Works only while the button still has its tree tag, that is, before initBigButtons.
    engine::Node* button = _panel->getChildByTag(kBigButtonTags[0]);
    if (!button) return;
    createToolViews(button, false, _iconToolViews, _iconToolViewsById);
}

// Makes one view per tool on the placeholders of the parent, either as popup views or as button
// icons. The vector holds the references that keep the views alive; the map has plain pointers for
// lookup by tool and must not outlive it. A tool whose view cannot be made is left out of both, so
// lookups can return null.
void ToolsLayer::createToolViews(engine::Node* parent, bool popupViews, std::vector<engine::RefPtr<ToolsView>>& views,
                                 std::map<int, ToolsView*>& viewsById) {
    std::vector<engine::Node*> placeholders;
    // Gathered before the first view is made, so that the lookups by tag run on the untouched
    // tree. The list is then indexed by tool number, which works because _toolOrder runs 0..6 in
    // sequence; another order would pair tools with the wrong placeholders.
    for (int t : _toolOrder) placeholders.push_back(parent->getChildByTag(t));
    for (int t : _toolOrder) {
        ToolsView* view = ToolsView::createToolsView(placeholders[t], popupViews);
        if (!view) continue;
        views.push_back(view);
        viewsById[t] = view;
        view->setColor(_toolPositions[t], false);
        // The first tool starts chosen: selected in the popup, the one icon shown on the button.
        const bool chosen = t == 0;
        if (popupViews && chosen) {
            view->selectTool(false);
        } else if (popupViews) {
            view->deselectTool(false);
        } else if (chosen) {
            view->showIcon(false);
        } else {
            view->hideIcon(false);
        }
    }
}

void ToolsLayer::initPaletteView() {
    _paletteView = PaletteView::createPaletteView(_panel->getChildByTag(kBigButtonTags[1]));
    if (!_paletteView) return;
    _paletteView->setColor(0, 0, false);
    // Stays hidden until changePaletteButtonView has put in the ring-only looks; the first look
    // has a well and pictogram of its own in the same place.
    _paletteView->setVisible(false);
}

void ToolsLayer::initBigButtons() {
    const char* names[3] = {kToolsButtonName, kPaletteButtonName, kEraserButtonName};
    for (int i = 0; i < 3; ++i) {
        engine::Node* button = _panel->getChildByTag(kBigButtonTags[i]);
        if (!button) {
            engine::logAt(engine::LogLevel::Error, "ToolsLayer: the tree has no big button %d", kBigButtonTags[i]);
            continue;
        }
        _bigButtons.push_back(button);
        button->setName(names[i]);
        _bigButtonsByName[names[i]] = button;
        // From here on the tag means pressed (1) or not (0), and the button is found by name
        // through _bigButtonsByName. A lookup by kBigButtonTags no longer finds it.
        button->setTag(0);
        setBigButtonPressed(button, false);
        for (int look : {kNormalLookTag, kPressedLookTag})
            if (engine::Node* n = button->getChildByTag(look)) n->setLocalZOrder(kRaisedLookDepth);
    }
}

// Collects and tints the plain colour swatches. The pattern and shine lists only get their space
// here; makeImageSwatches fills them when the palette is opened for such a tool.
void ToolsLayer::initPalettePopup() {
    std::vector<engine::Node*> swatches;
    for (int i = 0; i < ColorManager::kPositions; ++i) swatches.push_back(_palettePopup->getChildByTag(i));
    _colorSwatches.reserve(swatches.size());
    _patternSwatches.reserve(swatches.size());
    _shineSwatches.reserve(swatches.size());
    for (int i = 0; i < ColorManager::kPositions; ++i) {
        engine::Node* swatch = swatches[i];
        if (!swatch) {
            engine::logAt(engine::LogLevel::Error, "ToolsLayer: the palette popup has no swatch %d", i);
            continue;
        }
        swatch->setColor(ColorManager::getColor(i));
        _colorSwatches.push_back(swatch);
    }
    _colorPicker = _palettePopup->getChildByTag(kColorPickerTag);
    if (_colorPicker) _colorPicker->setLocalZOrder(kRaisedPickerDepth);
    _swatches = &_colorSwatches;
}

// Fills the pattern or shine list with one image per colour swatch, at the same place and with the
// same tag, so getTouchedColor gives the same position whichever list is in use. A list that is
// already filled is kept, as when the palette is reopened before its closing animation has ended.
void ToolsLayer::makeImageSwatches(int tool) {
    auto& list = tool == ColorManager::kPatternTool ? _patternSwatches : _shineSwatches;
    if (!list.empty()) return;
    // One read of the ui atlas gives both: the swatches' images and the palette button's images
    // that a choice here puts in, each set on a texture of its own.
    std::vector<std::string> swatchNames, buttonNames;
    for (const auto& swatch : _colorSwatches) {
        swatchNames.push_back(ColorManager::getPalettePatternName(swatch->getTag(), tool));
        buttonNames.push_back(ColorManager::getButtonPatternName(swatch->getTag(), tool));
    }
    // The frames come back in the order of the names, so frames[n] belongs to _colorSwatches[n].
    // Both calls have to come before the next releaseUnusedAtlases, or the ui atlas would be read
    // twice.
    const std::vector<engine::RefPtr<engine::SpriteFrame>> frames = overlay_frames::ownFrames(swatchNames);
    overlay_frames::keepOwnFrames(buttonNames);
    for (size_t n = 0; n < _colorSwatches.size(); ++n) {
        const auto& swatch = _colorSwatches[n];
        const int i = swatch->getTag();
        engine::Sprite* image = frames[n] ? engine::Sprite::createWithSpriteFrame(frames[n].get()) : engine::Sprite::create();
        image->setPosition(swatch->getPosition());
        // Hidden at first; setPalettePopupVisible shows the list that fits the current tool right
        // after this.
        image->setVisible(false);
        _palettePopup->addChild(image, 0, i);
        list.push_back(image);
    }
}

// Gives a popup's card sprites their frames or takes them away. The tools popup has two cards, the
// tray and its front, the palette popup one; an unused slot stays null and is skipped, as is a
// node that is not a sprite.
void ToolsLayer::showPopupArt(engine::Node* popup, bool shown) {
    if (!popup) return;
    std::pair<engine::Node*, const char*> cards[2] = {{popup, nullptr}, {nullptr, nullptr}};
    if (popup == _toolsPopup.get()) {
        cards[0].second = overlay_frames::kToolsPopup;
        cards[1] = {popup->getChildByTag(kToolsPopupDecorationTag), overlay_frames::kToolsPopupFront};
    } else if (popup == _palettePopup.get()) {
        cards[0].second = overlay_frames::kPalettePopup;
    }
    for (const auto& [node, frameName] : cards) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (!sprite || !frameName) continue;
        if (shown) {
            overlay_frames::showFrame(sprite, frameName);
        } else {
            overlay_frames::letFrameGo(sprite);
        }
    }
}

// Lets go of what only the open popup needed. It runs at once for a close without animation,
// otherwise at the end of the closing animation, so the images stay visible while the popup
// shrinks.
void ToolsLayer::popupClosed(engine::Node* popup) {
    showPopupArt(popup, false);
    if (popup == _palettePopup.get()) {
        for (auto* list : {&_patternSwatches, &_shineSwatches}) {
            // _swatches may point at one of these lists and then finds it empty until the palette
            // is opened again: getTouchedColor gives -1 and moveColorPicker leaves the picker
            // alone.
            for (const auto& image : *list) image->removeFromParent();
            list->clear();
        }
        overlay_frames::forgetKeptFrames();
        releaseToolsAtlas();
    }
    // Comes last, because an atlas can be dropped only after the sprites showing it have let go.
    overlay_frames::releaseUnusedAtlases(this);
}

// Swaps the palette button's looks for the ring-only ones and shows the chosen colour inside them.
// It takes effect once; the later calls from selectColor return at the flag.
void ToolsLayer::changePaletteButtonView() {
    if (_paletteButtonChanged) return;
    _paletteButtonChanged = true;
    engine::Node* button = getBigButton(kPaletteButtonName);
    if (!button) return;
    const std::pair<int, const char*> looks[2] = {{kNormalLookTag, overlay_frames::kPaletteTopLook},
                                                  {kPressedLookTag, overlay_frames::kPaletteTopLookPressed}};
    for (const auto& [tag, frameName] : looks) {
        engine::Node* old = button->getChildByTag(tag);
        engine::Sprite* look = overlay_frames::createSprite(frameName);
        const engine::Size size = button->getContentSize();
        look->setPosition(old ? old->getPosition() : engine::Vec2(size.width / 2, size.height / 2));
        // For a moment two children share this tag, so the old look is removed by its pointer and
        // not by tag.
        button->addChild(look, kRaisedLookDepth, tag);
        if (old) button->removeChild(old);
    }
    // The new sprites both start visible; this hides the one that does not fit the button's state.
    setBigButtonPressed(button, isBigButtonPressed(button));
    if (_paletteView) _paletteView->setVisible(true);
}

// --- queries -------------------------------------------------------------------------------------

int ToolsLayer::currentPosition() const { return getToolPosition(_currentTool); }

// A tool without an entry counts as position 0.
int ToolsLayer::getToolPosition(int tool) const {
    const auto it = _toolPositions.find(tool);
    return it == _toolPositions.end() ? 0 : it->second;
}

bool ToolsLayer::isBigButtonPressed(const engine::Node* button) const { return button && button->getTag() == 1; }

bool ToolsLayer::isEraserPressed() const { return isBigButtonPressed(getBigButton(kEraserButtonName)); }

// Erasing is reported as tool 0 in white (see getCurrentColor). _currentTool keeps the real
// choice, so releasing the eraser brings the tool and its colour back.
int ToolsLayer::getCurrentTool() const { return isEraserPressed() ? 0 : _currentTool; }

engine::Color3B ToolsLayer::getCurrentColor() const {
    return isEraserPressed() ? engine::Color3B::WHITE : ColorManager::getColor(currentPosition());
}

std::string ToolsLayer::getCurrentPatternFileName() const {
    return ColorManager::getPatternNameForDrawing(currentPosition(), _currentTool);
}

engine::Color3B ToolsLayer::getParticleColor() const { return ColorManager::getParticleColor(_currentTool, currentPosition()); }

bool ToolsLayer::isToolSelftTouched(const engine::Vec2& point) const {
    // While the panel slides in or out it claims no touches.
    if (!_panel || _panel->getNumberOfRunningActions() > 0) return false;
    for (engine::Node* n : {_panel.get(), _toolsPopup.get(), _palettePopup.get()})
        if (n && isNodeBBContainPoint(n, point)) return true;
    return false;
}

std::string ToolsLayer::getTouchedButton(const engine::Vec2& point) const {
    for (const auto& button : _bigButtons)
        if (isNodeBBContainPoint(button.get(), point)) return button->getName();
    return "";
}

// Returns the swatch's tag, which is its palette position, or -1. Only swatches that are shown
// count, so a closed palette is not hit.
int ToolsLayer::getTouchedColor(const engine::Vec2& point) const {
    for (const auto& swatch : *_swatches)
        if (isShownNodeBBContainPoint(swatch.get(), point)) return swatch->getTag();
    return -1;
}

int ToolsLayer::getTouchedTool(const engine::Vec2& point) const {
    for (const auto& view : _popupToolViews)
        if (view->isTouched(point)) return view->getTool();
    return -1;
}

engine::Node* ToolsLayer::getPanel() const { return _panel.get(); }

engine::Node* ToolsLayer::getSmallButton(int index) const {
    return index >= 0 && index < static_cast<int>(_smallButtons.size()) ? _smallButtons[index].get() : nullptr;
}

engine::Node* ToolsLayer::getBigButton(const std::string& name) const {
    const auto it = _bigButtonsByName.find(name);
    return it == _bigButtonsByName.end() ? nullptr : it->second;
}

engine::Node* ToolsLayer::getToolsPopup() const { return _toolsPopup.get(); }
engine::Node* ToolsLayer::getPalettePopup() const { return _palettePopup.get(); }

ToolsView* ToolsLayer::getPopupToolView(int tool) const {
    const auto it = _popupToolViewsById.find(tool);
    return it == _popupToolViewsById.end() ? nullptr : it->second;
}

ToolsView* ToolsLayer::getIconToolView(int tool) const {
    const auto it = _iconToolViewsById.find(tool);
    return it == _iconToolViewsById.end() ? nullptr : it->second;
}

// --- touches -------------------------------------------------------------------------------------

void ToolsLayer::togglePopupButton(engine::Node* button, void (ToolsLayer::*setPopupVisible)(bool, bool),
                                   const char* openSound) {
    // The pressed state of the button stands for its popup being open, so every path that closes a
    // popup also has to release its button, or the next tap would close instead of open.
    if (isBigButtonPressed(button)) {   // a second tap closes its popup
        (this->*setPopupVisible)(false, true);
        _touchInProgress = false;
        releaseAllButtons();
        playEffect(kClickColorSound);
        return;
    }
    releaseAllButtons();
    // releaseAllButtons leaves the eraser alone on purpose, so it has to be released separately
    // when a popup is opened.
    releaseEraser();
    setBigButtonPressed(button, true);
    (this->*setPopupVisible)(true, true);
    if (openSound) {
        playEffect(openSound);
    } else {
        SoundManager::playButtonClick();
    }
}

void ToolsLayer::touchBegan(const engine::Vec2& point) {
    _touchInProgress = true;
    const std::string name = getTouchedButton(point);
    if (name == kToolsButtonName) {
        togglePopupButton(getBigButton(kToolsButtonName), &ToolsLayer::setToolsPopupVisible, nullptr);
    } else if (name == kPaletteButtonName) {
        togglePopupButton(getBigButton(kPaletteButtonName), &ToolsLayer::setPalettePopupVisible, kColorSelectSound);
    } else if (name == kEraserButtonName) {
        engine::Node* button = getBigButton(kEraserButtonName);
        // The eraser is a toggle without a popup: a second tap returns to the current tool, a
        // first one closes both popups.
        if (isBigButtonPressed(button)) {
            _touchInProgress = false;
            releaseAllButtons();
            releaseEraser();
            playEffect(kClickColorSound);
        } else {
            releaseAllButtons();
            setBigButtonPressed(button, true);
            setToolsPopupVisible(false, true);
            setPalettePopupVisible(false, true);
            playEffect(kEraseSound);
        }
    }
    // Pressing already chooses, but the popup stays open until touchEnded, so the finger can still
    // slide to another swatch or tool.
    const int colour = getTouchedColor(point);
    if (colour >= 0) selectColor(colour);
    const int tool = getTouchedTool(point);
    if (tool >= 0) selectTool(tool, true);
}

void ToolsLayer::touchMoved(const engine::Vec2& point) {
    // A finger between two swatches gives -1 and the last choice stands.
    const int colour = getTouchedColor(point);
    if (colour >= 0) selectColor(colour);
    const int tool = getTouchedTool(point);
    if (tool >= 0) selectTool(tool, true);
}

void ToolsLayer::touchEnded(const engine::Vec2& point) {
    const int colour = getTouchedColor(point);
    if (colour >= 0) {
        // Lifting on the swatch that is already chosen changes nothing in selectColor but still
        // closes the palette.
        selectColor(colour);
        setPalettePopupVisible(false, true);
        releaseAllButtons();
    }
    const int tool = getTouchedTool(point);
    if (tool >= 0) {
        selectTool(tool, true);
        setToolsPopupVisible(false, true);
        releaseAllButtons();
    }
    // The finger is up, so the atlases held for sliding back may go. The holds have to be lifted
    // first, since releaseUnusedAtlases skips held atlases.
    _touchInProgress = false;
    if (!_heldToolsAtlases.empty()) {
        releaseToolsAtlas();
        overlay_frames::releaseUnusedAtlases(this);
    }
}

void ToolsLayer::releaseToolsAtlas() {
    for (const char* atlas : _heldToolsAtlases) overlay_frames::holdAtlas(atlas, false);
    _heldToolsAtlases.clear();
}

// --- choosing ------------------------------------------------------------------------------------

void ToolsLayer::selectTool(int tool, bool sound) {
    // Repeated move events over the chosen tool end here, so the animation and the sound play once
    // per change.
    if (tool == _currentTool || tool < 0 || tool >= kToolCount) return;
    // The old and new icons animate and the rest are set at once, which also settles one still
    // moving from a quick earlier change: going 0 to 2 to 5, the second call hides icon 0 without
    // waiting for its animation.
    for (int t : _toolOrder) {
        ToolsView* icon = getIconToolView(t);
        if (!icon) continue;
        if (t == _currentTool) {
            icon->hideIcon(true);
        } else if (t == tool) {
            icon->showIcon(true);
        } else {
            icon->hideIcon(false);
        }
    }
    for (int t : _toolOrder) {
        ToolsView* view = getPopupToolView(t);
        if (!view) continue;
        if (t == _currentTool) {
            view->deselectTool(true);
        } else if (t == tool) {
            view->selectTool(true);
        } else {
            view->deselectTool(false);
        }
    }
    // Must be set before currentPosition() is read below, which looks up the position of
    // _currentTool. Each tool thus comes back with the colour it had last.
    _currentTool = tool;
    // An image list may still be empty at this point; it is filled when the palette opens.
    _swatches = tool == ColorManager::kShineTool     ? &_shineSwatches
              : tool == ColorManager::kPatternTool ? &_patternSwatches
                                                   : &_colorSwatches;
    if (sound) playEffect(kClickColorSound);
    if (_paletteView) _paletteView->setColor(currentPosition(), tool, true);
    overlay_frames::releaseUnusedAtlases(this);   // the new icon and button images have frames of their own
}

void ToolsLayer::selectColor(int position) {
    // Sliding within one swatch sends the same position again and again; returning here keeps the
    // sound and the image work to one per change.
    if (position == currentPosition()) return;
    moveColorPicker(position, true);
    _toolPositions[_currentTool] = position;
    if (ToolsView* icon = getIconToolView(_currentTool)) icon->setColor(position, true);
    if (ToolsView* view = getPopupToolView(_currentTool)) view->setColor(position, false);
    if (_paletteView) _paletteView->setColor(position, _currentTool, true);
    changePaletteButtonView();
    playEffect(kClickColorSound);
    // Plain colours have no atlas per colour, so there is nothing to hold or drop.
    if (_currentTool != ColorManager::kPatternTool && _currentTool != ColorManager::kShineTool) return;
    // The new icon and popup image have frames of their own: the colour's tools atlas they came
    // from goes at once, or, while a finger may slide on to other swatches (and back), once it is
    // lifted.
    const char* atlas = overlay_frames::onDemandAtlasOf(ColorManager::getToolPatternName(position, _currentTool));
    if (_touchInProgress && atlas) {
        overlay_frames::holdAtlas(atlas, true);
        if (std::find(_heldToolsAtlases.begin(), _heldToolsAtlases.end(), atlas) == _heldToolsAtlases.end())
            _heldToolsAtlases.push_back(atlas);
    } else {
        overlay_frames::releaseUnusedAtlases(this);
    }
}

void ToolsLayer::moveColorPicker(int position, bool /*animated: the picker always jumps*/) {
    // The position serves as the index in the list. An image list that is not filled yet fails the
    // size check, and the picker is placed once setPalettePopupVisible has filled it.
    if (!_colorPicker || position < 0 || position >= static_cast<int>(_swatches->size())) return;
    _colorPicker->stopAllActions();
    _colorPicker->setPosition((*_swatches)[position]->getPosition());
}

// --- popups, panel and buttons -------------------------------------------------------------------

void ToolsLayer::setPopupVisible(engine::Node* popup, bool visible, bool animated) {
    if (!popup) return;
    // The name records the state the popup is in or moving towards. Comparing it keeps an animated
    // call from restarting an animation or closing a closed popup again.
    const char* name = visible ? kPopupVisibleName : kPopupInvisibleName;
    if (visible) showPopupArt(popup, true);
    if (!animated) {
        popup->stopAllActions();
        popup->setVisible(visible);
        popup->setScale(visible ? 1.0f : 0.0f);
        popup->setName(name);
        if (!visible) popupClosed(popup);
        return;
    }
    if (popup->getName() == name) return;
    // Reopening a popup that is still closing also cancels the pending popupClosed, which would
    // otherwise take the images from the open popup.
    popup->stopAllActions();
    popup->setName(name);
    if (visible) {
        popup->setVisible(true);
        popup->runAction(aaaScaleTo(Ease::BackOut, kPopupSeconds, 1.0f, -1));
    } else {
        // Once hidden, what only the popup showed lets go of its atlases.
        popup->runAction(aaaSequence({aaaScaleTo(Ease::BackIn, kPopupSeconds, 0.0f, -1), aaaHide(-1),
                                      engine::CallFunc::create([this, popup] { popupClosed(popup); })},
                                     -1));
    }
}

void ToolsLayer::setToolsPopupVisible(bool visible, bool animated) {
    if (!_toolsPopup) return;
    // The depth changes at once and not after the animation, so the popup that opens does not have
    // to wait for the closing one to clear its place in the drawing order.
    _toolsPopup->setLocalZOrder(visible ? kShownPopupDepth : kHiddenPopupDepth);
    if (visible)
        for (int tool : {ColorManager::kShineTool, ColorManager::kPatternTool}) {
            // Once per page: each image gets a small frame of its own that stays. The icon (still
            // hidden) takes its image from the same read of the atlas, ready for the tool's choice.
            for (ToolsView* view : {getPopupToolView(tool), getIconToolView(tool)})
                if (view) view->showImage();
            // Called inside the loop, so that the atlas read for the shine tool can go before the
            // pattern tool's is loaded.
            overlay_frames::releaseUnusedAtlases(this);
        }
    setPopupVisible(_toolsPopup.get(), visible, animated);
    // The two popups exclude each other. The call back with false returns before it would close
    // this one, so the pair does not recurse further.
    if (visible) setPalettePopupVisible(false, animated);
}

void ToolsLayer::setPalettePopupVisible(bool visible, bool animated) {
    if (!_palettePopup) return;
    _palettePopup->setLocalZOrder(visible ? kShownPopupDepth : kHiddenPopupDepth);
    setPopupVisible(_palettePopup.get(), visible, animated);
    if (!visible) return;
    setToolsPopupVisible(false, animated);
    if (_currentTool == ColorManager::kPatternTool || _currentTool == ColorManager::kShineTool) {
        // Has to come before the two steps below: the new images start hidden, and the picker
        // takes its place from the filled list.
        makeImageSwatches(_currentTool);
        overlay_frames::releaseUnusedAtlases(this);   // the swatches' ui atlas: they have frames of their own
    }
    for (const auto* list : {&_colorSwatches, &_patternSwatches, &_shineSwatches})
        for (const auto& swatch : *list) swatch->setVisible(list == _swatches);
    moveColorPicker(currentPosition(), animated);
}

void ToolsLayer::setShelfVisible(bool visible, bool animated) {
    if (_panel) {
        const char* name = visible ? kShelfVisibleName : kShelfHiddenName;
        const engine::Vec2& target = visible ? _shelfShownPosition : _shelfHiddenPosition;
        if (!animated) {
            _panel->stopAllActions();
            _panel->setPosition(target);
            _panel->setName(name);
        } else if (_panel->getName() != name) {
            _panel->stopAllActions();
            _panel->runAction(aaaMoveTo(visible ? Ease::SineOut : Ease::SineIn, kShelfSeconds, target, -1));
            _panel->setName(name);
        }
    }
    // Both showing and hiding the shelf close the popups; the eraser stays pressed if it was.
    releaseShelf();
}

void ToolsLayer::releaseShelf() {
    releaseAllButtons();
    setPalettePopupVisible(false, true);
    setToolsPopupVisible(false, true);
}

// Sets the two looks and the tag together, so that what the button shows agrees with what
// isBigButtonPressed reads.
void ToolsLayer::setBigButtonPressed(engine::Node* button, bool pressed) {
    if (!button) return;
    if (engine::Node* look = button->getChildByTag(kNormalLookTag)) look->setVisible(!pressed);
    if (engine::Node* look = button->getChildByTag(kPressedLookTag)) look->setVisible(pressed);
    button->setTag(pressed ? 1 : 0);
}

void ToolsLayer::releaseAllButtons() {
    for (size_t i = 0; i < _bigButtons.size(); ++i)
        if (_bigButtons[i]->getName() != kEraserButtonName) setBigButtonPressed(_bigButtons[i].get(), false);
}

void ToolsLayer::releaseEraser() { setBigButtonPressed(getBigButton(kEraserButtonName), false); }

void ToolsLayer::setUndoButtonEnabled() {
    if (_smallButtons.size() < 4) return;
    // The ok button's state stands for the whole set: while setButtonsEnabled(false) is in force,
    // undo stays off even if there is something to undo.
    const bool enabled = _smallButtons[0]->isEnabled() && canUndo();
    _smallButtons[2]->setEnabled(enabled);
    _smallButtons[2]->setOpacity(enabled ? 255 : kDimmedOpacity);
}

void ToolsLayer::setButtonsEnabled(bool enabled) {
    if (_smallButtons.size() < 4) return;
    // Puts an armed delete button back to its dim, unarmed state, so that a tap after the buttons
    // return does not clear the page at once.
    _smallButtons[3]->setOpacity(kDimmedOpacity);
    _smallButtons[3]->stopAllActions();
    for (const auto& button : _smallButtons) button->setEnabled(enabled);
    // The loop has just enabled undo along with the rest; this corrects it by canUndo. It has to
    // follow the loop, since it reads the ok button's new state.
    if (enabled) setUndoButtonEnabled();
}
