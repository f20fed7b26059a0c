/*
 * Turns tables of screen fractions into sizes in points, and builds the labels and icons that use
 * those sizes. The plain getters pass getLayoutType() to their `For` counterparts, which look up a
 * fraction and scale it through getConstantSize. That scaling follows the screen's present
 * orientation even when the type passed in describes another layout. No result is stored here, so
 * a caller that keeps a measure must ask again after the screen changes.
 */
#include "parents/widgets/ParentsHelper.h"

#include "app/layout/ScreenMetrics.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "parents/widgets/LocalLabel.h"

using engine::Size;

namespace {

// One row of the size table: the fraction of the short side for layout types 0, 1, 2 and 4
// (type 3 never occurs and gets `other`).
struct Fractions {
    // The rows below are filled by position, so changing the order of these fields would silently
    // give layouts each other's fractions.
    float tabletLandscape, tabletPortrait, phoneLandscape, phonePortrait;
    float other = 0;
    float at(int type) const {
        switch (type) {
            case 0: return tabletLandscape;
            case 1: return tabletPortrait;
            case 2: return phoneLandscape;
            case 4: return phonePortrait;
            default: return other;
        }
    }
};

// The fifth value is `other`: an unlisted type still gets a text size above zero here, whereas the
// rows with four values fall back to 0.
constexpr Fractions kBaseText{0.046f, 0.042f, 0.062f, 0.062f, 0.035f};
// The final 0 is phone portrait, where the panel runs the full height of the screen and needs no
// vertical padding.
constexpr Fractions kVerticalPanelPadding{0.02f, 0.018f, 0.02f, 0};
constexpr Fractions kVerticalContentPadding{0.044f, 0.042f, 0.063f, 0};
constexpr Fractions kCornerRadius{0.025f, 0.025f, 0.041f, 0};
// The three inner paddings are the corner radius plus these.
constexpr Fractions kPanelInnerVertical{0.039f, 0.025f, 0.005f, 0.084f};
// In tablet landscape on a screen 800 points high the sum is 0.025 + 0.04 = 0.065, which makes a
// padding of 52 points.
constexpr Fractions kContentInnerVertical{0.04f, 0.027f, 0.038f, 0.11f};
constexpr Fractions kPanelInnerHorisontal{0.039f, 0.025f, 0.04f, 0.084f};
constexpr Fractions kHorisontalPadding{0.036f, 0.017f, 0.06f, 0};

bool knownType(int type) { return type == 0 || type == 1 || type == 2 || type == 4; }

float sized(const Fractions& row, int type) { return ParentsHelper::getConstantSize(row.at(type)); }

// Inner paddings exist only for the four real layouts; type 3 gives 0.
float radiusPlus(const Fractions& row, int type) {
    // Leaving before the sum keeps the result at 0 even if a row is later given a value for
    // `other`.
    if (!knownType(type)) return 0;
    return ParentsHelper::getConstantSize(kCornerRadius.at(type) + row.at(type));
}

// An image and the colour it is tinted with. A null `file` marks an unknown kind, which
// createIconImage turns into a blank.
struct Icon {
    const char* file;
    engine::Color3B tint;
};

// Kinds 0 and 6 share one image, as do 4 and 7, and differ in tint alone; replacing such a file
// changes both kinds.
Icon iconFor(int kind) {
    switch (kind) {
        case 0: return {"parents-page/arrow-back.png", engine::Color3B::WHITE};
        case 1: return {"parents-page/arrow-down.png", ParentsHelper::kAccent};
        case 2: return {"parents-page/arrow-up.png", ParentsHelper::kAccent};
        case 3: return {"parents-page/arrow-right.png", ParentsHelper::kAccent};
        case 4: return {"parents-page/check.png", ParentsHelper::kLightCheck};
        case 5: return {"parents-page/save.png", ParentsHelper::kAccent};
        case 6: return {"parents-page/arrow-back.png", ParentsHelper::kAccent};
        case 7: return {"parents-page/check.png", ParentsHelper::kAccent};
        default: return {nullptr, engine::Color3B::WHITE};
    }
}

}  // namespace

int ParentsHelper::getLayoutType() {
    if (isTablet()) return isLandscape() ? 0 : 1;
    return isLandscape() ? 2 : 4;
}

