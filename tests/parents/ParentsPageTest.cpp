// The parents' area as a whole: the event table, changing pages, the drawer of phones held
// upright, the feedback address, the music switch and the voice-over language, the content scale
// factor, and the stacking of a page's items.
#include "parents/ParentsPage.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/StartScenes.h"
#include "app/sound/SoundManager.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "parents/pages/BaseContainer.h"
#include "parents/pages/ChangeLocale.h"
#include "parents/pages/ContainerHelpCenter.h"
#include "parents/pages/ContainerSettings.h"
#include "parents/pages/ForParentsPanel.h"
#include "parents/pages/ParentsLinks.h"
#include "parents/widgets/ExpandableItem.h"
#include "parents/widgets/LocalLabel.h"
#include "parents/widgets/LocaleListItem.h"
#include "parents/widgets/ParentsHelper.h"
#include "parents/widgets/Switcher.h"
#include "parents/widgets/ToogleButton.h"
#include "tests/parents/ParentsAreaFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Director;
using engine::Vec2;

// The menu scene below the area (so that "back" has somewhere to go) and the area on top.
struct OpenArea {
    // The menu's factor is set before the area opens and differs from the area's own 1.0. That
    // lets a test see both the change on the way in and the return to 1.4 on the way out.
    explicit OpenArea(parents_testing::ParentsAreaWorld& w, float menuScale = 1.4f) : world(w) {
        Director::getInstance()->setContentScaleFactor(menuScale);
        menu = engine::Scene::create();
        world.harness.run(menu);
        push();
    }
    // Also called for a second visit, after "back". `page` then points to the newly made page, and
    // pointers taken from the page before must not be used any more.
    void push() {
        engine::Scene* scene = ParentsPage::createScene();
        page = dynamic_cast<ParentsPage*>(scene->getChildren().front());
        Director::getInstance()->pushScene(scene);
        // The frames let the director make the pushed scene the running one before a test touches
        // it.
        world.harness.step(2);
    }
    // Gives an empty string while no page is shown, so a comparison fails plainly instead of
    // crashing.
    std::string shown() const { return page->getShownPage() ? page->getShownPage()->getName() : ""; }
    // Looks the page up on each call, so after another push it belongs to the new visit. The
    // result is null if there is no such page or it has another type.
    ContainerSettings* settings() const { return dynamic_cast<ContainerSettings*>(page->getPage("Settings")); }
    ChangeLocale* languages() const { return dynamic_cast<ChangeLocale*>(page->getPage("Change locale")); }
    // Null if the menu has no button of that name.
    ToogleButton* menuButton(const std::string& name) const {
        for (const auto& b : page->getPanel()->getMenuButtons())
            if (b->getName() == name) return b.get();
        return nullptr;
    }

    // Only a reference: the world has to be made before the area and outlive it.
    parents_testing::ParentsAreaWorld& world;
    engine::Scene* menu = nullptr;
    ParentsPage* page = nullptr;
};

// ---- the event table -----------------------------------------------------------------------------

struct EventCase {
    // One row of the table: the event's name and value as handed to processEvent, and the check
    // that runs afterwards with the world, the area and what was logged.
    const char* name;
    const char* value;
    std::function<void(parents_testing::ParentsAreaWorld&, OpenArea&, testing_support::LogCapture&)> check;
};

// Lets a failing case print its event instead of the raw bytes of the struct.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name << " " << c.value; }

class ParentsPageEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(ParentsPageEvents, DoWhatTheTableSays) {
    parents_testing::ParentsAreaWorld world(1920, 1080);
    ASSERT_TRUE(world.ok());
    OpenArea area(world);
    // The checks for events that do nothing compare with "About Us", so the starting page has to
    // be certain.
    ASSERT_EQ(area.shown(), "About Us");
    ASSERT_EQ(Director::getInstance()->getContentScaleFactor(), 1.0f);
    // The capture starts after the area has opened, so the lines in it come from the event alone.
    testing_support::LogCapture log;
    area.page->processEvent(GetParam().name, GetParam().value);
    // "back" changes the running scene, and that shows only after the next frames.
    world.harness.step(2);
    GetParam().check(world, area, log);
}

