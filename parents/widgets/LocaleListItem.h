#pragma once
// LocaleListItem: one row of the language list: the language's name (in its own script, system
// fonts) on the left and, when selected, a soft rounded fill behind the row and a check mark on the
// right. A tap plays the button click unless the row is already selected, and reports the row's
// code to the locale callback in either case.
//
// With h the height of a Latin name of that size (points; at least half the name's own height) the
// row is (width, 2h), the same for every script; the fill has corner radius h.
#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "parents/widgets/BaseButton.h"

class LocaleListItem : public BaseButton {
public:
    using LocaleCallback = std::function<void(const std::string& code)>;

    static LocaleListItem* createButton(const std::string& code, const std::string& name, float width,
                                        LocaleCallback callback);

    virtual std::string getCode() const { return _code; }
    virtual void setCode(const std::string& code) { _code = code; }
    void setSelected(bool selected);   // shows or hides the fill and the check together
    bool isSelected() const { return _selected; }

    void onTouchEnded() override;

    engine::Label* getNameLabel() const { return _name.get(); }
    engine::Sprite* getSelectionFill() const { return _fill.get(); }
    engine::Sprite* getCheck() const { return _check.get(); }

protected:
    LocaleListItem() = default;
    bool initItem(const std::string& code, const std::string& name, float width, LocaleCallback callback);

private:
    std::string _code;
    bool _selected = false;
    LocaleCallback _callback;
    engine::RefPtr<engine::Label> _name;
    engine::RefPtr<engine::Sprite> _fill;
    engine::RefPtr<engine::Sprite> _check;
};
