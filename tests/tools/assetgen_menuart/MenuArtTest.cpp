// The menu art: skeletons that the engine's reader loads and plays as the game does (a seamless
// "idle" loop that stays in its place, clouds that jump back only out of sight, the intro's sound
// and end events), atlas packing that keeps every pixel where it was drawn, keys that follow their
// motion, texts that fit their boxes, and a tree with every picture in every language folder.
#include <gtest/gtest.h>

#include <cairo.h>

#include <array>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/fx/AnimationState.h"
#include "engine/fx/SkeletonAnimation.h"
#include "engine/fx/Skeleton.h"
#include "engine/fx/SkeletonAtlas.h"
#include "engine/fx/SkeletonJson.h"
#include "tests/support/GLHarness.h"
#include "tools/assetgen/menuart/Lettering.h"
#include "tools/assetgen/menuart/MenuArt.h"
#include "tools/assetgen/menuart/PackScenes.h"
#include "tools/assetgen/menuart/PackThemes.h"
#include "tools/assetgen/menuart/Poser.h"
#include "tools/assetgen/menuart/SkeletonBuilder.h"

namespace {

namespace fs = std::filesystem;
namespace skel = engine::skel;
using namespace assetgen::menuart;

const fs::path kAssets = ZANZO_REPO_ASSETS_DIR;
const fs::path kArt = ZANZO_REPO_ART_DIR;

fs::path freshDir(const std::string& name) {
    const char* base = std::getenv("ZANZO_TEST_OUTPUT");
    fs::path dir = fs::path(base ? base : "/tmp") / "assetgen_menuart" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> listLines(const fs::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

std::shared_ptr<const skel::SkeletonData> load(const SkeletonFiles& f) {
    const auto atlas = skel::Atlas::parse(f.atlas, "", "test.atlas");
    return skel::SkeletonJson::read(f.json, atlas, 1.0f, "test.json");
}

// Every bone's world transform and every slot's alpha and attachment at one moment.
struct Pose {
    std::vector<engine::AffineTransform> bones;
    std::vector<float> alpha;
    std::vector<int> attachment;
};

Pose poseAt(skel::Skeleton& s, const skel::Animation& a, float t) {
    s.setToSetupPose();
    s.applyAnimation(a, t);
    s.updateWorldTransform();
    Pose p;
    for (const auto& b : s.bones()) p.bones.push_back(b.world);
    for (const auto& sl : s.slots()) {
        p.alpha.push_back(sl.color.a);
        p.attachment.push_back(sl.attachment);
    }
    return p;
}

// A loop's end must look like its start: every slot shows the same thing with the same alpha in
// the same place (a particle that is invisible at the seam may jump back there).
void expectSeamless(skel::Skeleton& s, const skel::Animation& a) {
    const Pose start = poseAt(s, a, 0);
    std::vector<std::array<engine::Vec2, 4>> quads(s.slots().size());
    std::vector<bool> shown(s.slots().size());
    for (size_t i = 0; i < s.slots().size(); ++i) shown[i] = s.attachmentQuad(static_cast<int>(i), quads[i].data());
    const Pose end = poseAt(s, a, a.duration);
    for (size_t i = 0; i < s.slots().size(); ++i) {
        const std::string& name = s.data().slots[i].name;
        EXPECT_NEAR(start.alpha[i], end.alpha[i], 1.0 / 255) << name;
        EXPECT_EQ(start.attachment[i], end.attachment[i]) << name;
        if (!shown[i] || start.alpha[i] < 0.01f) continue;
        std::array<engine::Vec2, 4> q;
        ASSERT_TRUE(s.attachmentQuad(static_cast<int>(i), q.data())) << name;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(q[k].x, quads[i][k].x, 0.5) << name;
            EXPECT_NEAR(q[k].y, quads[i][k].y, 0.5) << name;
        }
    }
}

// ---- Skeletons ----------------------------------------------------------------------------------

TEST(MenuArtSkeletons, PackItemsLoopIdleWithoutAJumpAndStayInTheirPlace) {
    for (const auto& theme : packThemes()) {
        SCOPED_TRACE(theme.name);
        const auto files = buildPackSkeleton(kArt, theme.id);
        ASSERT_TRUE(files);
        ASSERT_EQ(files->pages.size(), 1u);
        const auto data = load(*files);
        const skel::Animation* idle = data->findAnimation("idle");
        ASSERT_NE(idle, nullptr);
        EXPECT_FLOAT_EQ(idle->duration, 4.0f);
        skel::Skeleton s(data);
        expectSeamless(s, *idle);
        // Clear of the title above (0.35 H over the item's centre) and of the neighbouring items.
        for (float t = 0; t <= idle->duration; t += 0.05f) {
            poseAt(s, *idle, t);
            const engine::Rect box = s.getBounds();
            EXPECT_GE(box.getMinX(), -350) << t;
            EXPECT_LE(box.getMaxX(), 350) << t;
            EXPECT_GE(box.getMinY(), -330) << t;
            EXPECT_LE(box.getMaxY(), 370) << t;
            EXPECT_GT(box.size.width, 500) << t;  // a real scene, not an empty skeleton
        }
    }
}

TEST(MenuArtSkeletons, CloudsDriftAndJumpBackOnlyOutOfSight) {
    const auto files = buildCloudsSkeleton();
    ASSERT_TRUE(files);
    const auto data = load(*files);
    const skel::Animation* idle = data->findAnimation("idle");
    ASSERT_NE(idle, nullptr);
    skel::Skeleton s(data);
    expectSeamless(s, *idle);
    // The widest screen shows ±1190 units sideways; a cloud is at most 230 units wide from its middle.
    const float hidden = 1190 + 230;
    std::vector<int> clouds;
    for (size_t i = 0; i < data->bones.size(); ++i)
        if (data->bones[i].name.rfind("cloud", 0) == 0 && data->bones[i].name.find('-') == std::string::npos)
            clouds.push_back(static_cast<int>(i));
    ASSERT_GE(clouds.size(), 8u);
    std::vector<float> last, start;
    float travelled = 0;
    const float dt = 0.05f;
    for (float t = 0; t <= idle->duration; t += dt) {
        poseAt(s, *idle, t);
        for (size_t c = 0; c < clouds.size(); ++c) {
            const float x = s.bones()[clouds[c]].world.tx;
            if (last.size() > c) {
                if (std::abs(x - last[c]) > 500) {
                    EXPECT_GE(std::abs(x), hidden) << data->bones[clouds[c]].name << " at " << t;
                    EXPECT_GE(std::abs(last[c]), hidden) << data->bones[clouds[c]].name << " at " << t;
                } else {
                    travelled += std::abs(x - last[c]);
                }
            }
            if (last.size() <= c) last.push_back(x);
            else last[c] = x;
        }
    }
    // Every cloud crosses the sky at least once per loop.
    EXPECT_GE(travelled, clouds.size() * 3000.0f);
}

TEST(MenuArtSkeletons, IntroPlaysListedSoundsThenEndsOnce) {
    const auto files = buildIntroSkeleton(kArt);
    ASSERT_TRUE(files);
    const auto data = load(*files);
    ASSERT_NE(data->findAnimation("intro"), nullptr);
    skel::AnimationState state(data);
    struct Fired {
        std::string name, value;
        double time;
    };
    std::vector<Fired> fired;
    double now = 0;
    state.setEventListener([&](int, const std::string& name, const std::string& value) {
        fired.push_back({name, value, now});
    });
    ASSERT_TRUE(state.setAnimation(1, "intro", false));
    for (int i = 0; i < 60 * 7; ++i) {
        now += 1.0 / 60;
        state.update(1.0f / 60);
    }
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.back().name, "end");
    EXPECT_NEAR(fired.back().time, data->findAnimation("intro")->duration, 1.0 / 60 + 1e-6);
    // Every sound is one the intro preloads ("intro/" + name, ".wav" added to names without one).
    const auto required = listLines(kAssets / "required-files.txt");
    const std::set<std::string> listed(required.begin(), required.end());
    size_t sounds = 0, ends = 0;
    for (const auto& f : fired) {
        if (f.name == "end") ++ends;
        if (f.name != "sound") continue;
        ++sounds;
        const std::string file = "intro/" + f.value + (f.value.find('.') == std::string::npos ? ".wav" : "");
        EXPECT_TRUE(listed.count(file)) << f.value;
    }
    EXPECT_EQ(ends, 1u);
    EXPECT_GE(sounds, 10u);
    // The logo stands complete when it ends: every letter shown.
    skel::Skeleton s(data);
    const Pose last = poseAt(s, *data->findAnimation("intro"), data->findAnimation("intro")->duration);
    for (size_t i = 0; i < data->slots.size(); ++i) {
        if (data->slots[i].name.rfind("letter-", 0) == 0 || data->slots[i].name == "drawing") {
            EXPECT_FLOAT_EQ(last.alpha[i], 1.0f) << data->slots[i].name;
        }
    }
}

// The engine's own skeleton node, drawn with GL, shows a pack item as the contact sheet does.
TEST(MenuArtSkeletons, TheEngineDrawsAPackItemAsTheContactSheetShowsIt) {
    const auto files = buildPackSkeleton(kArt, 8);
    ASSERT_TRUE(files);
    testing_support::RenderScratchDir dir;
    std::ofstream(dir.file("dinosaurs.json"), std::ios::binary) << files->json;
    std::ofstream(dir.file("dinosaurs.atlas"), std::ios::binary) << files->atlas;
    std::ofstream(dir.file("dinosaurs.png"), std::ios::binary) << files->pages[0].second;

    const int n = 360;
    const float scale = 0.5f, t = 0.9f;
    testing_support::GLHarness gl{n, n};
    ASSERT_TRUE(gl.ok());
    engine::Image screen;
    {
        engine::RefPtr<engine::SkeletonAnimation> node = engine::SkeletonAnimation::createWithJsonFile(
            dir.file("dinosaurs.json"), dir.file("dinosaurs.atlas"), scale);
        ASSERT_TRUE(node);
        node->setPosition(n / 2.0f, n / 2.0f - 10);
        ASSERT_TRUE(node->setAnimation(0, "idle", true));
        node->update(t);
        node->visit(gl.renderer(), engine::AffineTransform::identity(), 0);
        screen = gl.readScreen();
    }
    engine::AutoreleasePool::current().clear();

    Surface posed = Surface::argb(n, n);
    ASSERT_TRUE(drawPose(posed, *files, "idle", t, {n, n, n / 2.0, n / 2.0 + 10, scale}));
    // Both premultiplied; the engine's rows are RGBA, cairo's words 0xAARRGGBB.
    double total = 0;
    int far = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const uint8_t* e = screen.getData() + (static_cast<size_t>(y) * n + x) * 4;
            const uint32_t p = reinterpret_cast<const uint32_t*>(posed.data() + y * posed.stride())[x];
            const int c[4] = {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255), int(p >> 24)};
            for (int k = 0; k < 4; ++k) {
                const int d = std::abs(int(e[k]) - c[k]);
                total += d;
                far += d > 48;
            }
        }
    const double mean = total / (n * n * 4.0);
    EXPECT_GT(opaqueBounds(posed).w, n / 2);  // the scene is there
    EXPECT_LT(mean, 2.0);                     // and the engine shows the same picture,
    EXPECT_LT(far, n * n * 4 / 200);          // apart from a few edge pixels of different filtering
    if (HasFailure()) {
        std::ofstream(testing_support::testOutputDir() + "/menuart-dinosaurs-pose.png", std::ios::binary)
            << encodeSurfacePng(posed);
        testing_support::saveFailureImage(screen);
    }
}

