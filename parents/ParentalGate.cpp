/*
 * Puts a panel over a game layer, collects four digits and reports whether the year they form
 * gives an age within the configured range. show() switches the layer's controls off and attaches
 * the gate, and init() builds the nodes and flies the panel in. Each pad tap goes through
 * pushNumber(), and the fourth digit leads to answerComplete(), which plays the verdict and then
 * calls closePopup(); the close button and the area outside the panel call it directly with false.
 * _busy keeps a second closing from starting while a check or a fly-out runs. After the fly-out
 * the layer gets its controls back and the callbacks run.
 */
#include "parents/ParentalGate.h"

#include <chrono>
#include <ctime>

#include "app/BuildSettings.h"
#include "app/actions/ActionHelpers.h"
#include "app/layout/ScreenMetrics.h"
#include "app/locale/Locale.h"
#include "app/sound/SoundManager.h"
#include "app/GameLayer.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"

ParentalGate* ParentalGate::_activeInstance = nullptr;

namespace {

constexpr const char* kFolder = "parental-gate/";
constexpr int kBehind = -100;
constexpr int kOnPanel = 10;
constexpr int kShieldZ = 10000;

std::string image(const std::string& name) { return std::string(kFolder) + name; }

// Makes an invisible button cover `size` (points), whatever size its image has.
void cover(engine::ui::Button* button, const engine::Size& size) {
    // A stretched image needs a real size to divide by: 10 x 10 points covering 1000 x 500 gets
    // the scales 100 and 50. Without one, the content size is set directly, once the button no
    // longer takes it from its image.
    const engine::Size own = button->getContentSize();
    if (own.width > 0 && own.height > 0) {
        button->setScale(size.width / own.width, size.height / own.height);
    } else {
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(size);
    }
}

}  // namespace

// The gate is autoreleased, so the layer's child list is what keeps it alive and the returned
// pointer is only borrowed. Null, for no layer or a failed build, is the caller's only sign:
// neither callback runs then.
ParentalGate* ParentalGate::show(GameLayer* layer, SuccessCallback onSuccess, ResultCallback onResult) {
    if (!layer) return nullptr;
    layer->setControlsEnabled(false);
    auto* gate = new ParentalGate();
    gate->_layer = layer;
    gate->_onSuccess = std::move(onSuccess);
    gate->_onResult = std::move(onResult);
    if (!gate->init()) {
        // Without the gate nothing adult-only may happen: report failure and give the layer back.
        gate->release();
        engine::logAt(engine::LogLevel::Error, "ParentalGate: could not be built");
        layer->setControlsEnabled(true);
        return nullptr;
    }
    gate->autorelease();
    layer->addChild(gate, kZOrder);
    _activeInstance = gate;
    return gate;
}

ParentalGate::~ParentalGate() {
    // A newer gate may have taken the pointer by the time an older one is destroyed, and must keep
    // it.
    if (_activeInstance == this) _activeInstance = nullptr;
}

engine::ui::Button* ParentalGate::makeButton(const std::string& normal, const std::string& pressed) {
    // An empty `pressed` is passed on as it is, since image("") would give the bare folder name.
    auto* button = engine::ui::Button::create(image(normal), pressed.empty() ? "" : image(pressed));
    _controls.emplace_back(button);
    return button;
}

engine::ui::Button* ParentalGate::makeAbsorber(const engine::Size& size) {
    // Not one of the controls: it stays on while they are off (flying, checking), or a touch would
    // fall through the gate to the screen below it.
    auto* absorber = engine::ui::Button::create(image("empty-button.png"));
    cover(absorber, size);
    return absorber;
}

