#pragma once
// LocalLabel: a TTF label of the parents' area whose opacity cascades to its children, so a
// button that fades fades whatever is attached to its texts too. Sizes in points.
#include <string>

#include "engine/text/Label.h"

class LocalLabel : public engine::Label {
public:
    // Autoreleased; null only when the node cannot be made (a missing font file falls back to a
    // system family, see engine::Label).
    static LocalLabel* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                     const engine::Size& dimensions = engine::Size::ZERO,
                                     engine::TextHAlignment hAlign = engine::TextHAlignment::LEFT,
                                     engine::TextVAlignment vAlign = engine::TextVAlignment::TOP);

protected:
    LocalLabel();
    ~LocalLabel() override;
};
