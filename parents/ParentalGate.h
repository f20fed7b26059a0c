#pragma once
// ParentalGate: a modal panel in front of everything meant for adults. It asks for the adult's
// year of birth as four digits on a number pad and lets the protected action go ahead only when
// the age lies within the accepted range of the build settings. A wrong or abandoned answer
// closes the gate and reports failure; one question per showing.
//
// The gate is a layer added over the calling layer (z-order 100000), whose controls are off while
// it is shown. `_activeInstance` points at the gate while it is shown.
#include <functional>

#include "engine/scene/Layer.h"

class GameLayer;

class ParentalGate : public engine::Layer {
public:
    using SuccessCallback = std::function<void()>;
    using ResultCallback = std::function<void(bool)>;

    // Switches the layer's controls off, adds a new gate over it and returns the gate.
    static ParentalGate* show(GameLayer* layer, SuccessCallback onSuccess, ResultCallback onResult);
    static ParentalGate* getActiveInstance();
};