// Landscape scales by the height and portrait by the width, so a fraction gives the same length
// when the device is turned, provided the visible area keeps its short side.
float ParentsHelper::getConstantSize(float fraction) {
    return isLandscape() ? getScreenHeight(fraction) : getScreenWidth(fraction);
}

// On a phone in portrait, 400 points wide, the base is 0.062 × 400 = 24.8, so kinds 1 and 3 give
// 17.36 and kind 2 gives 12.4. An unknown kind gets the full base size.
float ParentsHelper::getTextSizeFor(int type, int kind) {
    const float base = sized(kBaseText, type);
    switch (kind) {
        case 1:
        case 3: return 0.7f * base;
        case 2: return 0.5f * base;
        default: return base;
    }
}

float ParentsHelper::getVerticalPanelPaddingFor(int type) { return sized(kVerticalPanelPadding, type); }
float ParentsHelper::getVerticalContentPaddingFor(int type) { return sized(kVerticalContentPadding, type); }
float ParentsHelper::getCornerRadiusFor(int type) { return sized(kCornerRadius, type); }
float ParentsHelper::getPanelInnerVerticalPaddingFor(int type) { return radiusPlus(kPanelInnerVertical, type); }
float ParentsHelper::getContentInnerVerticalPaddingFor(int type) { return radiusPlus(kContentInnerVertical, type); }
float ParentsHelper::getPanelInnerHorisontalPaddingFor(int type) { return radiusPlus(kPanelInnerHorisontal, type); }

float ParentsHelper::getHorisontalPaddingFor(int type) {
    float padding = sized(kHorisontalPadding, type);
    // On a long phone held sideways the camera notch may sit at either end.
    if (type == 2 && isDeviceProportionBiggerThan2to1()) padding += getEyebrowSize();
    return padding;
}

// Phone portrait trims the padding to 0.8 of the panel's; getContentInnerLeftPaddingFor starts
// from this value, so a change here moves both sides.
float ParentsHelper::getContentInnerRightPaddingFor(int type) {
    const float padding = getPanelInnerHorisontalPaddingFor(type);
    return type == 4 ? 0.8f * padding : padding;
}

// Outside phone portrait the left side gets one corner radius more, the same amount by which
// getContentLayerSizeFor widens the layer.
float ParentsHelper::getContentInnerLeftPaddingFor(int type) {
    const float right = getContentInnerRightPaddingFor(type);
    return type == 4 ? right : right + getCornerRadiusFor(type);
}

Size ParentsHelper::getPanelSizeFor(int type) {
    const Size screen = getScreenSize();
    const float height = screen.height - 2 * getVerticalPanelPaddingFor(type);
    switch (type) {
        case 0: return {getConstantSize(0.45f), height};
        case 1: return {getConstantSize(0.3f), height};
        // This width is a share of the screen's width, not of its short side. The eyebrow taken
        // off here equals the one getHorisontalPaddingFor adds, so panel plus one padding stays as
        // wide as it would be without a notch. On a 900 × 400 screen with an eyebrow of 30 the
        // panel is 297 − 30 = 267 and the padding 24 + 30 = 54.
        case 2: {
            float width = 0.33f * screen.width;
            if (isDeviceProportionBiggerThan2to1()) width -= getEyebrowSize();
            return {width, height};
        }
        case 4: return {getConstantSize(0.6f), screen.height};
        default: return Size::ZERO;
    }
}

Size ParentsHelper::getContentLayerSizeFor(int type) {
    const Size screen = getScreenSize();
    // In phone portrait the content covers the whole screen, so the panel's width is not
    // subtracted.
    if (type == 4) return screen;
    // What the panel and two horizontal paddings leave over, plus one corner radius. For the 900 ×
    // 400 screen described in getPanelSizeFor this is 900 − 267 − 108 + 16.4 = 541.4.
    const float width =
        screen.width - getPanelSizeFor(type).width - 2 * getHorisontalPaddingFor(type) + getCornerRadiusFor(type);
    return {width, screen.height - 2 * getVerticalContentPaddingFor(type)};
}

