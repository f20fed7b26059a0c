#pragma once
// Easing wrappers: an interval action whose progress is reshaped by one of the Penner curves of
// Easing.h. The wrapper has the inner action's duration, starts and stops it, and passes it eased
// progress (which back and elastic curves take outside [0, 1]). It keeps the inner action alive.
// `create` returns an autoreleased wrapper, or null (with a log line) for a null inner action.
#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"
#include "engine/base/RefPtr.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);  // false for null
    ActionInterval* getInnerAction() const { return _inner; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionEase* clone() const override = 0;

protected:
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> _inner;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;

protected:
    float ease(float t) const override { return easing::sineIn(t); }
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;

protected:
    float ease(float t) const override { return easing::sineOut(t); }
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;

protected:
    float ease(float t) const override { return easing::sineInOut(t); }
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;

protected:
    float ease(float t) const override { return easing::backIn(t); }
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;

protected:
    float ease(float t) const override { return easing::backOut(t); }
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;

protected:
    float ease(float t) const override { return easing::backInOut(t); }
};

class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* action);
    EaseBounceIn* clone() const override;

protected:
    float ease(float t) const override { return easing::bounceIn(t); }
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;

protected:
    float ease(float t) const override { return easing::bounceOut(t); }
};

class EaseBounceInOut : public ActionEase {
public:
    static EaseBounceInOut* create(ActionInterval* action);
    EaseBounceInOut* clone() const override;

protected:
    float ease(float t) const override { return easing::bounceInOut(t); }
};

// Elastic curves take a period (default 0.3); a period <= 0 falls back to 0.3 with a log line.
class EaseElastic : public ActionEase {
public:
    float getPeriod() const { return _period; }
    void setPeriod(float period);

protected:
    explicit EaseElastic(float period) { setPeriod(period); }
    float _period = easing::kElasticPeriod;
};

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = easing::kElasticPeriod);
    EaseElasticIn* clone() const override;
    explicit EaseElasticIn(float period) : EaseElastic(period) {}

protected:
    float ease(float t) const override { return easing::elasticIn(t, _period); }
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = easing::kElasticPeriod);
    EaseElasticOut* clone() const override;
    explicit EaseElasticOut(float period) : EaseElastic(period) {}

protected:
    float ease(float t) const override { return easing::elasticOut(t, _period); }
};

class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = easing::kElasticPeriod);
    EaseElasticInOut* clone() const override;
    explicit EaseElasticInOut(float period) : EaseElastic(period) {}

protected:
    float ease(float t) const override { return easing::elasticInOut(t, _period); }
};

}  // namespace engine
