#pragma once
// ParentalGate: a modal panel in front of everything meant for adults. It asks for the adult's
// year of birth as four digits on a number pad and lets the protected action go ahead only when
// the age (this calendar year minus the answer) lies within the accepted range of the build
// settings. A wrong or abandoned answer closes the gate and reports failure; one question per
// showing.
//
// The gate is a layer added over the calling layer (z-order 100000), whose controls are off while
// it is shown and on again when it has closed. Flying in (0.7 s) and out (0.5 s) and checking an
// answer keep it busy: no input is taken then. `getActiveInstance` is the gate while it is shown.
// Positions inside the panel are fractions of its unscaled size.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"

class GameLayer;

class ParentalGate : public engine::Layer {
public:
    using SuccessCallback = std::function<void()>;
    using ResultCallback = std::function<void(bool)>;

    static constexpr int kZOrder = 100000;
    static constexpr int kFieldTag = 100;   // fields 100..103
    static constexpr int kDigitTag = 1;     // the digit image inside a field
    static constexpr int kPressBounceTag = 4711;   // a number button's press bounce
    static constexpr float kFlyInSeconds = 0.7f;
    static constexpr float kFlyOutSeconds = 0.5f;
    static constexpr const char* kRightEffect = "parental-right";
    static constexpr const char* kWrongEffect = "parental-wrong";

    // Switches the layer's controls off, adds a new gate over it and returns the gate.
    static ParentalGate* show(GameLayer* layer, SuccessCallback onSuccess, ResultCallback onResult);
    static ParentalGate* getActiveInstance() { return _activeInstance; }

    void pushNumber(int digit);
    void popNumber();
    int prepareAnswer() const;          // the digits as one number (leading zeros vanish)
    static bool checkAnswer(int year);  // an adult of the accepted ages was born that year
    static int currentYear();           // the local calendar year
    void setAllControlsEnabled(bool enabled);
    void closePopup(bool success);

    // For tests: the controls and the panel.
    bool isBusy() const { return _busy; }
    const std::vector<int>& getDigits() const { return _digits; }
    engine::ui::Button* getOutsideArea() const { return _outsideArea.get(); }
    engine::ui::Button* getCloseButton() const { return _closeButton.get(); }
    engine::ui::Button* getBackButton() const { return _backButton.get(); }
    engine::ui::Button* getNumberButton(int digit) const;   // the button showing `digit`
    engine::Sprite* getPanel() const { return _panel.get(); }

protected:
    ParentalGate() = default;
    ~ParentalGate() override;
    bool init() override;

private:
    static ParentalGate* _activeInstance;

    engine::ui::Button* makeButton(const std::string& normal, const std::string& pressed);   // a control
    engine::ui::Button* makeAbsorber(const engine::Size& size);   // always on, swallows touches
    void answerComplete();
    void switchOffOutsideArea();

    GameLayer* _layer = nullptr;   // the gate is its child, so it outlives the gate
    SuccessCallback _onSuccess;
    ResultCallback _onResult;
    std::vector<int> _digits;
    std::vector<engine::RefPtr<engine::ui::Button>> _controls;
    std::vector<engine::RefPtr<engine::ui::Button>> _numberButtons;   // index i shows digit (i + 1) % 10
    bool _busy = true;
    bool _outsideAreaOff = false;
    engine::RefPtr<engine::LayerColor> _dim;
    engine::RefPtr<engine::Sprite> _panel;
    engine::Vec2 _panelCenter, _panelStart;
    engine::RefPtr<engine::ui::Button> _outsideArea, _closeButton, _backButton;
};
