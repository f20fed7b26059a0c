// Where the overlay's images come from: its atlases when they are there, plain stand-ins of the
// art's sizes (logged) for what is missing.
#include "drawing/overlay/OverlayFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "drawing/overlay/OverlayLayout.h"
#include "drawing/overlay/ToolsLayer.h"
#include "engine/render/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/drawing/overlay/OverlayFixture.h"

using overlay_testing::OverlayFixture;

namespace {

// A one-frame atlas "drawing/tools-layer.plist": the panel, trimmed to an 8 × 8 red square in
// the middle of its full size.
void writePanelAtlas(const testing_support::TempDir& dir) {
    engine::Image texture(8, 8);
    texture.fill({255, 0, 0, 255});
    const std::vector<uint8_t> png = texture.encodePNG();
    dir.put("drawing/tools-layer.png", std::string(png.begin(), png.end()));
    dir.put("drawing/tools-layer.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>panel/panel.png</key>
        <dict>
            <key>frame</key><string>{{0,0},{8,8}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{128,504},{8,8}}</string>
            <key>sourceSize</key><string>{264,1016}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>textureFileName</key><string>tools-layer.png</string>
        <key>size</key><string>{8,8}</string>
    </dict>
</dict>
</plist>
)");
}

}  // namespace

TEST(OverlayFrames, AtlasFramesAreUsedAndMissingOnesGetStandInsOfTheArtsSize) {
    testing_support::TempDir art;
    writePanelAtlas(art);
    OverlayFixture f(1024, 768, art.path());
    ASSERT_TRUE(f.ok());

    auto* panel = dynamic_cast<engine::Sprite*>(f.tools->getPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getSpriteFrame(), engine::SpriteFrameCache::getInstance().getSpriteFrameByName("panel/panel.png"));
    EXPECT_EQ(panel->getTexture()->getPixelsWide(), 8);
    EXPECT_EQ(panel->getContentSize(), engine::Size(overlay_layout::kPanelW, overlay_layout::kPanelH));
    EXPECT_FALSE(f.log.contains("missing frame panel/panel.png"));
    EXPECT_FALSE(f.log.contains("cannot load the atlas drawing/tools-layer.plist"));
    // The pattern and shine atlases are read only when one of their frames is asked for.
    EXPECT_FALSE(f.log.contains("cannot load the atlas drawing/patterns-ui.plist"));

    // Not in the atlas: a stand-in with the art's size, logged once and kept in the cache.
    EXPECT_TRUE(f.log.contains("ToolsLayer: missing frame buttons big/button_well.png"));
    engine::SpriteFrame* well = overlay_frames::frame("buttons big/button_well.png");
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->getOriginalSizeInPixels(), engine::Size(overlay_layout::kWellFrame, overlay_layout::kWellFrame));
    const struct { std::string name; int w, h; } sizes[] = {
        {overlay_frames::smallButtonFrame(3, true), overlay_layout::kSmallButtonFrame, overlay_layout::kSmallButtonFrame},
        {overlay_frames::toolPartFrame(2, overlay_frames::ToolPart::Outline, false), overlay_layout::kToolFrameW, overlay_layout::kToolFrameH},
        {overlay_frames::toolPartFrame(2, overlay_frames::ToolPart::Gloss, true), overlay_layout::kIconFrame, overlay_layout::kIconFrame},
        {"patterns/button_palette_pattern3.png", overlay_layout::kBigSwatchFrame, overlay_layout::kBigSwatchFrame},
        {"tool_shine/tool_shine12.png", overlay_layout::kToolFrameW, overlay_layout::kToolFrameH},
        {overlay_frames::kToolsPopup, overlay_layout::kToolsPopupW, overlay_layout::kToolsPopupH},
    };
    for (const auto& s : sizes) {
        engine::SpriteFrame* frame = overlay_frames::frame(s.name);
        ASSERT_NE(frame, nullptr) << s.name;
        EXPECT_EQ(frame->getOriginalSizeInPixels(), engine::Size(float(s.w), float(s.h))) << s.name;
    }

    EXPECT_TRUE(f.log.contains("cannot load the atlas drawing/patterns-ui.plist"));
    EXPECT_TRUE(f.log.contains("cannot load the atlas drawing/shines-tools-12.plist"));

    // A name that is none of the overlay's: logged, and an empty sprite rather than a crash.
    f.log.clear();
    EXPECT_EQ(overlay_frames::frame("nothing/like-this.png"), nullptr);
    EXPECT_TRUE(f.log.contains("ToolsLayer: unknown frame nothing/like-this.png"));
    engine::Sprite* empty = overlay_frames::createSprite("nothing/like-this.png");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTexture(), nullptr);
}

