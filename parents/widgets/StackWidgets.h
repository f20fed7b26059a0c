#pragma once
// The layout widgets of the parents' pages: vertical space between the items of a page, and a
// row of nodes. Sizes in points; `create` returns an autoreleased widget (null when it cannot be
// made).
#include <vector>

#include "engine/ui/Widget.h"

// An empty widget of size (0, height): vertical space in a page's list.
class VerticalIndent : public engine::ui::Widget {
public:
    static VerticalIndent* create();               // size (0, 0)
    static VerticalIndent* create(float height);

protected:
    VerticalIndent() = default;
};

// A row of nodes, each a child anchored at its middle-left, from x = 0 at half the row's height.
// With S the sum of the nodes' scaled widths and M the largest scaled height, the row is
// (max(size.width, S), max(size.height, M)). A size.width above 0 spreads the nodes so that the
// first touches the left edge and the last the right edge (gap (size.width − S) / (n − 1), negative
// when they do not fit, so they overlap); otherwise they follow each other without a gap. Null
// nodes are skipped.
class HorisontalStackView : public engine::ui::Widget {
public:
    static HorisontalStackView* create(const engine::Size& size, const std::vector<engine::Node*>& nodes);

protected:
    HorisontalStackView() = default;
    bool initWithNodes(const engine::Size& size, const std::vector<engine::Node*>& nodes);
};
