/*
 * Lists the voice-over languages as rows under a back link and keeps one row marked. A tap on a
 * row stores its code through Locale and then calls updateContent, which reads the current code
 * back and sets the mark on every row. Building the page sets no mark itself; that is left to
 * updateContent.
 */
#include "parents/pages/ChangeLocale.h"

#include <algorithm>

#include "app/locale/Locale.h"
#include "parents/pages/ParentsEvents.h"
#include "parents/widgets/ButtonWithImage.h"
#include "parents/widgets/LocalLabel.h"
#include "parents/widgets/LocaleListItem.h"
#include "parents/widgets/ParentsHelper.h"

ChangeLocale* ChangeLocale::createContainer(EventCallback callback) {
    return finishContainer(new ChangeLocale(), std::move(callback));
}

bool ChangeLocale::initContainer() {
    if (!BaseContainer::initContainer()) return false;
    setName(ParentsEvents::kChangeLocale);
    const float t0 = ParentsHelper::getTextSize(0);

    addTopSpace();
    auto* back = ButtonWithImage::createButton(
        {0, t0}, ParentsHelper::createIconImage(6),
        ParentsHelper::createText(" Back", 2, ParentsHelper::kAccent, false, 0), _callback);
    if (back) back->setEventsParams(ParentsEvents::kButtonClicked, ParentsEvents::kBackToSettings);
    addItem(back);
    addBigIndend();
    addLine();
    addSmallIndent();

    std::vector<std::string> codes = Locale::voiceOverLocaleList();
    // Without languages the page is still valid: it ends after the back link and the line, and
    // updateContent has no rows to go through.
    if (codes.empty()) return true;
    const std::string current = Locale::voiceOverShortCode();
    const auto found = std::find(codes.begin(), codes.end(), current);
    // Moves the current code to the front and keeps the order of the others: en, de, fr, es with
    // fr current becomes fr, en, de, es. A current code that is not in the list leaves the order
    // alone.
    if (found != codes.end() && found != codes.begin()) std::rotate(codes.begin(), found, found + 1);
    for (const std::string& code : codes) {
        LocaleListItem* row = LocaleListItem::createButton(code, Locale::longCode(code, true), getPageWidth(),
                                                           [this](const std::string& chosen) {
                                                               Locale::setVoiceOverCode(chosen, true);
                                                               updateContent();
                                                           });
        if (!row) continue;
        _rows.emplace_back(row);
        addItem(row);
    }
    addBigIndend();
    return true;
}

void ChangeLocale::updateContent() {
    const std::string current = Locale::voiceOverShortCode();
    // Rows that don't match are set to false as well, which clears the previous mark.
    for (const auto& row : _rows) row->setSelected(row->getCode() == current);
}
