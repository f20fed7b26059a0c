#pragma once
// Layout: a plain panel widget, a rectangle of its content size with an optional solid background.
//
// The background (BackGroundColorType::SOLID) fills the content rectangle behind every child, in the
// background colour at the background opacity, both multiplied by the panel's displayed colour and
// opacity (so fading the panel fades its background). With clipping on, the children are drawn only
// inside the panel's rectangle (its axis-aligned box on screen when the panel is turned), and child
// widgets take no touches outside it. Anchor (0, 0) by default; touch disabled by default.
// `create` returns an autoreleased panel.
#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { _backGroundColorType = type; requestRedraw(); }
    BackGroundColorType getBackGroundColorType() const { return _backGroundColorType; }
    void setBackGroundColor(const Color3B& color) { _backGroundColor = color; requestRedraw(); }
    const Color3B& getBackGroundColor() const { return _backGroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { _backGroundColorOpacity = opacity; requestRedraw(); }
    uint8_t getBackGroundColorOpacity() const { return _backGroundColorOpacity; }

    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; requestRedraw(); }
    bool isClippingEnabled() const override { return _clippingEnabled; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, uint32_t parentFlags) override;

protected:
    Layout();

private:
    BackGroundColorType _backGroundColorType = BackGroundColorType::NONE;
    Color3B _backGroundColor = Color3B::WHITE;
    uint8_t _backGroundColorOpacity = 255;
    bool _clippingEnabled = false;
};

}  // namespace engine::ui