// ---- Atlas packing --------------------------------------------------------------------------------

Surface testImage(int w, int h, int border, uint32_t seed) {
    Surface s = Surface::argb(w, h);
    Pen cr(s);
    for (int y = border; y < h - border; ++y)
        for (int x = border; x < w - border; ++x) {
            const uint32_t v = (x * 37 + y * 91 + seed * 13) % 200 + 40;
            cairo_set_source_rgba(cr, v / 255.0, (255 - v) / 255.0, ((v * 3) % 256) / 255.0, 1);
            cairo_rectangle(cr, x, y, 1, 1);
            cairo_fill(cr);
        }
    return s;
}

TEST(MenuArtAtlas, PackedRegionsKeepEveryPixelWhereItWasDrawn) {
    // Regions with transparent borders (trimmed when packed, by odd amounts), an empty one, a thin
    // one; each shown at a whole-pixel place, so the engine's pose must reproduce the pixels exactly.
    struct Part {
        const char* name;
        int w, h, border;
        double x, y;  // centre in skeleton units
    };
    const Part parts[] = {{"framed", 62, 40, 9, -50, 30}, {"strip", 90, 8, 0, 40, -40},
                          {"tall", 12, 70, 3, 80, 20},    {"empty", 16, 16, 8, 0, 0}};
    SkeletonBuilder b;
    b.bone("root", "", 0, 0);
    std::map<std::string, Surface> sources;
    uint32_t seed = 1;
    for (const auto& p : parts) {
        sources[p.name] = testImage(p.w, p.h, p.border, seed++);
        b.region(p.name, sources[p.name].copy());
        b.bone(p.name, "root", p.x, p.y);
        b.centredPart(p.name, p.name);
    }
    const auto files = b.build("packed");
    ASSERT_TRUE(files);
    const auto atlas = skel::Atlas::parse(files->atlas, "", "packed.atlas");
    ASSERT_EQ(atlas.pages().size(), 1u);
    const auto& page = atlas.pages()[0];
    EXPECT_EQ(page.width & (page.width - 1), 0);  // a power of two
    EXPECT_EQ(page.height % 64, 0);
    for (size_t i = 0; i < atlas.regions().size(); ++i) {
        const auto& r = atlas.regions()[i];
        for (size_t j = i + 1; j < atlas.regions().size(); ++j) {
            const auto& q = atlas.regions()[j];
            const bool apart = r.x + r.width <= q.x || q.x + q.width <= r.x || r.y + r.height <= q.y ||
                               q.y + q.height <= r.y;
            EXPECT_TRUE(apart) << r.name << " overlaps " << q.name;
        }
    }
    EXPECT_EQ(atlas.findRegion("framed")->width, 62 - 18);  // trimmed...
    EXPECT_EQ(atlas.findRegion("framed")->originalWidth, 62);  // ...but shown at its full size

    const int W = 240, H = 160;
    Surface posed = Surface::argb(W, H);
    ASSERT_TRUE(drawPose(posed, *files, "", 0, {W, H, W / 2.0, H / 2.0, 1.0}));
    Surface expected = Surface::argb(W, H);
    {
        Pen cr(expected);
        for (const auto& p : parts) {
            cairo_set_source_surface(cr, sources[p.name].get(), W / 2.0 + p.x - p.w / 2.0, H / 2.0 - p.y - p.h / 2.0);
            cairo_paint(cr);
        }
    }
    int worst = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 4; ++c) {
                const int a = posed.data()[y * posed.stride() + x * 4 + c];
                const int e = expected.data()[y * expected.stride() + x * 4 + c];
                worst = std::max(worst, std::abs(a - e));
            }
    EXPECT_LE(worst, 2);
}

