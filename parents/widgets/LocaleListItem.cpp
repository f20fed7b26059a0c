/*
 * Builds one row of a language list and handles its taps. The name label is made first, since the
 * row's height, the fill and the position of the check mark follow from its measured height. A tap
 * reports the code but leaves the selection as it was, so the receiver of the callback has to move
 * it with setSelected.
 */
#include "parents/widgets/LocaleListItem.h"

#include <algorithm>

#include "app/layout/RuntimeShapes.h"
#include "app/sound/SoundManager.h"
#include "parents/widgets/ParentsHelper.h"

LocaleListItem* LocaleListItem::createButton(const std::string& code, const std::string& name, float width,
                                             LocaleCallback callback) {
    auto* item = new LocaleListItem();
    if (!item->initItem(code, name, width, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool LocaleListItem::initItem(const std::string& code, const std::string& name, float width,
                              LocaleCallback callback) {
    if (!init()) return false;
    setCode(code);
    _callback = std::move(callback);
    _name = ParentsHelper::createLocaleText(name, 1, ParentsHelper::kDarkText, false, 0);
    if (!_name) return false;
    // Rows keep one height whatever the script: names in scripts with taller lines (Arabic, Thai,
    // Hindi) would otherwise make the list uneven. A Latin name of the same size sets it.
    float h = _name->getContentSize().height;
    // The half-height floor keeps a very tall script inside the row. With a Latin height of 30, a
    // name 50 high gives h = 30 and a row of 60, while a name 80 high gives h = 40 and a row of
    // 80.
    if (engine::Label* latin = ParentsHelper::createLocaleText("English", 1, ParentsHelper::kDarkText, false, 0))
        h = std::max(latin->getContentSize().height, h / 2);
    setSize({width, 2 * h});

    _fill = createRoundedRectSprite(ParentsHelper::kSelectionFill, width, 2 * h, h);
    if (!_fill) _fill = engine::Sprite::create();   // a row too small to draw a fill for
    _fill->setPosition(width / 2, h);
    addChild(_fill.get(), -1);

    _name->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    _name->setPosition(h, h);
    addChild(_name.get());

    _check = ParentsHelper::createIconImage(7);
    if (!_check) return false;
    _check->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_RIGHT);
    _check->setPosition(width - h, h);
    addChild(_check.get());

    // Has to come after the fill and the check exist, because setSelected uses both pointers
    // unchecked.
    setSelected(false);
    return true;
}

void LocaleListItem::setSelected(bool selected) {
    _selected = selected;
    _fill->setVisible(selected);
    _check->setVisible(selected);
}

void LocaleListItem::onTouchEnded() {
    BaseButton::onTouchEnded();
    // Tested before the callback, which may select this very row and would then silence the click.
    if (!_selected) SoundManager::playButtonClick();
    if (_callback) _callback(getCode());
}
