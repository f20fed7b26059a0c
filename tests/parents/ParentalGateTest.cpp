// The parental gate: fly-in, the pad, the fields, back and close, outside taps, the answer check.
#include "parents/ParentalGate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/BuildSettings.h"
#include "app/GameLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "tests/engine/audio/SoundFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneHarness.h"

namespace {

// Stands in for the screen that opens the gate. It passes each switch of its controls on to
// GameLayer and keeps a record, so tests can check both the order and the number of switches.
class HostLayer : public GameLayer {
public:
    static HostLayer* create() {
        auto* layer = new HostLayer();
        layer->init();
        // The new layer goes to the autorelease pool, so it needs an owner soon. SetUp adds it to
        // the scene right after creating it.
        layer->autorelease();
        return layer;
    }
    void setControlsEnabled(bool enabled) override {
        GameLayer::setControlsEnabled(enabled);
        changes.push_back(enabled);
    }
    // One entry per call, oldest first, even when the value does not change. A gate that opens and
    // closes once leaves {false, true}.
    std::vector<bool> changes;
};

// Writes a picture of one flat colour, first making its folders, because the gate's files lie in
// subfolders the scratch folder does not have yet.
void writeImage(const std::string& path, int w, int h, engine::Color4B c) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The cast comes before the multiplication, so the whole product is computed as size_t rather
    // than int.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r; px[i + 1] = c.g; px[i + 2] = c.b; px[i + 3] = c.a;
    }
    engine::Image image;
    ASSERT_TRUE(image.initWithRawData(px, w, h, false));
    ASSERT_TRUE(image.saveToFile(path));
}

// Shared set-up for the gate tests. SetUp writes the gate's pictures and sounds to a scratch
// folder, installs the recording audio backend and runs a scene with a HostLayer. A test then
// calls showGate, lets the fly-in end, taps, and reads what the callbacks left in `results` and
// `successes`.
class ParentalGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.ok());
        const std::string root = dir.path() + "/parental-gate/";
        // Smaller than the 400 x 300 screen, which leaves room around it for the `outside` tap
        // point.
        writeImage(root + "bg.png", 300, 200, {240, 240, 250, 255});
        writeImage(root + "empty-button.png", 4, 4, {0, 0, 0, 0});
        writeImage(root + "close_button.png", 24, 24, {200, 0, 0, 255});
        writeImage(root + "field.png", 40, 40, {255, 255, 255, 255});
        for (const char* name : {"back_button_normal.png", "back_button_press.png", "number_button_normal.png",
                                 "number_button_press.png"}) {
            writeImage(root + name, 36, 30, {0, 120, 200, 255});
        }
        // Each digit needs two pictures, a white "_w" and a black "_b" one, which makes twenty
        // files.
        for (int d = 0; d < 10; ++d) {
            writeImage(root + std::to_string(d) + "_w.png", 10, 14, {255, 255, 255, 255});
            writeImage(root + std::to_string(d) + "_b.png", 10, 14, {0, 0, 0, 255});
        }
        writeImage(dir.path() + "/localization/English/parental_gate_title.png", 200, 30, {0, 0, 0, 255});
        for (const char* sound : {"click.wav", "parental-right.wav", "parental-wrong.wav"}) {
            std::ofstream(dir.path() + "/" + sound, std::ios::binary) << sound_fixtures::wav({});
        }
        engine::FileUtils::getInstance()->setSearchPaths({dir.path() + "/"});
        auto backend = std::make_unique<engine::RecordingBackend>();
        // The pointer is taken before the move, since the unique_ptr is empty afterwards. The
        // audio engine owns the backend; `audio` only looks at it.
        audio = backend.get();
        engine::AudioEngine::setBackend(std::move(backend));

        host = HostLayer::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(host);
        h.run(scene);
    }
    void TearDown() override { engine::FileUtils::destroyInstance(); }

    ParentalGate* showGate() {
        // The first callback counts right answers and the second notes the outcome of every
        // closing, so a right answer reaches both. Both capture the fixture. `gate` is not cleared
        // when the gate removes itself, so call showGate again before using it after a close.
        gate = ParentalGate::show(
            host, [this] { ++successes; }, [this](bool ok) { results.push_back(ok); });
        return gate;
    }
    // The world point at the middle of a node.
    static engine::Vec2 middleOf(engine::Node* node) {
        const engine::Size s = node->getContentSize();
        // The middle is taken in the node's own coordinates and then converted, so the node's
        // position and scale are accounted for.
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // Takes only the characters 0 to 9 and needs a gate that is showing and past its fly-in. The
    // pause after each tap also follows the fourth digit, so the last 0.2 s already runs during
    // the answer check.
    void tapDigits(const std::string& digits) {
        for (char c : digits) {
            h.tap(middleOf(gate->getNumberButton(c - '0')));
            h.advance(0.2f);
        }
    }

    testing_support::RenderScratchDir dir;
    testing_support::SceneHarness h{400, 300};
    engine::RecordingBackend* audio = nullptr;
    HostLayer* host = nullptr;
    ParentalGate* gate = nullptr;
    int successes = 0;
    std::vector<bool> results;
    const engine::Vec2 outside{10, 10};
};