// ---- Keys -------------------------------------------------------------------------------------

TEST(MenuArtKeys, KeysThatFollowAFunctionPlayItBackInTheEngine) {
    const double pi = M_PI;
    struct Case {
        const char* name;
        std::function<double(double)> fx, fy;
        int segments;
        std::vector<double> corners;
        double tolerance;
    };
    const Case cases[] = {
        {"sway", [=](double t) { return 10 * std::sin(pi * t + 0.3); }, nullptr, 16, {}, 0.05},
        {"hop (corners at the ground)", [=](double t) { return 30 * std::abs(std::sin(pi * t)); }, nullptr, 12,
         {1, 2, 3}, 0.3},
        {"squash (x and y in step)", [=](double t) { return 1 + 0.1 * std::sin(pi * t); },
         [=](double t) { return 1 - 0.1 * std::sin(pi * t); }, 16, {}, 0.002},
        {"oval path (x and y apart)", [=](double t) { return 100 * std::cos(pi * t / 2); },
         [=](double t) { return 40 * std::sin(pi * t); }, 96, {}, 0.4},
        {"still", [](double) { return 5.0; }, nullptr, 4, {}, 1e-4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkeletonBuilder b;
        b.bone("root", "", 0, 0);
        b.bone("moved", "root", 0, 0);
        auto& tl = b.animation("a").bone("moved");
        if (c.fy) tl.translate = followKeys2(c.fx, c.fy, 4, c.segments, c.corners);
        else tl.rotate = followKeys(c.fx, 4, c.segments, c.corners);
        b.region("dot", Surface::argb(2, 2));
        b.slot("dot", "moved", "dot");
        b.attachment("dot", "dot", "dot", 0, 0);
        const auto files = b.build("keys");
        ASSERT_TRUE(files);
        const auto data = load(*files);
        skel::Skeleton s(data);
        const auto* a = data->findAnimation("a");
        double worst = 0;
        for (int i = 0; i <= 800; ++i) {
            const float t = 4.0f * i / 800;
            s.setToSetupPose();
            s.applyAnimation(*a, t);
            const auto& bone = s.bones()[1];
            if (c.fy) {
                worst = std::max({worst, std::abs(bone.x - c.fx(t)), std::abs(bone.y - c.fy(t))});
            } else {
                worst = std::max(worst, std::abs(bone.rotation - c.fx(t)));
            }
        }
        EXPECT_LE(worst, c.tolerance);
    }
}

// ---- Lettering --------------------------------------------------------------------------------

TEST(MenuArtLettering, TextsFitTheirBoxesAndWrapOnlyBetweenWords) {
    TextLook look;
    look.size = 60;
    look.outerRing = 6;
    look.maxWidth = 260;
    look.maxLines = 2;
    const double margin = 2 * (look.outerRing + 2);

    // A long word shrinks onto one line rather than being cut in two.
    const Surface word = renderText("Dinosaurier", look);
    TextLook oneLine = look;
    oneLine.maxLines = 1;
    const Surface wordOneLine = renderText("Dinosaurier", oneLine);
    ASSERT_FALSE(word.empty());
    EXPECT_LE(word.width(), look.maxWidth + margin);
    EXPECT_EQ(word.width(), wordOneLine.width());
    EXPECT_EQ(word.height(), wordOneLine.height());

    // A phrase wraps into two lines at full size.
    look.maxWidth = 520;
    const Surface phrase = renderText("Enter your year of birth", look);
    TextLook unbounded = look;
    unbounded.maxWidth = 0;
    const Surface phraseOneLine = renderText("Enter your year of birth", unbounded);
    EXPECT_LE(phrase.width(), look.maxWidth + margin);
    EXPECT_GT(phrase.height(), phraseOneLine.height() * 1.6);

    // Other scripts come from the fallback fonts; right-to-left text is laid out too.
    for (const char* text : {"الديناصورات", "ไดโนเสาร์", "きょうりゅう", "恐龍", "ദിനോസറുകൾ", "דינוזאורים"}) {
        const Surface s = renderText(text, look);
        EXPECT_FALSE(s.empty()) << text;
        EXPECT_GT(s.width(), 60) << text;
    }
    EXPECT_TRUE(renderText("", look).empty());
}

// ---- The tree -------------------------------------------------------------------------------------

TEST(MenuArtTree, EveryPictureIsBuiltListedAndLoadableAndARebuildSkipsEverything) {
    const fs::path out = freshDir("tree");
    const assetgen::BuildContext ctx{out, kAssets, kArt, false, 2};
    ASSERT_TRUE(assetgen::generateMenuArt(ctx));
    const auto files = assetgen::menuArtFiles(ctx);

    // Everything the tool makes is a name the game asks for (the shared list), so the tree check
    // covers it and no stray file ships.
    const auto required = listLines(kAssets / "required-files.txt");
    const std::set<std::string> listed(required.begin(), required.end());
    for (const auto& name : files) EXPECT_TRUE(listed.count(name)) << name;

    // Every picture decodes; every language folder holds every localised picture.
    for (const auto& name : files) {
        if (name.size() < 4 || name.substr(name.size() - 4) != ".png") continue;
        cairo_surface_t* s = cairo_image_surface_create_from_png((out / name).c_str());
        EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << name;
        EXPECT_GT(cairo_image_surface_get_width(s), 0) << name;
        cairo_surface_destroy(s);
    }
    std::set<std::string> folders;
    for (const auto& line : listLines(kAssets / "strings/languages.txt")) folders.insert(line.substr(line.find(' ') + 1));
    ASSERT_EQ(folders.size(), 42u);
    for (const auto& folder : folders)
        for (const auto& picture : assetgen::menuArtLocalisedImages())
            EXPECT_TRUE(fs::is_regular_file(out / "localization" / folder / picture)) << folder << "/" << picture;
    // Translated words are drawn, not copies of the English picture.
    EXPECT_NE(readFile(out / "localization/German/t-dolls.png"), readFile(out / "localization/English/t-dolls.png"));
    EXPECT_NE(readFile(out / "localization/Japanese/For_parents.png"),
              readFile(out / "localization/English/For_parents.png"));

    // The skeletons load from the tree as the game loads them, page included.
    for (const std::string stem : {"main_menu/zoo", "main_menu/dinosaurs", "main_menu/clouds", "intro/intro"}) {
        SCOPED_TRACE(stem);
        const fs::path dir = (out / stem).parent_path();
        const auto atlas = skel::Atlas::parse(readFile(out / (stem + ".atlas")), dir.string(), stem);
        const auto data = skel::SkeletonJson::read(readFile(out / (stem + ".json")), atlas, 0.5f, stem);
        EXPECT_NE(data->findAnimation(stem == "intro/intro" ? "intro" : "idle"), nullptr);
        ASSERT_EQ(atlas.pages().size(), 1u);
        cairo_surface_t* page = cairo_image_surface_create_from_png(atlas.pages()[0].file.c_str());
        EXPECT_EQ(cairo_image_surface_get_width(page), atlas.pages()[0].width);
        EXPECT_EQ(cairo_image_surface_get_height(page), atlas.pages()[0].height);
        cairo_surface_destroy(page);
    }

    // A second build writes nothing; a lost picture comes back with the same bytes.
    std::map<std::string, fs::file_time_type> times;
    for (const auto& name : files) times[name] = fs::last_write_time(out / name);
    const std::string thai = readFile(out / "localization/Thai/t-music.png");
    ASSERT_TRUE(assetgen::generateMenuArt(ctx));
    for (const auto& [name, time] : times) EXPECT_EQ(fs::last_write_time(out / name), time) << name;
    fs::remove(out / "localization/Thai/t-music.png");
    ASSERT_TRUE(assetgen::generateMenuArt(ctx));
    EXPECT_EQ(readFile(out / "localization/Thai/t-music.png"), thai);
}

TEST(MenuArtTree, AMissingTranslationFailsTheBuildInsteadOfFallingBack) {
    // A source folder with two languages, German lacking the gate's question.
    const fs::path src = freshDir("source"), out = freshDir("broken");
    fs::create_directories(src / "strings");
    std::ofstream(src / "strings/languages.txt") << "de German\nen English\n";
    fs::copy_file(kAssets / "strings/keys.txt", src / "strings/keys.txt");
    fs::copy_file(kAssets / "strings/English.json", src / "strings/English.json");
    std::string german = readFile(kAssets / "strings/German.json");
    const size_t at = german.find(",\n  \"parental_gate_question\"");
    ASSERT_NE(at, std::string::npos);
    german = german.substr(0, at) + "\n}\n";
    std::ofstream(src / "strings/German.json") << german;

    const assetgen::BuildContext ctx{out, src, kArt, false, 2};
    EXPECT_FALSE(assetgen::generateMenuArt(ctx));
    EXPECT_TRUE(fs::is_regular_file(out / "localization/English/parental_gate_title.png"));
    EXPECT_FALSE(fs::exists(out / "localization/German/parental_gate_title.png"));
}

}  // namespace
