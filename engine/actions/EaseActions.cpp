/*
 * Bends the timing of one interval action. The wrapper keeps the elapsed time and passes ease(t)
 * to the child's update(); the child's own step() is not used. Both start and stop together, and
 * the wrapper takes its duration from the child when it is initialised.
 */
#include "engine/actions/EaseActions.h"

#include "engine/base/Log.h"

namespace engine {

// Must succeed before the action is started, updated or stopped, since those use _inner unchecked.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    _inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

// The eased value may leave [0, 1]. A composite child turns it back into time: 1.1 on a 2 s child
// is about 2.2 s, which its last part sees as overshoot.
void ActionEase::update(float t) { _inner->update(ease(t)); }

namespace {
// Null is refused before anything is allocated, so initWithAction() cannot fail below and its
// result is not needed. The extra arguments go to the constructor, which is how the elastic
// easings receive their period.
template <typename T, typename... Args>
T* makeEase(const char* name, ActionInterval* action, Args... args) {
    if (!action) {
        logAt(LogLevel::Error, "%s: null action", name);
        return nullptr;
    }
    auto* e = new T(args...);
    e->initWithAction(action);
    e->autorelease();
    return e;
}
}  // namespace

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return makeEase<EaseSineIn>("EaseSineIn", action); }
// The child is cloned too, as it holds the target and progress of its run; sharing it would make
// two copies disturb each other. The other easings follow the same pattern.
EaseSineIn* EaseSineIn::clone() const { return create(_inner->clone()); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return makeEase<EaseSineOut>("EaseSineOut", action); }
EaseSineOut* EaseSineOut::clone() const { return create(_inner->clone()); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) { return makeEase<EaseSineInOut>("EaseSineInOut", action); }
EaseSineInOut* EaseSineInOut::clone() const { return create(_inner->clone()); }

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return makeEase<EaseBackIn>("EaseBackIn", action); }
EaseBackIn* EaseBackIn::clone() const { return create(_inner->clone()); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return makeEase<EaseBackOut>("EaseBackOut", action); }
EaseBackOut* EaseBackOut::clone() const { return create(_inner->clone()); }

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) { return makeEase<EaseBackInOut>("EaseBackInOut", action); }
EaseBackInOut* EaseBackInOut::clone() const { return create(_inner->clone()); }

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) { return makeEase<EaseBounceIn>("EaseBounceIn", action); }
EaseBounceIn* EaseBounceIn::clone() const { return create(_inner->clone()); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) { return makeEase<EaseBounceOut>("EaseBounceOut", action); }
EaseBounceOut* EaseBounceOut::clone() const { return create(_inner->clone()); }

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) { return makeEase<EaseBounceInOut>("EaseBounceInOut", action); }
EaseBounceInOut* EaseBounceInOut::clone() const { return create(_inner->clone()); }

// Zero and negative periods are replaced by the default with a warning, so 0 or -0.3 is never
// stored.
void EaseElastic::setPeriod(float period) {
    if (period <= 0) {
        logAt(LogLevel::Warning, "EaseElastic: period %g is not positive; using %g", period, easing::kElasticPeriod);
        period = easing::kElasticPeriod;
    }
    _period = period;
}

EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return makeEase<EaseElasticIn>("EaseElasticIn", action, period);
}
// Passes the current period along, including one changed by setPeriod(), so the copy follows the
// same curve.
EaseElasticIn* EaseElasticIn::clone() const { return create(_inner->clone(), _period); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return makeEase<EaseElasticOut>("EaseElasticOut", action, period);
}
EaseElasticOut* EaseElasticOut::clone() const { return create(_inner->clone(), _period); }

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return makeEase<EaseElasticInOut>("EaseElasticInOut", action, period);
}
EaseElasticInOut* EaseElasticInOut::clone() const { return create(_inner->clone(), _period); }

}  // namespace engine
