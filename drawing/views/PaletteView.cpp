/*
 * Builds the view out of a palette button's own children, then keeps two nodes in it, the swatch
 * and the swapper, between which setColor switches. Each request is compared with the stored tool
 * and position, so repeating a choice starts no new tint or image change. Which node is in front
 * is tracked apart from that, in _shown.
 */
#include "drawing/views/PaletteView.h"

#include "app/actions/ActionHelpers.h"
#include "app/layout/NodeGeometry.h"
#include "drawing/colors/ColorManager.h"
#include "drawing/overlay/OverlayFrames.h"
#include "drawing/views/SpriteSwapper.h"
#include "engine/base/Log.h"

PaletteView* PaletteView::create() {
    auto* view = new PaletteView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    view->release();
    return nullptr;
}

PaletteView::~PaletteView() = default;

bool PaletteView::init() {
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    return true;
}

PaletteView* PaletteView::createPaletteView(engine::Node* button) {
    engine::Node* placeholder = button ? button->getChildByTag(1) : nullptr;
    engine::Node* swatch = button ? button->getChildByTag(0) : nullptr;
    if (!placeholder || !swatch) {
        engine::logAt(engine::LogLevel::Warning, "PaletteView: the palette button lacks its %s",
                      swatch ? "image placeholder (tag 1)" : "swatch (tag 0)");
        return nullptr;
    }
    PaletteView* view = create();
    if (!view) return nullptr;
    button->addChild(view, 0);
    // The view is now a sibling of the placeholder, so the position can be copied without
    // conversion.
    view->setPosition(placeholder->getPosition());

    view->_swapper = SpriteSwapper::create();   // its image comes when a pattern or shine tool is chosen
    if (view->_swapper) {
        view->addChild(view->_swapper.get());
        // The swatch is what shows first; the image would only peek out around its edge.
        view->_swapper->setVisible(false);
    }
    // Removed only after its position has been read, as the button may hold the last reference to
    // it.
    button->removeChild(placeholder);

    changeParrent(swatch, view, kKeepZOrder);
    view->_colorNode = swatch;
    view->_colorRim = swatch->getChildByTag(0);
    view->_shown = swatch;

    // The swatch is already _shown, so this call paints it without a cross-fade.
    view->setColor(0, 0, false);
    swatch->setCascadeOpacityEnabled(true);
    return view;
}

void PaletteView::setColor(int position, int tool, bool animated) {
    const bool image = tool == ColorManager::kShineTool || tool == ColorManager::kPatternTool;
    engine::Node* target = image ? static_cast<engine::Node*>(_swapper.get()) : _colorNode.get();
    // The cross-fade runs whatever `animated` says; that flag governs the tint and the image
    // change only. Without a swapper an image tool skips the switch and the swatch stays on view,
    // though tool and position are still recorded.
    if (target && target != _shown.get()) {
        if (_shown) {
            _shown->stopAllActions();
            _shown->setLocalZOrder(kHiddenDepth);
            _shown->runAction(aaaSequence({aaaFadeOut(kCrossFadeSeconds, -1), aaaHide(-1)}, -1));
        }
        target->setLocalZOrder(kShownDepth);
        // Ends a fade-out whose final hide would make the node invisible again. It has to come
        // before the painting below, or it would also stop the new tint.
        target->stopAllActions();
        target->setOpacity(0);
        target->setVisible(true);
        target->runAction(aaaFadeIn(kCrossFadeSeconds, -1));
        _shown = target;
    }
    // The position alone would not do: going from tool 5 to 6 at the same position keeps the
    // swapper shown but needs another image.
    if (position != _position || tool != _tool) {
        if (image) {
            // A swapper without an image fades in as a whole: its first image comes at once.
            if (_swapper)
                _swapper->setSprite(overlay_frames::ownFrame(ColorManager::getButtonPatternName(position, tool)).get(),
                                    animated && _swapper->getSprite());
        } else {
            auto paint = [animated](engine::Node* node, const engine::Color3B& colour) {
                if (!node) return;
                // Stops the tagged tint only, so that a fade-in just started on the swatch runs
                // on.
                node->stopActionByTag(kTintActionTag);
                if (animated) {
                    node->runAction(aaaTintTo(kTintSeconds, colour, kTintActionTag));
                } else {
                    node->setColor(colour);
                }
            };
            paint(_colorNode.get(), ColorManager::getColor(position));
            paint(_colorRim.get(), ColorManager::getOutlineColor(position));
        }
    }
    _tool = tool;
    _position = position;
}
