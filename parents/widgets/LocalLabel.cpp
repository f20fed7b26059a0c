/*
 * Creates a label ready for use, or returns null when initWithTTF fails; callers must check for
 * that.
 */
#include "parents/widgets/LocalLabel.h"

#include "engine/render/Texture2D.h"

LocalLabel::LocalLabel() = default;
LocalLabel::~LocalLabel() = default;

LocalLabel* LocalLabel::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                      const engine::Size& dimensions, engine::TextHAlignment hAlign,
                                      engine::TextVAlignment vAlign) {
    auto* label = new LocalLabel();
    if (!label->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign)) {
        delete label;
        return nullptr;
    }
    // Lets a fade on the label, or one cascading down from its button, carry on to the label's own
    // children.
    label->setCascadeOpacityEnabled(true);
    label->autorelease();
    return label;
}
