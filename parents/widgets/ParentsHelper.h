#pragma once
// ParentsHelper: the measures and the standard texts and icons of the parents' area, which is
// drawn in a flat, form-like style of its own at content scale factor 1.0.
//
// Every measure is a "constant size": a fraction of the screen's short side (the visible height in
// landscape, the visible width in portrait), in points, chosen per layout type:
//   0 tablet landscape, 1 tablet portrait, 2 phone landscape, 4 phone portrait
// (isTablet / isLandscape of app/layout/ScreenMetrics.h). Type 3 never occurs; the tables give 0
// for it (0.035 for the base text size). The `...For(type)` forms answer for a given type on the
// current screen, so the table can be read for every type; the plain forms use getLayoutType().
//
// The texts of the area are English as written; they do not pass through localisation. Main
// thread only; the created nodes are autoreleased.
#include <string>

#include "engine/base/Math.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class LocalLabel;

class ParentsHelper {
public:
    // Colours of the area (RGB).
    static constexpr engine::Color3B kAccent{124, 115, 163};        // links, controls that are on
    static constexpr engine::Color3B kDarkText{60, 56, 81};
    static constexpr engine::Color3B kSwitchOff{210, 210, 210};
    static constexpr engine::Color3B kSelectionFill{241, 241, 245};
    static constexpr engine::Color3B kLightCheck{135, 235, 215};
    static constexpr const char* kBoldFont = "fonts/Inter-Bold.ttf";
    static constexpr const char* kRegularFont = "fonts/Inter-Regular.ttf";

    // Text kinds of getTextSize: 0 page titles, 1 row labels, 2 body text and small links
    // (3 is sized like 1).
    static int getLayoutType();
    static float getConstantSize(float fraction);   // fraction × the short side, points

    static float getTextSize(int kind);
    static float getVerticalPanelPadding();
    static float getVerticalContentPadding();
    static float getCornerRadius();
    static float getPanelInnerVerticalPadding();
    static float getContentInnerVerticalPadding();
    static float getPanelInnerHorisontalPadding();
    static float getHorisontalPadding();       // phone landscape over 2:1 adds the eyebrow size
    static float getContentInnerRightPadding();
    static float getContentInnerLeftPadding();
    static engine::Size getPanelSize();        // the menu panel
    static engine::Size getContentLayerSize(); // the white content area

    static float getTextSizeFor(int layoutType, int kind);
    static float getVerticalPanelPaddingFor(int layoutType);
    static float getVerticalContentPaddingFor(int layoutType);
    static float getCornerRadiusFor(int layoutType);
    static float getPanelInnerVerticalPaddingFor(int layoutType);
    static float getContentInnerVerticalPaddingFor(int layoutType);
    static float getPanelInnerHorisontalPaddingFor(int layoutType);
    static float getHorisontalPaddingFor(int layoutType);
    static float getContentInnerRightPaddingFor(int layoutType);
    static float getContentInnerLeftPaddingFor(int layoutType);
    static engine::Size getPanelSizeFor(int layoutType);
    static engine::Size getContentLayerSizeFor(int layoutType);

    // A label in Inter (bold or regular) of getTextSize(kind), left and top aligned, white text
    // tinted by `colour`. A `width` above 0 wraps the text at that width (points) with lines 1.2 ×
    // the font's line height apart.
    static LocalLabel* createText(const std::string& text, int kind, const engine::Color3B& colour, bool bold,
                                  float width);
    // The same in the system fonts "Helvetica-Bold" / "Helvetica" (language names in their own
    // scripts need the system's fallback fonts): a plain system-font label.
    static engine::Label* createLocaleText(const std::string& text, int kind, const engine::Color3B& colour,
                                           bool bold, float width);
    // The icon of `kind` (0 white back arrow, 1 arrow down, 2 arrow up, 3 arrow right, 4 light
    // check, 5 save, 6 back arrow, 7 check; 1-3 and 5-7 accent purple), scaled to a width of
    // 0.8 × getTextSize(2) (kind 7: 1.2 ×). A missing image or an unknown kind is logged and gives an
    // empty sprite of the icon's size, so rows keep their layout.
    static engine::Sprite* createIconImage(int kind);

    ParentsHelper() = delete;
};
