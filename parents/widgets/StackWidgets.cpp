/*
 * Creates an empty spacer and a row that lays out its nodes from left to right. Both go through
 * finish, which settles ownership after initialisation. The row measures its nodes in one pass and
 * places them in a second, because the gap and the common centre line depend on the totals.
 */
#include "parents/widgets/StackWidgets.h"

#include <algorithm>
#include <cmath>

namespace {

// Deletes a widget whose initialisation failed, otherwise gives it to the autorelease pool; the
// caller must not delete it afterwards.
template <typename T>
T* finish(T* widget, bool ok) {
    if (!ok) {
        delete widget;
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

// The absolute value keeps a mirrored node, with a negative scale, from shrinking the sum.
float scaledWidth(const engine::Node* node) { return node->getContentSize().width * std::abs(node->getScaleX()); }
float scaledHeight(const engine::Node* node) { return node->getContentSize().height * std::abs(node->getScaleY()); }

}  // namespace

VerticalIndent* VerticalIndent::create() { return create(0); }

VerticalIndent* VerticalIndent::create(float height) {
    auto* indent = new VerticalIndent();
    const bool ok = indent->init();
    if (ok) indent->setContentSize(engine::Size(0, std::max(0.0f, height)));
    return finish(indent, ok);
}

HorisontalStackView* HorisontalStackView::create(const engine::Size& size, const std::vector<engine::Node*>& nodes) {
    auto* row = new HorisontalStackView();
    return finish(row, row->initWithNodes(size, nodes));
}

bool HorisontalStackView::initWithNodes(const engine::Size& size, const std::vector<engine::Node*>& given) {
    if (!init()) return false;
    std::vector<engine::Node*> nodes;
    for (engine::Node* node : given)
        if (node) nodes.push_back(node);

    float sum = 0, tallest = 0;
    for (const engine::Node* node : nodes) {
        sum += scaledWidth(node);
        tallest = std::max(tallest, scaledHeight(node));
    }
    const engine::Size own(std::max(size.width, sum), std::max(size.height, tallest));
    setContentSize(own);
    // Three nodes of 50, 70 and 80 in a width of 300 get a gap of 50 and start at 0, 100 and 220.
    // Nulls were dropped earlier so they don't count here, and a single node avoids a division by
    // zero.
    const float gap = size.width != 0 && nodes.size() > 1 ? (size.width - sum) / static_cast<float>(nodes.size() - 1) : 0;

    float x = 0;
    for (engine::Node* node : nodes) {
        node->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        node->setIgnoreAnchorPointForPosition(false);
        node->setPosition(x, own.height / 2);
        addChild(node);
        x += scaledWidth(node) + gap;
    }
    return true;
}