bool ParentalGate::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size screen = getScreenSize();
    const engine::Vec2 middle = getScreenMiddlePosition();

    // 1. Dimming.
    _dim = engine::LayerColor::create(engine::Color4B::BLACK, screen.width + 20, screen.height + 20);
    _dim->setAnchorPoint({0, 0});
    _dim->setPosition(0, 0);
    _dim->setOpacity(0);
    addChild(_dim.get());
    _dim->runAction(aaaFadeTo(0.5f, 200, -1));

    // 2. Touch absorbers: one that only absorbs, one that closes the gate when tapped.
    auto* absorber = makeAbsorber(screen);
    absorber->setPosition(middle);
    addChild(absorber, kBehind);
    _outsideArea = makeButton("empty-button.png", "");
    cover(_outsideArea.get(), screen);
    _outsideArea->setPosition(middle);
    // One step above the absorber, so this button gets the tap while it is on. Once it is off, the
    // absorber beneath still holds the touch.
    addChild(_outsideArea.get(), kBehind + 1);
    _outsideArea->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
        // closePopup() checks _busy too, but only after the area would have been switched off for
        // good by a tap that closes nothing.
        if (type != engine::ui::TouchEventType::ENDED || _busy) return;
        switchOffOutsideArea();
        closePopup(false);
    });

    // 3. The panel.
    _panel = engine::Sprite::create(image("bg.png"));
    if (!_panel) return false;
    const float w = _panel->getContentSize().width, h = _panel->getContentSize().height;
    // The scale at the end of init() divides by these sizes. Returning false makes show() hand the
    // layer back.
    if (w <= 0 || h <= 0) return false;
    addChild(_panel.get(), 1);
    _panelCenter = middle;
    // Right of the screen and two panel heights below its middle; closePopup() flies the panel
    // back to this same point.
    _panelStart = {screen.width + w / 2, middle.y - 2 * h};

    // 4. Close.
    _closeButton = makeButton("close_button.png", "");
    // Children are placed in fractions of the panel's unscaled size, because the panel's own
    // scale, set last, carries them along.
    _closeButton->setPosition(0.925f * w, 0.925f * h);
    _panel->addChild(_closeButton.get(), kOnPanel);
    _closeButton->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::ENDED) return;
        switchOffOutsideArea();
        SoundManager::playButtonClick();
        closePopup(false);
    });

    // 5. The question.
    if (auto* title = engine::Sprite::create(Locale::localizedPathForResource("parental_gate_title.png", ""))) {
        title->setPosition(0.5f * w, 0.85f * h);
        _panel->addChild(title, kOnPanel);
    }

    // 6. Fields.
    for (int k = 0; k < 4; ++k) {
        engine::Sprite* field = engine::Sprite::create(image("field.png"));
        // An empty sprite stands in for a missing image, so the lookups by tag still find a node
        // to hold the digit.
        if (!field) field = engine::Sprite::create();
        field->setTag(kFieldTag + k);
        field->setPosition((0.14f + 0.2f * static_cast<float>(k)) * w, 0.58f * h);
        _panel->addChild(field, kOnPanel);
    }

    // 7. Back.
    _backButton = makeButton("back_button_normal.png", "back_button_press.png");
    _backButton->setPosition(0.9f * w, 0.58f * h);
    _panel->addChild(_backButton.get(), kOnPanel);
    _backButton->addTouchEventListener([this](engine::Ref*, engine::ui::TouchEventType type) {
        if (type != engine::ui::TouchEventType::ENDED) return;
        switchOffOutsideArea();   // from now on only the close button abandons the gate
        SoundManager::playButtonClick();
        popNumber();
    });

    // 8. Touches on the panel stop at the panel.
    auto* panelAbsorber = makeAbsorber({w, h});
    panelAbsorber->setPosition(w / 2, h / 2);
    _panel->addChild(panelAbsorber, kBehind);

    // 9. The pad.
    for (int i = 0; i < 10; ++i) {
        // The pad runs 1 to 5 in the upper row and 6 to 9, then 0, in the lower: i = 9 gives 10 %
        // 10 = 0. getNumberButton() relies on this order.
        const int digit = (i + 1) % 10;
        auto* button = makeButton("number_button_normal.png", "number_button_press.png");
        button->setPosition((0.136f + static_cast<float>(i % 5) * 0.182f) * w, (i < 5 ? 0.347f : 0.154f) * h);
        _panel->addChild(button, kOnPanel);
        if (auto* label = engine::Sprite::create(image(std::to_string(digit) + "_w.png"))) {
            const engine::Size size = button->getContentSize();
            label->setPosition(size.width / 2, size.height / 2);
            button->addChild(label, 1);
        }
        button->addTouchEventListener([this, button, digit](engine::Ref*, engine::ui::TouchEventType type) {
            if (type != engine::ui::TouchEventType::ENDED) return;
            // The bounce is only a look: a fast second tap on the same digit ("1988") counts too,
            // and starts the bounce again from the button's normal size.
            button->stopActionByTag(kPressBounceTag);
            button->setScale(1.0f);
            button->runAction(aaaSequence({aaaScaleTo(Ease::SineOut, 0.05f, 1.1f, -1),
                                           aaaScaleTo(Ease::SineIn, 0.05f, 1.0f, -1)},
                                          kPressBounceTag));
            SoundManager::playButtonClick();
            pushNumber(digit);
            // Read after the push, so the fourth digit itself starts the check. answerComplete()
            // begins by switching the controls off, which keeps further taps from starting another
            // one.
            if (_digits.size() == 4) answerComplete();
        });
        _numberButtons.emplace_back(button);
    }

    // 10. Fly in, controls off until it has landed.
    setAllControlsEnabled(false);
    _panel->setPosition(_panelStart);
    _panel->setRotation(-90);
    _panel->runAction(aaaSpawn({aaaMoveTo(Ease::BackOut, kFlyInSeconds, _panelCenter, -1),
                                aaaRotateTo(Ease::SineOut, kFlyInSeconds, 0, -1)},
                               -1));
    // Runs on the gate for as long as the panel flies. _busy is cleared along with the controls
    // coming on, because closePopup() does nothing while it is set.
    runAction(aaaSequence({aaaDelay(kFlyInSeconds, -1), engine::CallFunc::create([this] {
                               setAllControlsEnabled(true);
                               _busy = false;
                           })},
                          -1));

    // 11. Size.
    const float shorter = getConstantValue(1);
    // On a wide screen the panel's height becomes 0.8 of `shorter`, otherwise its width becomes
    // 0.9 of it. With `shorter` 600 and a panel 500 high, the wide case gives 0.96.
    _panel->setScale(screen.width > screen.height ? 0.8f * shorter / h : 0.9f * shorter / w);
    return true;
}

