#pragma once
// Instant actions: they act once, on their first step (inside a Sequence: when the sequence reaches
// them, exactly once per run of the sequence). Every `create` returns an autoreleased action.
#include <functional>

#include "engine/actions/Action.h"

namespace engine {

// Calls a function. The function runs on the main thread inside the action manager's update; it may
// stop actions, remove nodes (its own target included) or run new actions.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    void update(float t) override;

protected:
    std::function<void()> _function;
};

class Hide : public ActionInstant {  // setVisible(false)
public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;
};

class Show : public ActionInstant {  // setVisible(true)
public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;
};

// Removes the target from its parent (with cleanup by default, which stops its actions).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

protected:
    bool _cleanup = true;
};

}  // namespace engine