const EventCase kEvents[] = {
    {"button-clicked", "back",
     [](auto&, OpenArea& area, auto&) {
         // 1.4 is what OpenArea set for the menu before it pushed the area, where the factor is
         // 1.0.
         EXPECT_EQ(Director::getInstance()->getContentScaleFactor(), 1.4f) << "the menus' factor is back";
         EXPECT_EQ(Director::getInstance()->getRunningScene(), area.menu);
     }},
    {"button-clicked", "manage-notification",
     [](auto&, OpenArea& area, testing_support::LogCapture& log) {
         // On the desktop the event ends in a log line and leaves the page as it was.
         EXPECT_TRUE(log.contains("the desktop has no notification settings"));
         EXPECT_EQ(area.shown(), "About Us");
     }},
    {"button-clicked", "change-locale", [](auto&, OpenArea& area, auto&) { EXPECT_EQ(area.shown(), "Change locale"); }},
    {"button-clicked", "back-to-settins-page", [](auto&, OpenArea& area, auto&) { EXPECT_EQ(area.shown(), "Settings"); }},
    {"open-url", "https://www.zanzo.example/privacy-policy",
     [](parents_testing::ParentsAreaWorld& world, auto&, auto&) {
         // Comparing the whole list checks the address and the number of openings together.
         EXPECT_EQ(world.opened, std::vector<std::string>{"https://www.zanzo.example/privacy-policy"}) << "once";
     }},
    {"change-page", "Help center", [](auto&, OpenArea& area, auto&) { EXPECT_EQ(area.shown(), "Help center"); }},
    {"switch-background-music", "off", [](auto&, auto&, auto&) { EXPECT_TRUE(SoundManager::isMuted()); }},
    {"switch-background-music", "on", [](auto&, auto&, auto&) { EXPECT_FALSE(SoundManager::isMuted()); }},
    {"send-email", "",
     [](parents_testing::ParentsAreaWorld& world, auto&, auto&) {
         // Stops here if nothing was opened, since the next line reads the first entry.
         ASSERT_EQ(world.opened.size(), 1u);
         // Each space of the subject is written as %20, and the version is the one the desktop
         // reports.
         EXPECT_EQ(world.opened[0], "mailto:support@zanzo.example?subject=Zanzo%20Drawing%20v" +
                                        world.desktop->getCurrentBuildVersion() + "%20Feedback;");
     }},
    {"button-clicked", "nothing-we-know",
     [](parents_testing::ParentsAreaWorld& world, OpenArea& area, auto&) {
         // A known event with an unknown value changes nothing: same page, nothing opened, the
         // area still running.
         EXPECT_EQ(area.shown(), "About Us");
         EXPECT_TRUE(world.opened.empty());
         EXPECT_EQ(Director::getInstance()->getRunningScene(), area.page->getScene());
     }},
    {"no-such-event", "back",
     [](parents_testing::ParentsAreaWorld& world, OpenArea& area, auto&) {
         // The value "back" means something to "button-clicked" only, so under an unknown event
         // name it must not leave the area.
         EXPECT_EQ(area.shown(), "About Us");
         EXPECT_TRUE(world.opened.empty());
         EXPECT_FALSE(SoundManager::isMuted());
         EXPECT_EQ(Director::getInstance()->getRunningScene(), area.page->getScene());
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, ParentsPageEvents, ::testing::ValuesIn(kEvents),
                         [](const ::testing::TestParamInfo<EventCase>& info) {
                             // Test names have to be unique and may hold only letters, digits and
                             // underscores. The index makes them unique; the first row becomes
                             // 0_button_clicked_back.
                             std::string name = std::to_string(info.index) + "_" + info.param.name + "_" + info.param.value;
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can have.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(ParentsPage, TheMusicSwitchOfAMutedGameIsOffOnTheNextVisit) {
    parents_testing::ParentsAreaWorld world(1920, 1080);
    ASSERT_TRUE(world.ok());
    OpenArea area(world);
    Switcher* music = area.settings()->getMusicSwitch();
    ASSERT_TRUE(music && music->isOn());
    // The switch can be tapped only while its page is visible, and the area opens on another one.
    area.page->changePage("Settings");
    world.harness.tap(world.middleOf(music));
    EXPECT_TRUE(SoundManager::isMuted());
    area.page->processEvent("button-clicked", "back");
    world.harness.step(2);
    // Builds the whole area anew, so the switch has to take its state from the sound manager.
    // `music` belongs to the old page, which is why the switch is asked for again below.
    area.push();
    ASSERT_NE(area.settings(), nullptr);
    EXPECT_FALSE(area.settings()->getMusicSwitch()->isOn());
    // The factor is changed again on the second visit, not just on the first.
    EXPECT_EQ(Director::getInstance()->getContentScaleFactor(), 1.0f);
}

TEST(ParentsPage, TheFeedbackAddressHasNoSpacesLeft) {
    // The spaces inside the version count too: "2.1 beta 3" becomes v2.1%20beta%203. The name and
    // the version are arguments, so this needs no world.
    EXPECT_EQ(feedbackEmailAddress("help@maker.example", "Zanzo Drawing", "2.1 beta 3"),
              "mailto:help@maker.example?subject=Zanzo%20Drawing%20v2.1%20beta%203%20Feedback;");
    // Without spaces in either part only the two that the function puts in itself remain.
    EXPECT_EQ(feedbackEmailAddress("help@maker.example", "Zanzo", "7"), "mailto:help@maker.example?subject=Zanzo%20v7%20Feedback;");
}

// ---- pages ---------------------------------------------------------------------------------------

TEST(ParentsPage, ChangingPagesShowsOneAndRefreshesAll) {
    parents_testing::ParentsAreaWorld world(1920, 1080);
    ASSERT_TRUE(world.ok());
    OpenArea area(world);
    ASSERT_EQ(area.page->getPages().size(), 4u);
    EXPECT_EQ(area.page->getPages()[1]->getName(), "Help center") << "made in this order";
    for (const char* name : {"Settings", "Change locale", "Help center", "About Us"}) {
        area.page->changePage(name);
        // Asks every page, so it catches a page that stays visible under the new one as well as
        // one that does not appear.
        for (const auto& p : area.page->getPages()) EXPECT_EQ(p->isVisible(), p->getName() == name) << name;
    }
    // Every page was refreshed: the settings row names the current voice-over language.
    Locale::setVoiceOverCode("de", false);
    // Opens a page other than Settings, so the new text in the settings row can only come from a
    // refresh of the pages that are not shown.
    area.page->changePage("About Us");
    EXPECT_EQ(area.settings()->getVoiceOverLabel()->getString(), " Deutsch");
    testing_support::LogCapture log;
    // An unknown name leaves the shown page in place and is reported in the log.
    area.page->changePage("Nowhere");
    EXPECT_EQ(area.shown(), "About Us");
    EXPECT_TRUE(log.contains("there is no page \"Nowhere\""));
}

TEST(ParentsPage, TheMenuSelectsOnePageAndKeepsSettingsForTheLanguageList) {
    parents_testing::ParentsAreaWorld world(1920, 1080);
    ASSERT_TRUE(world.ok());
    OpenArea area(world);
    EXPECT_TRUE(area.menuButton("About Us")->isSelected());
    // Goes through a real touch, so the path from the button through the panel to the page is
    // covered too.
    world.harness.tap(world.middleOf(area.menuButton("Settings")));
    EXPECT_EQ(area.shown(), "Settings");
    EXPECT_TRUE(area.menuButton("Settings")->isSelected());
    EXPECT_FALSE(area.menuButton("About Us")->isSelected());
    area.page->processEvent("button-clicked", "change-locale");
    EXPECT_EQ(area.shown(), "Change locale");
    // The language list is reached from the settings, so the menu goes on marking Settings while
    // it is shown.
    EXPECT_TRUE(area.menuButton("Settings")->isSelected());
    EXPECT_FALSE(area.menuButton("Help center")->isSelected());
}

TEST(ParentsPage, ChoosingALanguageReachesLocaleAndMovesTheCheck) {
    parents_testing::ParentsAreaWorld world(1920, 1080);
    ASSERT_TRUE(world.ok());
    OpenArea area(world);
    area.page->processEvent("button-clicked", "change-locale");
    world.harness.step();
    // A reference to the page's own rows, so the selection checks below see each change without
    // asking again.
    const auto& rows = area.languages()->getLanguageRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->getCode(), "en") << "the current language first";
    EXPECT_EQ(rows[1]->getCode(), "de");
    EXPECT_EQ(rows[2]->getCode(), "fr");
    EXPECT_TRUE(rows[0]->isSelected());

    // One tap has to do four things: set the language, store it, move the check and play a single
    // click.
    world.harness.tap(world.middleOf(rows[2].get()));
    EXPECT_EQ(Locale::voiceOverShortCode(), "fr");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(Locale::userDefaultsVoiceOverKey), "fr");
    EXPECT_TRUE(rows[2]->isSelected());
    EXPECT_FALSE(rows[0]->isSelected());
    EXPECT_EQ(world.clicks(), 1);

    // The chosen one again: no click, set and refreshed all the same.
    Locale::setVoiceOverCode("de", false);   // as if something else had changed it meanwhile
    // The checks are set by hand to build a state in which French is marked while Locale says
    // German. Only then does the tap on the marked row show that it still sets the language.
    rows[1]->setSelected(false);
    rows[2]->setSelected(true);
    world.harness.tap(world.middleOf(rows[2].get()));
    EXPECT_EQ(world.clicks(), 1);
    EXPECT_EQ(Locale::voiceOverShortCode(), "fr");
    EXPECT_TRUE(rows[2]->isSelected());

    area.page->processEvent("button-clicked", "back-to-settins-page");
    // The label is written anew on the way back and takes the name from Locale, with the space in
    // front of it.
    EXPECT_EQ(area.settings()->getVoiceOverLabel()->getString(), " Français");
}

TEST(ParentsPage, TheLanguageListStartsWithTheCurrentLanguage) {
    parents_testing::ParentsAreaWorld world(1920, 1080, "German\nFrench\nEnglish\nSpanish\n");
    ASSERT_TRUE(world.ok());
    // Set before the area opens, because the rows are put in order when the page is made.
    Locale::setVoiceOverCode("en", false);
    OpenArea area(world);
    std::vector<std::string> codes;
    for (const auto& row : area.languages()->getLanguageRows()) codes.push_back(row->getCode());
    // Only the current language moves to the front; the others keep the order of the list: German,
    // French, Spanish.
    EXPECT_EQ(codes, (std::vector<std::string>{"en", "de", "fr", "es"}));
}

TEST(ParentsPage, WithoutVoiceOverLanguagesThereIsNoLanguageRowAnywhere) {
    // An empty list, and a list that names only languages the game does not know, offer nothing.
    for (const char* list : {"", "Klingon\nElvish\n"}) {
        // A world of its own for each list, since the languages are handed over when it is made.
        parents_testing::ParentsAreaWorld world(1920, 1080, list);
        ASSERT_TRUE(world.ok());
        OpenArea area(world);
        // The row is not made at all, so its label is null and code that refreshes the page has to
        // allow for that.
        EXPECT_EQ(area.settings()->getVoiceOverLabel(), nullptr) << list;
        EXPECT_TRUE(area.languages()->getLanguageRows().empty()) << list;
        area.page->changePage("Settings");   // refreshing without the row is fine
    }
}

// ---- stacking ------------------------------------------------------------------------------------

TEST(ParentsPage, ItemsStackFromTheTopAndFollowAnItemThatOpensAndCloses) {
    parents_testing::ParentsAreaWorld world(1920, 1080);
    ASSERT_TRUE(world.ok());
    OpenArea area(world);
    area.page->changePage("Help center");
    BaseContainer* help = area.page->getPage("Help center");
    const auto& items = help->getItems();
    // The inner container is as high as all items together, but never lower than the view. Each
    // item's y is its top edge, counted down from there: items of 100 and 300 in a view of 900 lie
    // at 900 and 800.
    const auto checkStack = [&](const char* when) {
        float total = 0;
        for (const auto& item : items) total += item->getContentSize().height;
        const float inner = help->getScrollView()->getInnerContainerSize().height;
        EXPECT_NEAR(inner, std::max(total, help->getScrollView()->getContentSize().height), 0.01f) << when;
        float y = inner;
        for (const auto& item : items) {
            EXPECT_NEAR(item->getPositionY(), y, 0.01f) << when;
            EXPECT_EQ(item->getPositionX(), 0) << when;
            y -= item->getContentSize().height;
        }
    };
    checkStack("closed");
    ExpandableItem* first = nullptr;
    // Takes the first item that can open. The cast leaves null for all others, so `first` is null
    // if the page has none.
    for (const auto& item : items)
        if ((first = dynamic_cast<ExpandableItem*>(item.get()))) break;
    ASSERT_NE(first, nullptr);
    // Measured from the top because the inner container may grow when an item opens, which shifts
    // every y although nothing has moved on the screen.
    const auto fromTop = [&] {
        return help->getScrollView()->getInnerContainerSize().height - items.back()->getPositionY();
    };
    const float closedDistance = fromTop();
    const float closedHeight = first->getContentSize().height;
    world.harness.tap(world.middleOf(first));
    ASSERT_TRUE(first->isExpanded());
    checkStack("open");
    // An open item gains the height of its answer and a gap of 0.7 of the body text size.
    const float grown = first->getAnswerLabel()->getContentSize().height + 0.7f * ParentsHelper::getTextSize(2);
    EXPECT_NEAR(first->getContentSize().height - closedHeight, grown, 0.01f);
    // The last item lies below the opened one, so its way from the top grows by the same amount.
    EXPECT_NEAR(fromTop(), closedDistance + grown, 0.01f) << "everything below moved down by the answer";
    world.harness.tap(world.middleOf(first));
    checkStack("closed again");
}

TEST(ParentsPage, AnAnswerLongerThanThePageScrollsInsteadOfSpilling) {
    parents_testing::ParentsAreaWorld world(1920, 1080);
    ASSERT_TRUE(world.ok());
    engine::Scene* scene = engine::Scene::create();
    world.harness.run(scene);
    std::string longAnswer;
    // 120 times 40 characters, far more than a screen of this size holds at the body text size.
    for (int i = 0; i < 120; ++i) longAnswer += "A very long answer that goes on and on. ";
    ContainerHelpCenter* page = ContainerHelpCenter::createContainer({{"A long one?", longAnswer}}, {});
    ASSERT_NE(page, nullptr);
    scene->addChild(page);
    world.harness.step();
    ExpandableItem* item = nullptr;
    for (const auto& node : page->getItems())
        if ((item = dynamic_cast<ExpandableItem*>(node.get()))) break;
    ASSERT_NE(item, nullptr);
    // Called directly and not by a tap, so the page has to be told to stack its items again. Until
    // then the inner container keeps its old height.
    item->expand();
    page->rearrange();
    const auto* view = page->getScrollView();
    EXPECT_GT(view->getInnerContainerSize().height, view->getContentSize().height);
    EXPECT_TRUE(view->isClippingEnabled()) << "what does not fit is cut at the page's edge";
    page->getScrollView()->jumpToBottom();
    world.harness.step();
    // At y = 0 the lower edge of the inner container meets that of the view, so the last line is
    // in sight.
    EXPECT_NEAR(view->getInnerContainerPosition().y, 0, 0.01f) << "the end of the answer can be reached";
}

// ---- the drawer ----------------------------------------------------------------------------------

class ParentsDrawer : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here skips the test's body, so the tests can use `area` and `panel`
        // without asking for null.
        ASSERT_TRUE(world.ok());
        area = std::make_unique<OpenArea>(world);
        panel = area->page->getPanel();
        // Read after the world is up, because the measures follow the window size. It is also the
        // length a swipe has to exceed.
        t0 = ParentsHelper::getTextSize(0);
        ASSERT_TRUE(panel->isDrawer());
    }
    // Leaves 0.4 seconds for the slide to end, so the tests look at the drawer at rest.
    void swipe(Vec2 from, Vec2 to) {
        world.harness.touchDown(from);
        world.harness.touchMove(to);
        world.harness.touchUp(to);
        world.harness.advance(0.4f);
    }
    // 0 when open, minus the panel's width when closed.
    float panelX() const { return panel->getPanelLayer()->getPositionX(); }

    // 2340 / 1080 is about 2.17, a phone held upright, the layout that has the drawer.
    parents_testing::ParentsAreaWorld world{1080, 2340};
    std::unique_ptr<OpenArea> area;
    ForParentsPanel* panel = nullptr;
    float t0 = 0;
};

