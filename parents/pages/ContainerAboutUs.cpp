/*
 * Fills the page from top to bottom with fixed texts, a tappable preview picture, feature rows and
 * a closing sentence with a link. The picture and the link are buttons that report the same
 * open-URL event to the page's callback, each with its own address as the value; no address is
 * opened here.
 */
#include "parents/pages/ContainerAboutUs.h"

#include "app/BuildSettings.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "parents/pages/ParentsEvents.h"
#include "parents/pages/ParentsTexts.h"
#include "parents/widgets/ButtonWithImage.h"
#include "parents/widgets/LocalLabel.h"
#include "parents/widgets/ParentsHelper.h"

namespace {
constexpr engine::Color3B kAccent = ParentsHelper::kAccent;
constexpr engine::Color3B kDarkText = ParentsHelper::kDarkText;
constexpr const char* kVideoPreview = "parents-page/video-preview-1.png";

// Hands the label back, null included, so that it can wrap a createText call inside an argument
// list.
LocalLabel* underlined(LocalLabel* label) {
    if (label) label->enableUnderline();
    return label;
}

// A hidden label still has its width, which makes it a spacer in addSentence.
LocalLabel* hidden(LocalLabel* label) {
    if (label) label->setVisible(false);
    return label;
}
}  // namespace

ContainerAboutUs* ContainerAboutUs::createContainer(EventCallback callback) {
    return finishContainer(new ContainerAboutUs(), std::move(callback));
}

engine::Node* ContainerAboutUs::createListItem(const std::string& text) {
    const float width = getPageWidth();
    const float t2 = ParentsHelper::getTextSize(2);
    engine::Sprite* icon = ParentsHelper::createIconImage(4);
    const float iconWidth = icon ? icon->getBoundingBox().size.width : 0;
    // Half a text size separates icon and text: with a width of 300, an icon of 20 and t2 of 16,
    // the text wraps at 272. The lower bound keeps the wrap width positive on a very narrow page.
    LocalLabel* label = ParentsHelper::createText(text, 2, kDarkText, false, std::max(t2, width - iconWidth - t2 / 2));
    auto* row = engine::ui::Layout::create();
    if (!row || !label) return nullptr;
    const float height = label->getContentSize().height;
    row->setContentSize({width, height});
    label->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_RIGHT);
    label->setPosition(width, 0);
    row->addChild(label);
    if (icon) {
        icon->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
        // Measured down from the top of the row, so the icon stays beside the first line however
        // many lines the text wraps to.
        icon->setPosition(0, height - 0.6f * t2);
        row->addChild(icon);
    }
    return row;
}

bool ContainerAboutUs::initContainer() {
    if (!BaseContainer::initContainer()) return false;
    setName(ParentsEvents::kAboutUs);
    const float width = getPageWidth();
    const float t0 = ParentsHelper::getTextSize(0);

    addTopSpace();
    addItem(ParentsHelper::createText("About Us", 0, kDarkText, true, 0));
    addBigIndend();
    addItem(ParentsHelper::createText(std::string(ParentsTexts::kAboutUs), 2, kDarkText, false, width));
    addBigIndend();

    if (engine::Sprite* preview = engine::Sprite::create(kVideoPreview)) {
        // The target height is six title text sizes. With t0 of 20, a 320 by 180 picture is scaled
        // by 0.667 to about 213 by 120; on a page 200 wide the next step replaces that scale with
        // 200 / 320 = 0.625. Both scales come from the unscaled size, so they don't multiply.
        if (preview->getContentSize().height > 0) preview->setScale(6 * t0 / preview->getContentSize().height);
        // A preview wider than a narrow page is made to fit its width instead.
        if (preview->getBoundingBox().size.width > width && preview->getContentSize().width > 0)
            preview->setScale(width / preview->getContentSize().width);
        auto* video = ButtonWithImage::createButton(engine::Size::ZERO, preview, nullptr, _callback);
        if (video) video->setEventsParams(ParentsEvents::kOpenUrl, BuildSettings::kAboutUsVideoUrl);
        addItem(video);
        addBigIndend();
    }

    addItem(ParentsHelper::createText("Features of our apps", 1, kDarkText, true, 0));
    addBigIndend();
    for (size_t i = 0; i < ParentsTexts::kFeatures.size(); ++i) {
        // Puts the gap between rows only, not before the first.
        if (i > 0) addSmallIndent();
        addItem(createListItem(std::string(ParentsTexts::kFeatures[i])));
    }
    addBigIndend();
    addLine();
    addBigIndend();

    auto* website = ButtonWithImage::createButton(
        engine::Size::ZERO, underlined(ParentsHelper::createText(BuildSettings::kWebsiteName, 2, kAccent, false, 0)),
        nullptr, _callback);
    if (website) website->setEventsParams(ParentsEvents::kOpenUrl, BuildSettings::kWebsiteUrl);
    // The hidden letter stands for the space before the link. If the row breaks there, addSentence
    // drops it, and it likewise trims the leading space of the last text when that starts a row.
    addSentence({ParentsHelper::createText("Visit our website", 2, kDarkText, false, 0),
                 hidden(ParentsHelper::createText("i", 2, kDarkText, false, 0)), website,
                 ParentsHelper::createText(" for more information.", 2, kDarkText, false, 0)});
    addBottomSpace();
    return true;
}
