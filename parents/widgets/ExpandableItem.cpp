/*
 * Creates both labels and both arrows up front, then switches between two layouts by showing,
 * hiding and moving them. collapse() and expand() each set the item's size first, because the
 * question and the arrow are placed from it.
 */
#include "parents/widgets/ExpandableItem.h"

#include <algorithm>

#include "app/sound/SoundManager.h"
#include "parents/widgets/LocalLabel.h"
#include "parents/widgets/ParentsHelper.h"

ExpandableItem* ExpandableItem::createButton(const std::string& question, const std::string& answer, float width,
                                             ChangeCallback onChange) {
    auto* item = new ExpandableItem();
    if (!item->initItem(question, answer, width, std::move(onChange))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool ExpandableItem::initItem(const std::string& question, const std::string& answer, float width,
                              ChangeCallback onChange) {
    if (!init()) return false;
    _onChange = std::move(onChange);
    const float t = ParentsHelper::getTextSize(2);

    _arrowUp = ParentsHelper::createIconImage(2);
    _arrowDown = ParentsHelper::createIconImage(1);
    if (!_arrowUp || !_arrowDown) return false;
    // The bounding box includes the icon's scale, which the content size would leave out.
    const float arrowWidth = _arrowDown->getBoundingBox().size.width;
    // A very narrow page still leaves the question a little room rather than none.
    const float questionWidth = std::max(t, width - t / 2 - arrowWidth);
    _question = ParentsHelper::createText(question, 2, ParentsHelper::kAccent, false, questionWidth);
    _answer = ParentsHelper::createText(answer, 2, ParentsHelper::kDarkText, false, width);
    if (!_question || !_answer) return false;
    _question->setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
    _answer->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    for (engine::Sprite* arrow : {_arrowUp.get(), _arrowDown.get()}) {
        arrow->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
        addChild(arrow);
    }
    addChild(_question.get());
    addChild(_answer.get());
    // Gives the item its first size and layout. It has to come last, since it uses both labels and
    // both arrows.
    collapse();
    return true;
}

void ExpandableItem::placeArrow(engine::Sprite* shown, engine::Sprite* hidden) {
    shown->setVisible(true);
    hidden->setVisible(false);
    const float questionY = _question->getPositionY();
    // The question is anchored at its top, so half its height down is its middle. The question
    // must already be in its new place.
    shown->setPosition(getContentSize().width, questionY - _question->getContentSize().height / 2);
}

void ExpandableItem::collapse() {
    const float e = 0.7f * ParentsHelper::getTextSize(2);
    _expanded = false;
    _answer->setVisible(false);
    const float questionHeight = _question->getContentSize().height;
    setSize({_answer->getContentSize().width, questionHeight + 2 * e});
    _question->setPosition(0, getContentSize().height - e);
    placeArrow(_arrowDown.get(), _arrowUp.get());
}

// With e = 14, a question 24 high and an answer 60 high, the height is 24 + 60 + 42 = 126. The
// answer spans 14 to 74 and the question 88 to 112, which leaves e above, between and below.
// Collapsed, the same question gives 52.
void ExpandableItem::expand() {
    const float e = 0.7f * ParentsHelper::getTextSize(2);
    _expanded = true;
    _answer->setVisible(true);
    const float questionHeight = _question->getContentSize().height;
    setSize({_answer->getContentSize().width, questionHeight + _answer->getContentSize().height + 3 * e});
    _question->setPosition(0, getContentSize().height - e);
    _answer->setPosition(0, e);
    placeArrow(_arrowUp.get(), _arrowDown.get());
}

void ExpandableItem::onTouchEnded() {
    BaseButton::onTouchEnded();
    SoundManager::playButtonClick();
    if (_expanded) collapse(); else expand();
    // Called after the resize, so the page stacks its items by the new height.
    if (_onChange) _onChange();
}
