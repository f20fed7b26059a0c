/*
 * Forwards both requests straight to the host and keeps no state of its own.
 */
#include "app/rateus/LocalNotification.h"

#include "app/host/HostCalls.h"

void LocalNotification::show(const std::string& text, int delaySeconds, int id, const std::string&) {
    hostShowLocalNotification(text, delaySeconds, id);
}

void LocalNotification::cancel(int id) { hostCancelLocalNotification(id); }