TEST_F(ParentsDrawer, StartsClosedAndOpensWithTheMenuButton) {
    EXPECT_FALSE(panel->isOpen());
    // Closed, the panel lies just outside the left edge, by exactly its own width.
    EXPECT_NEAR(panelX(), -ParentsHelper::getPanelSize().width, 0.01f);
    EXPECT_FALSE(panel->getDim()->isVisible());
    world.harness.tap(world.middleOf(panel->getMenuButton()));
    world.harness.advance(0.4f);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_NEAR(panelX(), 0, 0.01f);
    EXPECT_TRUE(panel->getDim()->isVisible());
    EXPECT_EQ(panel->getDim()->getOpacity(), 255);
    // Open, the drawer lies over its own menu button.
    const engine::Rect drawer = world.worldBox(panel->getPanelLayer());
    // Two things together show that the button is covered: its middle lies within the drawer, and
    // the drawer has the higher z order.
    const engine::Rect button = panel->getMenuButton()->getBoundingBox();
    EXPECT_TRUE(drawer.containsPoint({button.getMidX(), button.getMidY()}));
    EXPECT_GT(panel->getPanelLayer()->getLocalZOrder(), panel->getMenuButton()->getLocalZOrder());
}

TEST_F(ParentsDrawer, OpensOnlyForASwipeOfMoreThanTheTitleSizeFromTheLeftEdge) {
    const float y = 1000;
    // The swipes miss or pass the limit by 2 points. This one starts near the edge and is t0 - 2
    // long, so only its length is wrong.
    swipe({10, y}, {10 + t0 - 2, y});
    EXPECT_FALSE(panel->isOpen()) << "too short";
    // Long enough at 398 points, but it starts 2 points beyond the strip at the edge, which is t0
    // wide.
    swipe({t0 + 2, y}, {t0 + 400, y});
    EXPECT_FALSE(panel->isOpen()) << "too far from the edge";
    swipe({10, y}, {10 + t0 + 2, y});
    EXPECT_TRUE(panel->isOpen());
    EXPECT_NEAR(panelX(), 0, 0.01f);
    // Closing needs the same length to the left, but may start away from the edge.
    swipe({500, y}, {500 - t0 + 2, y});
    EXPECT_TRUE(panel->isOpen()) << "too short to close";
    swipe({500, y}, {500 - t0 - 2, y});
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(panel->getDim()->isVisible()) << "the dim fades out and hides";
}

