/*
 * Builds a list of expandable questions from the page's entries, followed by a sentence whose link
 * reports the send-email event. The entries have to be in place before finishContainer runs,
 * because that call builds the items from them. An item that opens or closes changes the height of
 * the column, so each one is given a callback that stacks the page again.
 */
#include "parents/pages/ContainerHelpCenter.h"

#include "parents/pages/ParentsEvents.h"
#include "parents/pages/ParentsTexts.h"
#include "parents/widgets/ButtonWithImage.h"
#include "parents/widgets/ExpandableItem.h"
#include "parents/widgets/LocalLabel.h"
#include "parents/widgets/ParentsHelper.h"

namespace {
constexpr engine::Color3B kAccent = ParentsHelper::kAccent;
constexpr engine::Color3B kDarkText = ParentsHelper::kDarkText;
}  // namespace

ContainerHelpCenter::Entries ContainerHelpCenter::defaultEntries() {
    Entries entries;
    for (const auto& faq : ParentsTexts::kFaq) entries.emplace_back(std::string(faq.question), std::string(faq.answer));
    return entries;
}

ContainerHelpCenter* ContainerHelpCenter::createContainer(EventCallback callback) {
    // Goes through the other overload, so the default questions and a caller's own are built the
    // same way.
    return createContainer(defaultEntries(), std::move(callback));
}

ContainerHelpCenter* ContainerHelpCenter::createContainer(Entries entries, EventCallback callback) {
    auto* page = new ContainerHelpCenter();
    // Must come before finishContainer, which calls initContainer; set later, the entries would
    // never become items.
    page->_entries = std::move(entries);
    return finishContainer(page, std::move(callback));
}

bool ContainerHelpCenter::initContainer() {
    if (!BaseContainer::initContainer()) return false;
    setName(ParentsEvents::kHelpCenter);

    addTopSpace();
    addItem(ParentsHelper::createText("FAQ", 0, kDarkText, true, 0));
    addBigIndend();
    bool first = true;
    for (const auto& [question, answer] : _entries) {
        // Lines go between the items, and the one after the loop closes the list, so three entries
        // get three lines. With no entries just the closing line is drawn.
        if (!first) addLine();
        first = false;
        // The item outlives no page: it is the page's child, so the page is there when it calls.
        addItem(ExpandableItem::createButton(question, answer, getPageWidth(), [this] { rearrange(); }));
    }
    addLine();
    addSmallIndent();

    LocalLabel* link = ParentsHelper::createText("contact us", 2, kAccent, false, 0);
    if (link) link->enableUnderline();
    auto* contact = ButtonWithImage::createButton(engine::Size::ZERO, link, nullptr, _callback);
    if (contact) contact->setEventsParams(ParentsEvents::kSendEmail, "");
    LocalLabel* spacer = ParentsHelper::createText("a", 2, kDarkText, false, 0);
    // Invisible but still measured, it sets the gap before the link, and addSentence leaves it out
    // if it would start a new row.
    if (spacer) spacer->setVisible(false);
    addSentence({ParentsHelper::createText("If you have any questions, please ", 2, kDarkText, false, 0), spacer,
                 contact});
    addBottomSpace();
    return true;
}