engine::ui::Button* ParentalGate::getNumberButton(int digit) const {
    // Undoes the pad's order: digit 1 is at index 0, 9 at 8 and 0 at 9.
    const int index = digit == 0 ? 9 : digit - 1;
    return index >= 0 && index < static_cast<int>(_numberButtons.size()) ? _numberButtons[index].get() : nullptr;
}

void ParentalGate::setAllControlsEnabled(bool enabled) {
    for (auto& control : _controls) {
        // The outside area stays off once it has been switched off.
        if (control == _outsideArea && enabled && _outsideAreaOff) continue;
        control->setEnabled(enabled);
        // Set even when switching off, so the buttons keep their normal look while the gate flies
        // or checks.
        control->setBright(true);
    }
}

void ParentalGate::switchOffOutsideArea() {
    // Nothing here clears this flag, so a later setAllControlsEnabled(true) leaves the area off.
    _outsideAreaOff = true;
    if (_outsideArea) _outsideArea->setEnabled(false);
}

void ParentalGate::pushNumber(int digit) {
    if (_digits.size() >= 4 || digit < 0 || digit > 9) return;
    _digits.push_back(digit);
    // The size already counts the new digit, so the first one goes to kFieldTag + 0. The digit is
    // stored before its image is made: if the image is missing, it still counts towards the
    // answer.
    engine::Node* field = _panel->getChildByTag(kFieldTag - 1 + static_cast<int>(_digits.size()));
    engine::Sprite* shown = engine::Sprite::create(image(std::to_string(digit) + "_b.png"));
    if (!field || !shown) return;
    shown->setTag(kDigitTag);
    shown->setPosition(field->getContentSize().width / 2, field->getContentSize().height / 2);
    shown->setScale(0);
    field->addChild(shown);
    shown->runAction(aaaScaleTo(Ease::None, 0.1f, 1.0f, -1));
}

void ParentalGate::popNumber() {
    if (_digits.empty()) return;
    // Looked up before the pop, while the size still points at the last filled field: with three
    // digits that is kFieldTag + 2.
    engine::Node* field = _panel->getChildByTag(kFieldTag - 1 + static_cast<int>(_digits.size()));
    _digits.pop_back();
    engine::Node* shown = field ? field->getChildByTag(kDigitTag) : nullptr;
    if (!shown) return;
    // A quick tap on back can come while the digit is still growing, and that action would work
    // against the shrinking.
    shown->stopAllActions();
    shown->setTag(-1);   // the next digit of this field is a new image
    shown->runAction(aaaSequence({aaaScaleTo(Ease::None, 0.1f, 0.0f, -1),
                                  engine::CallFunc::create([shown] { shown->removeFromParent(); })},
                                 -1));
}

int ParentalGate::prepareAnswer() const {
    std::string text;
    for (int digit : _digits) text += std::to_string(digit);
    // The digits 1, 9, 8, 4 give 1984, and leading zeros vanish. std::stoi throws on an empty
    // string, hence the 0; the limit of four digits in pushNumber() keeps the value well within an
    // int.
    return text.empty() ? 0 : std::stoi(text);
}

int ParentalGate::currentYear() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900. The year is that of the device's clock in its local time zone.
    return local.tm_year + 1900;
}

