/*
 * Builds a page as a vertical stack in a scroll view. Subclasses run initContainer first and then
 * feed nodes through addItem, directly or by way of the spacing, line and sentence helpers. Each
 * node added is kept in _items and triggers rearrange, which works out the positions of the whole
 * column again from the items' current sizes. Code that changes an item's height later must
 * therefore call rearrange itself.
 */
#include "parents/pages/BaseContainer.h"

#include <cmath>

#include "app/layout/ScreenMetrics.h"
#include "app/text/TextUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "parents/widgets/ParentsHelper.h"
#include "parents/widgets/StackWidgets.h"

namespace {
constexpr engine::Color3B kLineColour{146, 142, 164};
constexpr uint8_t kLineOpacity = 100;

// Content size ignores scale, so it is multiplied in here; the absolute value lets a mirrored node
// still take up positive space.
float scaledWidth(const engine::Node* node) { return node->getContentSize().width * std::abs(node->getScaleX()); }
float scaledHeight(const engine::Node* node) { return node->getContentSize().height * std::abs(node->getScaleY()); }
}  // namespace

BaseContainer* BaseContainer::createContainer(EventCallback callback) {
    return finishContainer(new BaseContainer(), std::move(callback));
}

bool BaseContainer::initContainer() {
    if (!Layer::init()) return false;
    const engine::Size content = ParentsHelper::getContentLayerSize();
    const float left = ParentsHelper::getContentInnerLeftPadding();
    const float right = ParentsHelper::getContentInnerRightPadding();
    // Clamped so that paddings wider than the content area give a page of width 0, not a negative
    // one.
    const engine::Size size(std::max(0.0f, content.width - left - right), content.height);
    setContentSize(size);
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    setPosition(left, 0);

    _scrollView = engine::ui::ScrollView::create();
    if (!_scrollView) return false;
    _scrollView->setContentSize(size);
    _scrollView->setPosition(engine::Vec2::ZERO);
    _scrollView->setBounceEnabled(false);
    _scrollView->setScrollBarEnabled(false);
    _scrollView->setSwallowTouches(false);
    addChild(_scrollView.get());
    // With no items yet, this gives the inner container the size of the view.
    rearrange();
    return true;
}

void BaseContainer::sendEvent(const std::string& name, const std::string& value) const {
    if (_callback) _callback(name, value);
}

// A factory's result can be passed straight in: when it is null, the page just goes without that
// item.
void BaseContainer::addItem(engine::Node* node) {
    if (!node || !_scrollView) return;
    _scrollView->addChild(node);
    _items.emplace_back(node);
    rearrange();
}

// Scroll coordinates grow upwards, so stacking starts at the inner height and goes down. In a view
// 500 high, items of 100 and 50 get their tops at 500 and 400; items of 400 and 300 make the inner
// height 700, with tops at 700 and 300.
void BaseContainer::rearrange() {
    if (!_scrollView) return;
    float total = 0;
    for (const auto& item : _items) total += scaledHeight(item.get());
    const engine::Size view = _scrollView->getContentSize();
    const float innerHeight = std::max(total, view.height);
    _scrollView->setInnerContainerSize({view.width, innerHeight});
    float y = innerHeight;
    for (const auto& item : _items) {
        item->setIgnoreAnchorPointForPosition(false);
        item->setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
        item->setPosition(0, y);
        y -= scaledHeight(item.get());
    }
}

void BaseContainer::addTopSpace() {
    if (ParentsHelper::getLayoutType() == 4) {
        addItem(VerticalIndent::create(getEyebrowSize() + 1.8f * ParentsHelper::getTextSize(0)));
    } else {
        addItem(VerticalIndent::create(ParentsHelper::getContentInnerVerticalPadding()));
    }
}

void BaseContainer::addBottomSpace() { addItem(VerticalIndent::create(ParentsHelper::getContentInnerVerticalPadding())); }
void BaseContainer::addBigIndend() { addItem(VerticalIndent::create(ParentsHelper::getTextSize(0))); }
void BaseContainer::addSmallIndent() { addItem(VerticalIndent::create(ParentsHelper::getTextSize(2))); }

void BaseContainer::addLine() {
    auto* line = engine::ui::Layout::create();
    if (!line) return;
    // Rounding up keeps the rule at least one point thick: a text size of 20 gives 1.25, hence 2.
    line->setContentSize({getPageWidth(), std::ceil(ParentsHelper::getTextSize(2) / 16)});
    line->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
    line->setBackGroundColor(kLineColour);
    line->setBackGroundColorOpacity(kLineOpacity);
    addItem(line);
}

void BaseContainer::addSentence(const std::vector<engine::Node*>& pieces) {
    const float width = getPageWidth();
    std::vector<engine::Node*> row;
    std::vector<engine::Node*> rows;
    float rowWidth = 0;
    const auto flush = [&] {
        if (row.empty()) return;
        engine::Node* line = HorisontalStackView::create(engine::Size::ZERO, row);
        rows.push_back(line);
        addItem(line);
        row.clear();
        rowWidth = 0;
    };
    for (engine::Node* piece : pieces) {
        if (!piece) continue;
        // The check for an empty row lets a piece wider than the page have a row of its own. On a
        // page 300 wide, pieces of 120, 10 and 100 fill 230; a next one of 90 would make 320, so
        // it opens a new row.
        if (!row.empty() && rowWidth + scaledWidth(piece) > width) flush();
        if (row.empty() && !rows.empty()) {
            if (!piece->isVisible()) continue;   // a spacer has no use at the start of a line
            // Nor has the space that began a piece in the middle of the sentence.
            if (auto* text = dynamic_cast<engine::Label*>(piece); text && !text->getString().empty() &&
                                                                  text->getString().front() == ' ')
                text->setString(ltrim(text->getString()));
        }
        row.push_back(piece);
        // Measured after the trimming above, so a removed space takes no width.
        rowWidth += scaledWidth(piece);
    }
    flush();
}
