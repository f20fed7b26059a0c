/*
 * Lays out one row for each setting and reports what the user does through the page's callback; no
 * setting is changed here. The music switch sends an event of its own, while the two arrow links
 * share the button-clicked event and differ in its value. The voice-over row exists only when
 * Locale offers languages, and its text is filled in by updateContent, so that has to run before
 * the page shows the right language and again after a change.
 */
#include "parents/pages/ContainerSettings.h"

#include "app/locale/Locale.h"
#include "parents/pages/ParentsEvents.h"
#include "parents/widgets/ButtonWithImage.h"
#include "parents/widgets/LocalLabel.h"
#include "parents/widgets/ParentsHelper.h"
#include "parents/widgets/StackWidgets.h"
#include "parents/widgets/Switcher.h"

namespace {
constexpr engine::Color3B kAccent = ParentsHelper::kAccent;
constexpr engine::Color3B kDarkText = ParentsHelper::kDarkText;
constexpr engine::Color3B kCurrentLanguage{146, 142, 164};

// "Manage >" and "Change >": an accent text with the accent arrow after it.
ButtonWithImage* textWithArrow(const std::string& text, const std::string& value,
                               const BaseContainer::EventCallback& callback) {
    // The arrow is the button's second part, so text and arrow form one tappable control.
    auto* button = ButtonWithImage::createButton(engine::Size::ZERO, ParentsHelper::createText(text, 1, kAccent, false, 0),
                                                 ParentsHelper::createIconImage(3), callback);
    if (button) button->setEventsParams(ParentsEvents::kButtonClicked, value);
    return button;
}
}  // namespace

ContainerSettings* ContainerSettings::createContainer(bool musicOn, EventCallback callback) {
    auto* page = new ContainerSettings();
    // Set before finishContainer, because initContainer passes it to the switch as its first
    // state.
    page->_musicOn = musicOn;
    return finishContainer(page, std::move(callback));
}

bool ContainerSettings::initContainer() {
    if (!BaseContainer::initContainer()) return false;
    setName(ParentsEvents::kSettings);
    const float t0 = ParentsHelper::getTextSize(0);
    // One size for all the setting rows: the full page width, and 1.6 title text sizes high, so 32
    // for a t0 of 20.
    const engine::Size rowSize(getPageWidth(), 1.6f * t0);

    addTopSpace();
    addItem(ParentsHelper::createText("Settings", 0, kDarkText, true, 0));
    addSmallIndent();
    addSmallIndent();

    _musicSwitch = Switcher::createButton(engine::Size::ZERO, engine::Size::ZERO, _musicOn, _callback);
    if (_musicSwitch) _musicSwitch->setEventsParams(ParentsEvents::kSwitchBackgroundMusic, "");
    addItem(HorisontalStackView::create(
        rowSize, {ParentsHelper::createText("Background music", 1, kDarkText, false, 0), _musicSwitch.get()}));
    addSmallIndent();

    addItem(HorisontalStackView::create(
        rowSize, {ParentsHelper::createText("Notifications", 1, kDarkText, false, 0),
                  textWithArrow("Manage ", ParentsEvents::kManageNotification, _callback)}));
    addSmallIndent();

    // When the list is empty, _voiceOverLabel stays null, which updateContent checks for.
    if (!Locale::voiceOverLocaleList().empty()) {
        // The text is a placeholder until updateContent puts in the current language.
        _voiceOverLabel = ParentsHelper::createLocaleText("English", 1, kCurrentLanguage, false, 0);
        // Caption and language name are stacked together first, so the outer row has two children,
        // like the rows above: this pair and the link.
        auto* voiceOver = HorisontalStackView::create(
            {0, 1.6f * t0}, {ParentsHelper::createText("Voice over: ", 1, kDarkText, false, 0), _voiceOverLabel.get()});
        addItem(HorisontalStackView::create(
            rowSize, {voiceOver, textWithArrow("Change ", ParentsEvents::kChangeLocaleButton, _callback)}));
        addSmallIndent();
    }

    addLine();
    addBigIndend();
    addBottomSpace();
    return true;
}

void ContainerSettings::updateContent() {
    // The leading space separates the name from the caption before it.
    if (_voiceOverLabel) _voiceOverLabel->setString(" " + Locale::longCode(Locale::voiceOverShortCode(), true));
}
