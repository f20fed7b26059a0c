#pragma once
// ButtonWithImage: a tappable row of up to two nodes (an icon and a text, a text and an arrow,
// or one image), reporting (event name, event value) on a tap, with the button click. The event is
// ("button-clicked", "") until setEventsParams changes it.
//
// The size (points) is at least `size` and at least (left's scaled width + right's scaled width) ×
// the larger scaled height. The left node sits at the left edge, the right node at the right edge,
// both centred vertically. Either node may be null.
#include "parents/widgets/BaseButton.h"

class ButtonWithImage : public BaseButton {
public:
    static ButtonWithImage* createButton(const engine::Size& size, engine::Node* left, engine::Node* right,
                                         EventCallback callback);

    void onTouchEnded() override;

protected:
    ButtonWithImage() = default;
    bool initButton(const engine::Size& size, engine::Node* left, engine::Node* right, EventCallback callback);

private:
    EventCallback _callback;
};
