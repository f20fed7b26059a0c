#pragma once
// ActivityIndicator: a small row of three pulsing dots put on another node (typically a button)
// while that node's action is in progress. Placing it greys the host (150, 150, 150); destroy()
// removes it and gives the host its colour back. Only kind 0 (the dot row) builds anything; an
// indicator of another kind is empty but still greys and restores its host. Main thread only.
#include "engine/base/Math.h"
#include "engine/scene/Node.h"

class ActivityIndicator : public engine::Node {
public:
    struct Style {
        int kind = 0;   // 0: the row of dots
    };
    static constexpr int kDotRow = 0;
    static constexpr engine::Color3B kHostGrey{150, 150, 150};

    static ActivityIndicator* create();   // an empty indicator, autoreleased
    // Builds the indicator at the centre of `host`'s content size, adds it to `host`, starts it
    // when `animate`, and greys the host. Autoreleased (owned by the host); null for a null host.
    static ActivityIndicator* create(engine::Node* host, const Style& style, bool animate);

    void _build();           // the dots (tags 1, 2, 3) 1.5 dot widths apart
    // Each dot k in turn, k × 0.3 s apart: grows to scale 1 in 0.4 s (back out), waits 0.1 s,
    // shrinks to 0 in 0.1 s, waits 0.3 s, for ever.
    void startAnimating();
    void stopAnimating() {}  // the dots stop with destroy()
    void destroy();

    const Style& getStyle() const { return _style; }

protected:
    ActivityIndicator() = default;

private:
    Style _style;
    // The node it was placed on, compared with the parent before use: never followed once the
    // indicator has left it.
    engine::Node* _host = nullptr;
    engine::Color3B _hostColour = engine::Color3B::WHITE;
};
