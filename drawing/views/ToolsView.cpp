/*
 * Moves a tool's designer-made parts into a view of its own, then recolours and animates them. The
 * placeholder's tag becomes _tool and decides between tinted parts and a swapped image. For image
 * tools setColor just records the position until showImage, called directly or through showIcon,
 * puts the first image in; later calls swap it. The icon and selection motions act on the whole
 * view, and each stops whatever motion was running on it.
 */
#include "drawing/views/ToolsView.h"

#include <vector>

#include "app/actions/ActionHelpers.h"
#include "app/layout/NodeGeometry.h"
#include "drawing/colors/ColorManager.h"
#include "drawing/overlay/OverlayFrames.h"
#include "drawing/views/HitTest.h"
#include "drawing/views/SpriteSwapper.h"
#include "engine/base/Log.h"

ToolsView* ToolsView::create() {
    auto* view = new ToolsView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    view->release();
    return nullptr;
}

ToolsView::~ToolsView() = default;

bool ToolsView::init() {
    if (!Node::init()) return false;
    setCascadeOpacityEnabled(true);
    return true;
}

ToolsView* ToolsView::createToolsView(engine::Node* placeholder, bool isPopupView) {
    if (placeholder == nullptr || placeholder->getParent() == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "ToolsView: no placeholder to take the tool from");
        return nullptr;
    }
    ToolsView* view = create();
    if (!view) return nullptr;
    placeholder->getParent()->addChild(view, 0, placeholder->getTag());
    // Set before the children move: they keep their place on screen during the move, so shifting
    // the view afterwards would carry them along.
    view->setPosition(placeholder->getPosition());

    const std::vector<engine::Node*> children = placeholder->getChildren();   // a snapshot: the list changes below
    for (engine::Node* child : children) changeParrent(child, view, kKeepZOrder);

    view->_isPopupView = isPopupView;
    // hasImage reads _tool, so this must precede the branch below.
    view->_tool = placeholder->getTag();
    if (view->hasImage()) {
        // For an image tool the child tagged 0 only marks where the image goes; it is removed once
        // its position is taken.
        engine::Node* r = view->getChildByTag(0);
        view->_swapper = SpriteSwapper::create();   // empty until showImage
        if (view->_swapper) {
            view->addChild(view->_swapper.get());
            if (r) view->_swapper->setPosition(r->getPosition());
        }
        if (r) view->removeChild(r);
    } else {
        view->_colorPart = view->getChildByTag(0);
        view->_outlinePart = view->getChildByTag(1);
        // The view is returned even so: setColor skips a missing part, and without a colour part
        // isTouched is false.
        if (!view->_colorPart || !view->_outlinePart)
            engine::logAt(engine::LogLevel::Warning, "ToolsView: tool %d lacks its %s part", view->_tool,
                          view->_colorPart ? "outline" : "colour");
    }
    view->setCascadeOpacityEnabled(true);
    return view;
}

std::string ToolsView::imageName(int position) const {
    return _isPopupView ? ColorManager::getToolPatternName(position, _tool) : ColorManager::getIconPatternName(position, _tool);
}

void ToolsView::setColor(int position, bool animated) {
    if (position == _position) return;
    _position = position;
    if (hasImage()) {
        // Kept even while no image is in: setColor(3, ...) before showImage loads nothing, and
        // showImage then puts in the image of position 3.
        _imagePosition = position;
        if (_swapper && _imageShown) _swapper->setSprite(overlay_frames::ownFrame(imageName(position)).get(), animated);
        return;
    }
    auto paint = [animated](engine::Node* part, const engine::Color3B& colour) {
        if (!part) return;
        part->stopAllActions();
        if (animated) {
            part->runAction(aaaTintTo(kTintSeconds, colour, -1));
        } else {
            part->setColor(colour);
        }
    };
    paint(_colorPart.get(), ColorManager::getColor(position));
    paint(_outlinePart.get(), ColorManager::getOutlineColor(position));
}

bool ToolsView::isTouched(const engine::Vec2& worldPoint) const {
    // Before showImage the swapper has no sprite, so an image tool cannot be touched yet.
    if (hasImage()) return _swapper && _swapper->isTouched(worldPoint);
    return _colorPart && isShownNodeBBContainPoint(_colorPart.get(), worldPoint);
}

void ToolsView::showImage() {
    if (!hasImage() || !_swapper || _imageShown) return;
    _imageShown = true;
    _swapper->setSprite(overlay_frames::ownFrame(imageName(_imagePosition)).get(), false);
}

void ToolsView::showIcon(bool animated) {
    // Ends a hideIcon under way, whose last step would hide the view again after it is shown here.
    stopAllActions();
    showImage();
    setVisible(true);
    if (animated) {
        setOpacity(0);
        // The turn is relative, so it needs a fixed start: -30 + 30 = 0. Begun from an interrupted
        // turn at 12°, it would end at 42°.
        setRotation(-kIconTurn);
        runAction(aaaSpawn({aaaFadeIn(kIconSeconds, -1), aaaRotateBy(Ease::SineOut, kIconSeconds, kIconTurn, -1)}, -1));
    } else {
        setOpacity(255);
        setRotation(0);
    }
}

void ToolsView::hideIcon(bool animated) {
    stopAllActions();
    if (animated) {
        // Turn and fade run together and the hide waits for both. The view is left turned and
        // transparent; either branch of showIcon restores its angle and opacity.
        runAction(aaaSequence({aaaSpawn({aaaRotateBy(Ease::SineOut, kIconSeconds, kIconTurn, -1), aaaFadeOut(kIconSeconds, -1)}, -1),
                               aaaHide(-1)},
                              -1));
    } else {
        setVisible(false);
    }
}

void ToolsView::selectTool(bool animated) {
    // The target scale is absolute, so stopping a deselectTool halfway, say at 0.95, still ends at
    // 1.05.
    stopAllActions();
    if (animated) {
        runAction(aaaScaleTo(Ease::BackOut, kSelectSeconds, kSelectedScale, -1));
    } else {
        setScale(kSelectedScale);
    }
}

void ToolsView::deselectTool(bool animated) {
    // Stops a running selectTool first, so that two scalings do not drive the same view at once.
    stopAllActions();
    if (animated) {
        runAction(aaaScaleTo(Ease::BackIn, kSelectSeconds, kDeselectedScale, -1));
    } else {
        setScale(kDeselectedScale);
    }
}
