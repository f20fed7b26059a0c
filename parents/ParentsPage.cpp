/*
 * Builds the parents' area when its layer enters the stage and carries out the events its widgets
 * raise. onEnter fixes the content scale factor, then build makes the panel, the content area and
 * the pages, handing them one callback that leads to processEvent. The pages exist side by side
 * under the content node, and a change of page only moves the visibility from one to another.
 */
#include "parents/ParentsPage.h"

#include "app/BuildSettings.h"
#include "app/host/HostCalls.h"
#include "app/layout/NodeBuilders.h"
#include "app/layout/ScreenMetrics.h"
#include "app/sound/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "parents/pages/ChangeLocale.h"
#include "parents/pages/ContainerAboutUs.h"
#include "parents/pages/ContainerHelpCenter.h"
#include "parents/pages/ContainerSettings.h"
#include "parents/pages/ContentLayer.h"
#include "parents/pages/ForParentsPanel.h"
#include "parents/pages/ParentsEvents.h"
#include "parents/pages/ParentsLinks.h"
#include "parents/widgets/ParentsHelper.h"

namespace {
// The application's title as the feedback e-mail's subject names it.
constexpr const char* kApplicationTitle = "Zanzo Drawing";
}  // namespace

engine::Scene* ParentsPage::createScene() {
    engine::Scene* scene = engine::Scene::create();
    ParentsPage* page = create();
    if (!scene || !page) return nullptr;
    scene->addChild(page);
    return scene;
}

// An object whose init fails is deleted here because the autorelease pool does not own it yet.
// After autorelease the caller must not delete it, and has to add it to a parent or retain it to
// keep it.
ParentsPage* ParentsPage::create() {
    auto* page = new ParentsPage();
    if (!page->init()) {
        delete page;
        return nullptr;
    }
    page->autorelease();
    return page;
}

void ParentsPage::onEnter() {
    auto* director = engine::Director::getInstance();
    // Saved once: were the area to enter the stage again, the factor then in force would be its
    // own 1.0, and "back" would leave the menus at the wrong scale.
    if (!_scaleSaved) {
        _savedContentScaleFactor = director->getContentScaleFactor();
        _scaleSaved = true;
    }
    // The factor is set before build measures the screen, and build runs before GameLayer::onEnter
    // so that the base class finds the new children in place.
    director->setContentScaleFactor(1.0f);
    build();
    GameLayer::onEnter();
}

void ParentsPage::build() {
    // On a second entry the old nodes must go first, or a new set would be stacked over them.
    removeAllChildren();
    _pages.clear();
    _panel = nullptr;
    _content = nullptr;

    const engine::Size screen = getScreenSize();
    createLayerColor(engine::Color4B(kBackground, 255), screen.width, screen.height, this, kBackgroundZ,
                     engine::Vec2::ZERO, engine::Vec2::ANCHOR_BOTTOM_LEFT, -1, "background");

    // The callback holds a bare pointer to this page, so the panel and the containers must not
    // raise events after it is destroyed.
    const auto dispatch = [this](const std::string& name, const std::string& value) { processEvent(name, value); };
    _panel = ForParentsPanel::createPanel(dispatch);
    // The area can run without its panel, which is why later uses test the pointer; without a
    // content area the build stops and _pages stays empty.
    if (_panel) addChild(_panel.get(), kPanelZ);
    _content = ContentLayer::createContentLayer();
    if (!_content) {
        engine::logAt(engine::LogLevel::Error, "ParentsPage: the content area could not be made");
        return;
    }
    addChild(_content.get(), kContentZ);

    const BaseContainer::EventCallback callback = dispatch;
    const std::vector<BaseContainer*> pages = {
        ContainerAboutUs::createContainer(callback),
        ContainerHelpCenter::createContainer(callback),
        ContainerSettings::createContainer(!SoundManager::isMuted(), callback),
        ChangeLocale::createContainer(callback),
    };
    for (BaseContainer* page : pages) {
        if (!page) {
            engine::logAt(engine::LogLevel::Error, "ParentsPage: a page could not be made");
            continue;
        }
        _content->getContentNode()->addChild(page);
        _pages.emplace_back(page);
    }
    // A first page that is unknown, or that could not be made, falls back to About Us.
    const std::string first = !_firstPage.empty() && getPage(_firstPage) ? _firstPage : ParentsEvents::kAboutUs;
    changePage(first);
    // The language list belongs to Settings, which stays selected in the menu while it is shown.
    if (_panel) _panel->selectMenuButton(first == ParentsEvents::kChangeLocale ? ParentsEvents::kSettings : first);
}

BaseContainer* ParentsPage::getPage(const std::string& name) const {
    for (const auto& page : _pages)
        if (page->getName() == name) return page.get();
    return nullptr;
}

BaseContainer* ParentsPage::getShownPage() const {
    for (const auto& page : _pages)
        if (page->isVisible()) return page.get();
    return nullptr;
}

void ParentsPage::changePage(const std::string& name) {
    if (!getPage(name)) {
        engine::logAt(engine::LogLevel::Warning, "ParentsPage: there is no page \"%s\"", name.c_str());
        return;
    }
    // Visibility is settled for the whole set before the first updateContent, so a refresh that
    // asks getShownPage gets the new page.
    for (const auto& page : _pages) page->setVisible(page->getName() == name);
    for (const auto& page : _pages) page->updateContent();
    if (_panel && ParentsHelper::getLayoutType() == 4) _panel->hide();
}

void ParentsPage::processEvent(const std::string& name, const std::string& value) {
    using namespace ParentsEvents;
    if (name == kButtonClicked) {
        if (value == kBack) {
            // The factor must be back before the pop: with 2.0 saved, say, the menus below would
            // otherwise go on at this area's 1.0.
            engine::Director::getInstance()->setContentScaleFactor(_savedContentScaleFactor);
            engine::Director::getInstance()->popScene();
        } else if (value == kManageNotification) {
            manageNotification();
        } else if (value == kChangeLocaleButton) {
            changePage(kChangeLocale);
        } else if (value == kBackToSettings) {
            changePage(kSettings);
        }
    } else if (name == kOpenUrl) {
        openParentsLink(value);
    } else if (name == kChangePage) {
        changePage(value);
    } else if (name == kSwitchBackgroundMusic) {
        // Only the exact text "on" unmutes; whatever else arrives, an empty value included, mutes.
        if (value == "on") SoundManager::unmuteBackgroundMusic();
        else SoundManager::muteBackgroundMusic();
    } else if (name == kSendEmail) {
        openParentsLink(feedbackEmailAddress(BuildSettings::kSupportEmail, kApplicationTitle, getCurrentBuildVersion()));
    }
}
