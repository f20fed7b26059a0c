#pragma once
// ToogleButton: one entry of a group of which one is selected (the menu of the parents' area).
// It shows its selected look while selected or pressed and its normal look otherwise. A tap plays
// the button click unless it is selected already, selects it and reports (event name, event value)
// in either case; the group's owner deselects the others.
//
// The button's node name is `name`. Its size (points) is at least `size` and at least the larger
// width and height of the two looks; both looks are centred vertically at its left edge.
#include <string>

#include "engine/base/RefPtr.h"
#include "parents/widgets/BaseButton.h"

class ToogleButton : public BaseButton {
public:
    static ToogleButton* createButton(const std::string& name, const engine::Size& size, engine::Node* selectedLook,
                                      engine::Node* normalLook, EventCallback callback);

    void setSelected(bool selected);
    bool isSelected() const { return _selected; }

    void onTouchBegan() override;
    void onTouchEnded() override;
    void onTouchCanceled() override;

    engine::Node* getSelectedLook() const { return _selectedLook.get(); }
    engine::Node* getNormalLook() const { return _normalLook.get(); }

protected:
    ToogleButton() = default;
    bool initButton(const std::string& name, const engine::Size& size, engine::Node* selectedLook,
                    engine::Node* normalLook, EventCallback callback);

private:
    void showLook(bool selectedLook);

    bool _selected = false;
    engine::RefPtr<engine::Node> _selectedLook;
    engine::RefPtr<engine::Node> _normalLook;
    EventCallback _callback;
};