TEST_F(ParentsDrawer, ATapOutsideInTheRightHalfClosesItAndOneOnItDoesNot) {
    // Opened directly, so the test depends on neither the swipe nor the menu button.
    panel->show();
    world.harness.advance(0.4f);
    world.harness.tap({300, 1200});   // on the drawer, on no button
    world.harness.advance(0.4f);
    EXPECT_TRUE(panel->isOpen());
    // The screen is 1080 wide, so the right half starts at 540 and x = 900 lies well inside it.
    world.harness.tap({900, 1200});   // beside it, in the right half
    world.harness.advance(0.4f);
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(ParentsDrawer, ChoosingAPageClosesIt) {
    panel->show();
    world.harness.advance(0.4f);
    ToogleButton* help = area->menuButton("Help center");
    // The tap lands on the drawer, where a tap alone leaves it open; it is the choice of a page
    // that closes it.
    world.harness.tap(world.middleOf(help));
    world.harness.advance(0.4f);
    EXPECT_EQ(area->shown(), "Help center");
    EXPECT_FALSE(panel->isOpen());
    EXPECT_NEAR(panelX(), -ParentsHelper::getPanelSize().width, 0.01f);
}

TEST(ParentsPage, OnEveryOtherLayoutThePanelStaysAndTheMenuButtonIsOutOfSight) {
    // A phone held sideways, a tablet both ways, and a long phone at about 2.22, whose panel is
    // padded at the side.
    for (const auto& [w, h] : {std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{768, 1024}, std::pair{2400, 1080}}) {
        parents_testing::ParentsAreaWorld world(w, h);
        ASSERT_TRUE(world.ok());
        OpenArea area(world);
        ForParentsPanel* panel = area.page->getPanel();
        EXPECT_FALSE(panel->isDrawer()) << w << "x" << h;
        // Both nodes exist on these layouts too and are only moved away, so code that uses them
        // needs no check for null.
        EXPECT_EQ(panel->getMenuButton()->getPositionY(), ForParentsPanel::kOutOfSight);
        EXPECT_EQ(panel->getDim()->getPositionY(), ForParentsPanel::kOutOfSight);
        EXPECT_NEAR(panel->getPanelLayer()->getPositionX(), ParentsHelper::getHorisontalPadding(), 0.01f);
        // Starts 5 points from the edge and runs 395 to the right, a swipe that would open the
        // drawer of an upright phone.
        world.harness.touchDown({5, float(h) / 2});
        world.harness.touchMove({400, float(h) / 2});
        world.harness.touchUp({400, float(h) / 2});
        EXPECT_NEAR(panel->getPanelLayer()->getPositionX(), ParentsHelper::getHorisontalPadding(), 0.01f);
    }
}

// ---- the start scene -----------------------------------------------------------------------------

TEST(ParentsPage, TheStartSceneOpensTheNamedPage) {
    parents_testing::ParentsAreaWorld world(1024, 768);
    ASSERT_TRUE(world.ok());
    struct Case { std::vector<std::string> args; const char* page; };
    // Tried directly first and then through the registry, under the name "parents".
    ASSERT_NE(createParentsStartScene({}), nullptr);
    EXPECT_TRUE(isStartSceneRegistered("parents"));
    // The words are joined with a space and compared without regard to case: "Help" and "center"
    // give "Help center", "SETTINGS" gives "Settings". Without words the area opens on its usual
    // first page.
    for (const Case& c : {Case{{}, "About Us"}, Case{{"Help", "center"}, "Help center"},
                          Case{{"change locale"}, "Change locale"}, Case{{"SETTINGS"}, "Settings"}}) {
        engine::Scene* scene = createStartScene("parents", c.args);
        ASSERT_NE(scene, nullptr) << c.page;
        world.harness.run(scene);
        auto* page = dynamic_cast<ParentsPage*>(scene->getChildren().front());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getShownPage()->getName(), c.page);
    }
    testing_support::LogCapture log;
    // A name that fits no page gives no scene at all, rather than the area on its first page.
    EXPECT_EQ(createStartScene("parents", {"Shop"}), nullptr);
    EXPECT_TRUE(log.contains("no page \"Shop\""));
}

}  // namespace
