/*
 * Keeps one process-wide list of handler sets and calls the matching handler of each when the
 * application reports a moment. The notify functions differ only in the member they pick, while
 * notifyAll does the walking; an empty handler is passed over.
 */
#include "app/AppLifecycle.h"

#include <utility>
#include <vector>

namespace {

struct Subscription {
    int token;
    AppLifecycleHandlers handlers;
};

std::vector<Subscription>& subscriptions() {
    static std::vector<Subscription> list;
    return list;
}

// Each handler of a snapshot, skipping those unsubscribed meanwhile (a handler may close a screen).
template <typename Call>
void notifyAll(Call call) {
    // Walking a copy lets a handler subscribe or unsubscribe without invalidating the loop. With
    // tokens 1 and 2, if handler 1 unsubscribes 2, the lookup below no longer finds 2 and skips
    // it; a token 3 added meanwhile waits for the next moment.
    const std::vector<Subscription> snapshot = subscriptions();
    for (const Subscription& s : snapshot) {
        bool alive = false;
        for (const Subscription& current : subscriptions()) alive = alive || current.token == s.token;
        if (alive) call(s.handlers);
    }
}

}  // namespace

int subscribeToAppLifecycle(AppLifecycleHandlers handlers) {
    static int next = 0;
    // Counts up from 1 and is not handed out again after an unsubscribe, so an old token cannot
    // remove a newer subscriber.
    const int token = ++next;
    subscriptions().push_back({token, std::move(handlers)});
    return token;
}

void unsubscribeFromAppLifecycle(int token) {
    auto& list = subscriptions();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->token == token) {
            list.erase(it);
            return;
        }
    }
}

bool hasScreenResizeSubscriber() {
    for (const Subscription& s : subscriptions())
        if (s.handlers.screenResized) return true;
    return false;
}

void notifyAppEnteredBackground() {
    notifyAll([](const AppLifecycleHandlers& h) {
        if (h.enteredBackground) h.enteredBackground();
    });
}

void notifyAppWillClose() {
    notifyAll([](const AppLifecycleHandlers& h) {
        if (h.willClose) h.willClose();
    });
}

void notifyScreenResized(const engine::Size& screen) {
    notifyAll([&screen](const AppLifecycleHandlers& h) {
        if (h.screenResized) h.screenResized(screen);
    });
}