bool ParentalGate::checkAnswer(int year) {
    // Whole calendar years, without regard to the birthday: in 2020 the answer 1984 gives 36 even
    // in January. Both bounds are inclusive.
    const int age = currentYear() - year;
    return age >= BuildSettings::kParentalGateYoungestAge && age <= BuildSettings::kParentalGateOldestAge;
}

void ParentalGate::answerComplete() {
    setAllControlsEnabled(false);
    _busy = true;
    std::vector<engine::Node*> shown;
    for (int k = 0; k < 4; ++k) {
        engine::Node* field = _panel->getChildByTag(kFieldTag + k);
        // A digit whose image could not be made is left out of the animation only; the delays
        // before closing do not depend on how many are shown.
        if (engine::Node* digit = field ? field->getChildByTag(kDigitTag) : nullptr) shown.push_back(digit);
    }
    engine::RefPtr<ParentalGate> self = this;
    auto finish = [self](bool success) {
        return engine::CallFunc::create([self, success] {
            // Must come before the call, as closePopup() returns at once while _busy is set.
            self->_busy = false;
            self->closePopup(success);
        });
    };
    if (checkAnswer(prepareAnswer())) {
        switchOffOutsideArea();
        runAction(aaaSequence({aaaDelay(0.7f, -1), aaaSoundEffect(kRightEffect, 1.0f, false)}, -1));
        for (size_t k = 0; k < shown.size(); ++k) {   // a wave: one grows while the one before shrinks
            shown[k]->runAction(aaaSequence({aaaDelay(0.7f + 0.2f * static_cast<float>(k), -1),
                                             aaaScaleTo(Ease::SineIn, 0.2f, 1.5f, -1),
                                             aaaScaleTo(Ease::SineOut, 0.2f, 1.0f, -1)},
                                            -1));
        }
        // The last digit starts at 0.7 + 0.6 = 1.3 s and takes 0.4 s, so the panel leaves at 1.7
        // s, just as the wave ends.
        runAction(aaaSequence({aaaDelay(0.7f + 0.2f * 4 + 0.2f, -1), finish(true)}, -1));
    } else {
        runAction(aaaSequence({aaaDelay(0.4f, -1), aaaSoundEffect(kWrongEffect, 1.0f, false)}, -1));
        // A fifth of a digit's width, out and back, so each digit ends where it started.
        const float shake = shown.empty() ? 0 : 0.2f * shown.front()->getContentSize().width;
        for (engine::Node* digit : shown) {
            digit->runAction(aaaSequence({aaaDelay(0.4f, -1), aaaMoveByX(Ease::SineIn, 0.1f, -shake, -1),
                                          aaaMoveByX(Ease::SineIn, 0.1f, shake, -1)},
                                         -1));
        }
        // 0.4 s of waiting, 0.2 s of shaking and 0.5 s of rest. A wrong answer closes the gate;
        // there is no second try on the same panel.
        runAction(aaaSequence({aaaDelay(0.4f + 0.2f + 0.5f, -1), finish(false)}, -1));
    }
}

void ParentalGate::closePopup(bool success) {
    engine::log("ParentalGate::closePopup()");
    if (_busy) return;
    // Stays set from here on, so later calls return above and the result is reported once.
    _busy = true;
    setAllControlsEnabled(false);
    _dim->runAction(aaaFadeOut(kFlyOutSeconds, -1));
    _panel->runAction(aaaSpawn({aaaMoveTo(Ease::BackIn, kFlyOutSeconds, _panelStart, -1),
                                aaaRotateTo(Ease::SineIn, kFlyOutSeconds, -90, -1)},
                               -1));
    // Lies over the panel as well and, not being one of the controls, stays on to catch touches
    // during the fly-out.
    auto* shield = makeAbsorber(getScreenSize());
    shield->setPosition(getScreenMiddlePosition());
    addChild(shield, kShieldZ);

    // removeFromParent() drops the layer's hold on the gate; this reference keeps its members
    // valid to the end of the callback.
    engine::RefPtr<ParentalGate> self = this;
    runAction(aaaSequence({aaaDelay(kFlyOutSeconds, -1), engine::CallFunc::create([self, success] {
                               self->switchOffOutsideArea();
                               // Before the callbacks, so that one which switches the layer's
                               // controls off again, by showing another gate for instance, has the
                               // last word.
                               if (self->_layer) self->_layer->setControlsEnabled(true);
                               if (success && self->_onSuccess) self->_onSuccess();
                               if (self->_onResult) self->_onResult(success);
                               self->removeFromParent();
                               // A callback may have shown a new gate by now, and then the pointer
                               // belongs to that one.
                               if (_activeInstance == self.get()) _activeInstance = nullptr;
                           })},
                          -1));
}
