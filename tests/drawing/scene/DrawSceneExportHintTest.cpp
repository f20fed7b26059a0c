// The hint of a failed export: the phone's settings picture on Android, a small card in the
// interface language on the desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/locale/Locale.h"
#include "engine/text/Label.h"
#include "tests/drawing/scene/PageTestSupport.h"

namespace {

class DrawSceneExportHintTest : public PageTest {
protected:
    void TearDown() override {
        DrawScene::setExportHint(previous);
        Locale::purgeCaches();
        PageTest::TearDown();
    }
    const DrawScene::ExportHint previous = DrawScene::getExportHint();
};

// The label inside the card, or null.
const engine::Label* cardText(const engine::Node* card) {
    for (const auto& child : card->getChildren())
        if (const auto* label = dynamic_cast<const engine::Label*>(child)) return label;
    return nullptr;
}

TEST_F(DrawSceneExportHintTest, TheDesktopCardSaysItInTheInterfaceLanguageAndHidesAboveTheScreen) {
    std::filesystem::create_directories(fixture.assets() + "/localization/German");
    std::ofstream(fixture.assets() + "/localization/German/Localized.strings")
        << "export_failed_desktop = Das Bild konnte nicht gespeichert werden.\n";
    Locale::purgeCaches();
    Locale::setCode("de", false);
    DrawScene::setExportHint(DrawScene::ExportHint::DesktopCard);
    ASSERT_TRUE(open());
    engine::Node* card = page->getPermissionPopup();
    ASSERT_NE(card, nullptr);
    const engine::Label* text = cardText(card);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Das Bild konnte nicht gespeichert werden.");
    EXPECT_LE(card->getBoundingBox().size.width, PictureFixture::kScreenW * 0.9f + 0.5f);

    // Hidden, not a pixel of it (nor of its shadow) shows; shown, it is on the screen.
    h.step();
    const engine::Image hidden = h.readScreen();
    EXPECT_TRUE(testing_support::regionNear(hidden, 100, PictureFixture::kScreenH - 2, 200, 2, kWhite));
    page->showPermissionPopup(false);
    EXPECT_GE(card->getBoundingBox().getMinY(), 0.0f);
    EXPECT_LE(card->getBoundingBox().getMaxY(), float(PictureFixture::kScreenH));
}

TEST_F(DrawSceneExportHintTest, AndroidShowsTheSettingsPicture) {
    DrawScene::setExportHint(DrawScene::ExportHint::SettingsPicture);
    ASSERT_TRUE(open());
    engine::Node* popup = page->getPermissionPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(cardText(popup), nullptr);
    EXPECT_FLOAT_EQ(popup->getBoundingBox().size.width, 1.1f * PictureFixture::kScreenH);   // the picture's width
}

}  // namespace
