/*
 * Performs one-shot effects from `update`, ignoring the progress value. Clones are built through
 * `create` from the stored settings, so they carry no target over.
 */
#include "engine/actions/InstantActions.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* a = new CallFunc();
    // An empty function is accepted here; `update` then does nothing.
    a->_function = std::move(function);
    a->autorelease();
    return a;
}
CallFunc* CallFunc::clone() const { return create(_function); }
void CallFunc::update(float) {
    if (!_function) return;
    // A copy, so that the function may drop the last reference to this action while it runs.
    RefPtr<CallFunc> keep(this);
    // Calling the local copy keeps the callable alive even if `_function` changes during the call.
    std::function<void()> function = _function;
    function();
}

Hide* Hide::create() {
    auto* a = new Hide();
    a->autorelease();
    return a;
}
Hide* Hide::clone() const { return create(); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

Show* Show::create() {
    auto* a = new Show();
    a->autorelease();
    return a;
}
Show* Show::clone() const { return create(); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new RemoveSelf();
    a->_cleanup = cleanup;
    a->autorelease();
    return a;
}
RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }
void RemoveSelf::update(float) {
    // This stays the last statement, because removal with cleanup can stop this very action.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

}  // namespace engine
