#pragma once
// PaletteView: the chosen colour, pattern or shine on the palette button.
//
// It takes the button's colour swatch (the button's child tagged 0, whose child tagged 0 is its
// rim) and puts a SpriteSwapper for pattern and shine images where the button's image placeholder
// (tagged 1) was. Colour tools show the swatch tinted in the palette colour with its rim in the
// outline colour; tools 5 and 6 show the image. Switching between the two cross-fades in 0.1 s;
// a new colour tints in 0.2 s (action tag 111) when animated. Cascading opacity is on.
// The image is made when a pattern or shine tool is first chosen, on a small frame of its own
// (overlay_frames::ownFrame), so the atlas it comes from need not stay.
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

class SpriteSwapper;

class PaletteView : public engine::Node {
public:
    static PaletteView* create();   // autoreleased, or null
    bool init() override;
    // Null (logged) when the button lacks its swatch or its image placeholder.
    static PaletteView* createPaletteView(engine::Node* paletteButton);

    void setColor(int position, int tool, bool animated);

    engine::Node* getColorNode() const { return _colorNode.get(); }
    engine::Node* getColorRim() const { return _colorRim.get(); }
    SpriteSwapper* getSwapper() const { return _swapper.get(); }
    engine::Node* getShown() const { return _shown.get(); }
    int getTool() const { return _tool; }
    int getPalettePosition() const { return _position; }   // the palette position shown

    static constexpr int kTintActionTag = 111;
    static constexpr float kCrossFadeSeconds = 0.1f, kTintSeconds = 0.2f;
    static constexpr int kHiddenDepth = 50, kShownDepth = 100;

protected:
    PaletteView() = default;
    ~PaletteView() override;

private:
    engine::RefPtr<engine::Node> _colorNode;
    engine::RefPtr<engine::Node> _colorRim;
    engine::RefPtr<SpriteSwapper> _swapper;
    engine::RefPtr<engine::Node> _shown;
    int _tool = 0;
    int _position = 2;   // not 0, so the first setColor(0, 0, ...) applies
};