float ParentsHelper::getTextSize(int kind) { return getTextSizeFor(getLayoutType(), kind); }
float ParentsHelper::getVerticalPanelPadding() { return getVerticalPanelPaddingFor(getLayoutType()); }
float ParentsHelper::getVerticalContentPadding() { return getVerticalContentPaddingFor(getLayoutType()); }
float ParentsHelper::getCornerRadius() { return getCornerRadiusFor(getLayoutType()); }
float ParentsHelper::getPanelInnerVerticalPadding() { return getPanelInnerVerticalPaddingFor(getLayoutType()); }
float ParentsHelper::getContentInnerVerticalPadding() { return getContentInnerVerticalPaddingFor(getLayoutType()); }
float ParentsHelper::getPanelInnerHorisontalPadding() { return getPanelInnerHorisontalPaddingFor(getLayoutType()); }
float ParentsHelper::getHorisontalPadding() { return getHorisontalPaddingFor(getLayoutType()); }
float ParentsHelper::getContentInnerRightPadding() { return getContentInnerRightPaddingFor(getLayoutType()); }
float ParentsHelper::getContentInnerLeftPadding() { return getContentInnerLeftPaddingFor(getLayoutType()); }
Size ParentsHelper::getPanelSize() { return getPanelSizeFor(getLayoutType()); }
Size ParentsHelper::getContentLayerSize() { return getContentLayerSizeFor(getLayoutType()); }

namespace {

// What both text builders share once the label exists.
template <typename LabelType>
LabelType* styled(LabelType* label, const engine::Color3B& colour, float width) {
    // Passing null through lets both builders hand over the result of their create call unchecked.
    if (!label) return nullptr;
    // The text itself stays white so that the tint set next shows as the exact colour asked for.
    label->setTextColor(engine::Color4B::WHITE);
    label->setColor(colour);
    // The new height is derived from the label's present one, so this must run once per label: 20
    // becomes 24, and a second pass would make it 28.8. Labels without a wrap width keep the
    // font's own spacing.
    if (width > 0) label->setLineHeight(1.2f * label->getLineHeight());
    return label;
}

}  // namespace

LocalLabel* ParentsHelper::createText(const std::string& text, int kind, const engine::Color3B& colour, bool bold,
                                      float width) {
    // A negative width is turned into 0, which means no wrapping, the same as for a width of 0.
    LocalLabel* label = LocalLabel::createWithTTF(text, bold ? kBoldFont : kRegularFont, getTextSize(kind),
                                                  Size(width > 0 ? width : 0, 0), engine::TextHAlignment::LEFT,
                                                  engine::TextVAlignment::TOP);
    return styled(label, colour, width);
}

engine::Label* ParentsHelper::createLocaleText(const std::string& text, int kind, const engine::Color3B& colour,
                                               bool bold, float width) {
    engine::Label* label = engine::Label::createWithSystemFont(
        text, bold ? "Helvetica-Bold" : "Helvetica", getTextSize(kind), Size(width > 0 ? width : 0, 0),
        engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    return styled(label, colour, width);
}

engine::Sprite* ParentsHelper::createIconImage(int kind) {
    const float width = (kind == 7 ? 1.2f : 0.8f) * getTextSize(2);
    const Icon icon = iconFor(kind);
    engine::Sprite* sprite = icon.file ? engine::Sprite::create(icon.file) : nullptr;
    // A width of zero is treated like a missing image, since the scale further down divides by it.
    if (!sprite || sprite->getContentSize().width <= 0) {
        engine::logAt(engine::LogLevel::Warning, "ParentsHelper: no icon image for kind %d (%s); leaving a blank",
                      kind, icon.file ? icon.file : "unknown kind");
        sprite = engine::Sprite::create();
        if (!sprite) return nullptr;
        // The blank carries the target width as its content size at scale 1, whereas a real icon
        // keeps the image's content size and is scaled. Code that measures icons must therefore
        // multiply by the scale, as scaledWidth in StackWidgets.cpp does.
        sprite->setContentSize(Size(width, width));
        return sprite;
    }
    // One factor serves both axes, so the height follows the image's proportions: for a target
    // width of 10, an image of 50 × 40 is scaled by 0.2 to 10 × 8.
    sprite->setScale(width / sprite->getContentSize().width);
    sprite->setColor(icon.tint);
    return sprite;
}