TEST(OverlayFrames, FrameNames) {
    EXPECT_EQ(overlay_frames::smallButtonFrame(0, false), "buttons small/btn_ok.png");
    EXPECT_EQ(overlay_frames::smallButtonFrame(3, true), "buttons small/btn_delete_pressed.png");
    EXPECT_EQ(overlay_frames::toolPartFrame(0, overlay_frames::ToolPart::Color, false), "tool parts/popup/marker_color.png");
    EXPECT_EQ(overlay_frames::toolPartFrame(4, overlay_frames::ToolPart::Outline, true), "tool parts/icon/fill_outline.png");
}

// Which on-demand atlas a frame is read from: each pattern and shine colour's two tools images
// from the small atlas of its own number, never a neighbour's; names that only look like them
// from none (a stand-in then, as for any frame its atlas lacks).
TEST(OverlayFrames, AToolsImageMapsToTheAtlasOfItsOwnColour) {
    const struct { const char* name; const char* atlas; } cases[] = {
        {"tool_pattern/tool_pattern1.png", "drawing/patterns-tools-1.plist"},
        {"tools/pattern/icon_pattern1.png", "drawing/patterns-tools-1.plist"},
        {"tool_pattern/tool_pattern12.png", "drawing/patterns-tools-12.plist"},
        {"tools/pattern/icon_pattern49.png", "drawing/patterns-tools-49.plist"},
        {"tool_shine/tool_shine7.png", "drawing/shines-tools-7.plist"},
        {"tools/shine/icon_shine40.png", "drawing/shines-tools-40.plist"},
        {"patterns/palette_pattern12.png", "drawing/patterns-ui.plist"},
        {"shines/button_palette_shine3.png", "drawing/shines-ui.plist"},
        {"popups/popup_tools.png", "drawing/popup-tools.plist"},
        {"popups/popup_palette.png", "drawing/popup-palette.plist"},
        {"tool_pattern/tool_pattern0.png", nullptr},
        {"tool_pattern/tool_pattern50.png", nullptr},
        {"tool_pattern/tool_pattern012.png", nullptr},
        {"tool_pattern/tool_pattern.png", nullptr},
        {"tool_pattern/tool_pattern1x.png", nullptr},
        {"tools/pattern/icon_shine3.png", nullptr},
        {"panel/panel.png", nullptr},
    };
    for (const auto& c : cases) {
        const char* atlas = overlay_frames::onDemandAtlasOf(c.name);
        EXPECT_EQ(atlas ? std::string(atlas) : "(none)", c.atlas ? std::string(c.atlas) : "(none)") << c.name;
    }
    // Every tools atlas is one of the on-demand ones (so that it is dropped again), once.
    const auto& all = overlay_frames::onDemandAtlases();
    for (bool pattern : {true, false})
        for (int n = 1; n <= overlay_frames::kToolsAtlasCount; ++n)
            EXPECT_EQ(std::count(all.begin(), all.end(), overlay_frames::toolsAtlas(pattern, n)), 1) << pattern << " " << n;
    EXPECT_EQ(overlay_frames::toolsAtlas(true, 0), nullptr);
    EXPECT_EQ(overlay_frames::toolsAtlas(false, overlay_frames::kToolsAtlasCount + 1), nullptr);
}
