// The menus' start scenes check their arguments; `gallery PACK` opens the chooser on that pack,
// over the main menu, so that its back button leads there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StartScenes.h"
#include "drawing/catalogue/LevelManager.h"
#include "engine/ui/Button.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

// Builds the menus' start scenes by name through createStartScene and checks what each leaves
// behind: a scene or null for its arguments, the shelf's parent, the current pack and the stack of
// scenes. The fixture adds nothing to MenuTest, whose TearDown destroys the menu singletons so
// that each test starts without them.
class MenuStartScenes : public MenuTest {};

TEST_F(MenuStartScenes, CheckTheirArguments) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool made;
    };
    // Pack numbers end at 8, so 9 is refused, as are a negative number, trailing letters and a
    // second argument.
    const Case cases[] = {
        {"main-menu", {}, true},        {"main-menu", {"x"}, false},     {"gallery", {}, true},
        {"gallery", {"8"}, true},       {"gallery", {"9"}, false},       {"gallery", {"-1"}, false},
        {"gallery", {"1x"}, false},     {"gallery", {"1", "2"}, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(isStartSceneRegistered(c.name)) << c.name;
        EXPECT_EQ(createStartScene(c.name, c.args) != nullptr, c.made) << c.name << " " << c.args.size();
    }
}

TEST_F(MenuStartScenes, TheMainMenuCarriesTheShelfBadge) {
    engine::Scene* menu = createStartScene("main-menu", {});
    ASSERT_NE(menu, nullptr);
    // The scene is never run here, so the parent must already be set when createStartScene
    // returns.
    EXPECT_EQ(Shelf::getInstance()->getParentLayer(), MainMenu::getInstance());
    EXPECT_NE(Gallery::getGalleryInstance(), nullptr) << "the chooser is built before the menu shows";
}

TEST_F(MenuStartScenes, TheGalleryOpensOnItsPackOverTheMainMenu) {
    // Starts from another pack, so that the 5 read below can only come from the argument.
    LevelManager::setCurrentPack(0);
    engine::Scene* menu = createStartScene("gallery", {"5"});
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(LevelManager::getCurrentPack(), 5);
    h.run(menu);
    h.step(2);
    EXPECT_EQ(running(), Gallery::getInstance());
    // The menu stays on the stack beneath the chooser, which is why the back button can return to
    // the same scene object.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 2u);
    h.advance(2.2f);
    engine::Node* page = nullptr;
    for (const auto& p : Gallery::getGalleryInstance()->getPages())
        if (p->getTag() == 5) page = p.get();
    ASSERT_NE(page, nullptr);
    // Panned so that the pack's page starts 3 gaps from the left edge.
    const Gallery* g = Gallery::getGalleryInstance();
    // The page's position is its centre in the container's space, so half a width is taken off
    // after the conversion: a centre at 230 with a width of 400 gives a left edge of 30, right for
    // a gap of 10.
    const float left = g->getContainer()->convertToWorldSpace(page->getPosition()).x - g->getPageWidth() / 2;
    EXPECT_NEAR(left, 3 * g->getGap(), 0.5);
    h.tap(worldCentre(g->getBackButton()));
    h.step(2);
    EXPECT_EQ(running(), menu);
}

}  // namespace