TEST_F(ParentalGateTest, ShowingSwitchesTheLayerOffAndClosingBackOn) {
    ASSERT_NE(showGate(), nullptr);
    EXPECT_EQ(ParentalGate::getActiveInstance(), gate);
    EXPECT_EQ(gate->getLocalZOrder(), ParentalGate::kZOrder);
    // Checked before any time passes: the layer is switched off by show itself, not at the end of
    // the fly-in.
    ASSERT_EQ(host->changes, std::vector<bool>{false});
    // Long enough for the fly-in: the gate is still busy after about 0.5 s and ready after 0.8 s,
    // as the next test checks. The 0.6 s after a close likewise covers the fly-out.
    h.advance(0.8f);
    h.tap(outside);
    h.advance(0.6f);
    EXPECT_EQ(host->changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(ParentalGate::getActiveInstance(), nullptr);
    EXPECT_TRUE(host->getChildren().empty()) << "the gate removed itself";
}

TEST_F(ParentalGateTest, OutsideTapsDuringTheFlyInDoNothing) {
    showGate();
    h.advance(0.3f);
    h.tap(outside);
    h.advance(0.2f);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(gate->isBusy());
    h.advance(0.3f);
    EXPECT_FALSE(gate->isBusy());
    // The same tap that was ignored in flight now closes the gate, so the earlier silence was due
    // to the fly-in and not to a missed point.
    h.tap(outside);
    h.advance(0.6f);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(ParentalGateTest, NoTouchFallsThroughToTheScreenBelowWhileTheGateIsShown) {
    // A button under the gate that covers the whole screen, as the buttons of the page or menu do.
    int below = 0;
    auto* under = engine::ui::Button::create(dir.path() + "/parental-gate/empty-button.png");
    ASSERT_NE(under, nullptr);
    // The picture is 4 x 4, so the scale is 100 across and 75 up, which stretches it over the full
    // 400 x 300 screen.
    under->setScale(400 / under->getContentSize().width, 300 / under->getContentSize().height);
    under->setPosition({200, 150});
    under->addTouchEventListener([&below](engine::Ref*, engine::ui::TouchEventType type) {
        // A tap sends several touch events; counting only ENDED makes one tap add one.
        if (type == engine::ui::TouchEventType::ENDED) ++below;
    });
    host->addChild(under);
    h.step();
    h.tap(outside);
    // This first hit proves that the button can be reached. Without it, an unchanged count later
    // would say nothing about the gate.
    ASSERT_EQ(below, 1) << "the button below takes taps while there is no gate";

    showGate();
    h.advance(0.3f);   // flying in: the controls are off
    h.tap(outside);
    h.tap(middleOf(gate->getPanel()));
    h.advance(0.5f);
    // A wrong answer, so the gate later reports false and goes away by itself.
    tapDigits("0000");   // checking: the controls are off again
    h.tap(outside);
    h.tap(middleOf(gate->getNumberButton(5)));
    EXPECT_EQ(below, 1) << "the gate took every touch";
    // Covers the rest of the check and the fly-out, so the gate is gone before the last tap.
    h.advance(3.0f);
    ASSERT_EQ(results, std::vector<bool>{false});
    h.tap(outside);
    EXPECT_EQ(below, 2) << "the screen below has its touches back once the gate has gone";
}

TEST_F(ParentalGateTest, AfterBackOnlyTheCloseButtonAbandonsTheGate) {
    showGate();
    h.advance(0.8f);
    // Drops any sounds recorded while the gate opened, so the single Play counted below belongs to
    // the back button.
    audio->clearCalls();
    h.tap(middleOf(gate->getBackButton()));   // no digits: only the click
    EXPECT_EQ(audio->getCalls(engine::AudioOp::Play).size(), 1u);
    EXPECT_TRUE(gate->getDigits().empty());
    // The same tap closes a gate whose back button was never pressed. Here that one press, even
    // with no digit to remove, has turned this way out off.
    h.tap(outside);
    h.advance(0.6f);
    EXPECT_TRUE(results.empty()) << "outside taps no longer close the gate";
    h.tap(middleOf(gate->getCloseButton()));
    h.advance(0.6f);
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(ParentalGateTest, BackRemovesTheLastDigit) {
    showGate();
    h.advance(0.8f);
    tapDigits("19");
    ASSERT_EQ(gate->getDigits(), (std::vector<int>{1, 9}));
    h.tap(middleOf(gate->getBackButton()));
    h.advance(0.2f);
    EXPECT_EQ(gate->getDigits(), std::vector<int>{1});
    // Fields are tagged kFieldTag plus a position counted from 0, so + 1 is the second field. Its
    // digit node must go along with the stored 9.
    EXPECT_EQ(gate->getPanel()->getChildByTag(ParentalGate::kFieldTag + 1)->getChildByTag(ParentalGate::kDigitTag),
              nullptr);
    tapDigits("8");
    EXPECT_EQ(gate->getDigits(), (std::vector<int>{1, 8}));
}

TEST_F(ParentalGateTest, AnswersAreCheckedOnTheFourthDigit) {
    // Taken from the gate itself, so the cases move with the calendar instead of relying on fixed
    // years.
    const int year = ParentalGate::currentYear();
    struct Case {
        std::string digits;
        bool right;
    };
    // The digits are read as a birth year: 30 years ago is accepted, while the year 0, next year
    // and 5 years ago are all outside the accepted ages.
    const Case cases[] = {
        {std::to_string(year - 30), true},
        {"0000", false},
        {std::to_string(year + 1), false},
        {std::to_string(year - 5), false},
    };
    for (const Case& c : cases) {
        // All cases share one fixture, so the notes of the case before must go; the checks below
        // expect exactly one result.
        results.clear();
        successes = 0;
        showGate();
        h.advance(0.8f);
        tapDigits(c.digits);
        EXPECT_EQ(gate->getDigits().size(), 4u) << c.digits;
        EXPECT_TRUE(gate->isBusy()) << "the pad is off while the answer is checked";
        h.tap(middleOf(gate->getNumberButton(5)));   // a fifth digit
        EXPECT_EQ(gate->getDigits().size(), 4u);
        // Lets the check and the fly-out finish, so the next case opens a new gate rather than
        // meeting the old one.
        h.advance(3.0f);
        EXPECT_EQ(results, std::vector<bool>{c.right}) << c.digits;
        EXPECT_EQ(successes, c.right ? 1 : 0) << c.digits;
    }
}

TEST_F(ParentalGateTest, TheAcceptedAgesAreInclusive) {
    const int year = ParentalGate::currentYear();
    EXPECT_TRUE(ParentalGate::checkAnswer(year - BuildSettings::kParentalGateYoungestAge));
    EXPECT_TRUE(ParentalGate::checkAnswer(year - BuildSettings::kParentalGateOldestAge));
    // A later birth year means a younger person, so + 1 is just too young, and - 1 on the next
    // line is just too old.
    EXPECT_FALSE(ParentalGate::checkAnswer(year - BuildSettings::kParentalGateYoungestAge + 1));
    EXPECT_FALSE(ParentalGate::checkAnswer(year - BuildSettings::kParentalGateOldestAge - 1));
}

TEST_F(ParentalGateTest, FastTapsOnTheSameDigitAllCount) {
    showGate();
    h.advance(0.8f);
    // "1988" typed fast: the second 8 comes while the first one's press bounce still runs.
    for (int digit : {1, 9, 8}) {
        const engine::Vec2 at = middleOf(gate->getNumberButton(digit));
        // No time is advanced between the digits, unlike in tapDigits, so the bounces are still
        // running when the next touch comes.
        h.touchDown(at);
        h.touchUp(at);
    }
    engine::ui::Button* eight = gate->getNumberButton(8);
    // Guards the point of the test: if the bounce had already ended, the second 8 would be an
    // ordinary tap.
    ASSERT_GT(eight->getNumberOfRunningActions(), 0u) << "the bounce is running";
    h.tap(middleOf(eight));
    EXPECT_EQ(gate->getDigits(), (std::vector<int>{1, 9, 8, 8}));
    h.advance(0.3f);
    // A restart that took the scale in mid-bounce as its base would leave the button slightly too
    // large or too small.
    EXPECT_FLOAT_EQ(eight->getScale(), 1.0f) << "the restarted bounce ends at the normal size";
}

TEST_F(ParentalGateTest, ClosingLogsAndIgnoresASecondClose) {
    // Created before the gate is shown, so the capture is in place when closePopup writes its
    // line.
    testing_support::LogCapture log;
    showGate();
    h.advance(0.8f);
    gate->closePopup(false);
    gate->closePopup(true);   // busy flying out: ignored
    h.advance(0.6f);
    EXPECT_TRUE(log.contains("ParentalGate::closePopup()"));
    // The first close decides the outcome. Had the second got through, there would be another
    // result or a counted success.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(successes, 0);
}

}  // namespace
