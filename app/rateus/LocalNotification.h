#pragma once
// Local notifications of the host: a text shown after a delay under an integer id, and cancelling
// by id. The game uses one, the three-day return reminder (ReturnReminder.h). Main thread only.
#include <string>

class LocalNotification {
public:
    // Shows `text` `delaySeconds` seconds from now under `id`; `extra` is not used.
    static void show(const std::string& text, int delaySeconds, int id, const std::string& extra = "");
    static void cancel(int id);   // a pending or shown notification with that id

    LocalNotification() = delete;
};
