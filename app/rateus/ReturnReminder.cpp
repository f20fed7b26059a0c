/*
 * Replaces the pending return reminder with a new one whose localised text is picked by a random
 * bit.
 */
#include "app/rateus/ReturnReminder.h"

#include <cstdlib>

#include "app/locale/Locale.h"
#include "app/rateus/LocalNotification.h"
#include "app/text/TextUtils.h"

void scheduleReturnReminder(uint32_t randomNumber) {
    LocalNotification::cancel(kReturnReminderNotificationId);
    // Only the lowest bit counts: 6 gives notificationText1, 7 gives notificationText2.
    const std::string key = "notificationText" + inttostr((randomNumber & 1u) + 1);
    LocalNotification::show(Locale::localizedString(key, ""), kReturnReminderDelaySeconds,
                            kReturnReminderNotificationId);
}

void scheduleReturnReminder() { scheduleReturnReminder(arc4random()); }
