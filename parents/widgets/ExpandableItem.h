#pragma once
// ExpandableItem: one question of the help page. Collapsed it shows the question (accent purple)
// with an arrow pointing down at its right; a tap opens it, showing the answer under the question
// and an arrow pointing up, and the next tap closes it again. After each change the item's height
// differs, so the change callback lets the page stack its items again.
//
// With t = getTextSize(2) and e = 0.7 t (points): the question wraps at width − t/2 − the arrow's
// width, the answer at `width`. Collapsed the size is (width, question height + 2e); expanded
// (width, question height + answer height + 3e), the answer's bottom e above the item's bottom.
// A tap plays the button click.
#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "parents/widgets/BaseButton.h"

class LocalLabel;

class ExpandableItem : public BaseButton {
public:
    using ChangeCallback = std::function<void()>;

    static ExpandableItem* createButton(const std::string& question, const std::string& answer, float width,
                                        ChangeCallback onChange);

    void expand();
    void collapse();
    bool isExpanded() const { return _expanded; }

    void onTouchEnded() override;

    LocalLabel* getQuestionLabel() const { return _question.get(); }
    LocalLabel* getAnswerLabel() const { return _answer.get(); }
    engine::Sprite* getArrowUp() const { return _arrowUp.get(); }
    engine::Sprite* getArrowDown() const { return _arrowDown.get(); }

protected:
    ExpandableItem() = default;
    bool initItem(const std::string& question, const std::string& answer, float width, ChangeCallback onChange);

private:
    void placeArrow(engine::Sprite* shown, engine::Sprite* hidden);

    engine::RefPtr<LocalLabel> _question;
    engine::RefPtr<LocalLabel> _answer;
    engine::RefPtr<engine::Sprite> _arrowUp;
    engine::RefPtr<engine::Sprite> _arrowDown;
    bool _expanded = false;
    ChangeCallback _onChange;
};
