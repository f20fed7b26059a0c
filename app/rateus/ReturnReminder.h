#pragma once
// The return reminder: one local notification, id 1, three days after the app goes to the
// background. Its text is the localised "notificationText1" or "notificationText2", chosen at
// random with equal chance. Every background transition replaces the pending one; the application
// cancels it at launch and on every return (ZanzoApplication::showNotificaton / cancelNotification).
#include <cstdint>

constexpr int kReturnReminderNotificationId = 1;
constexpr int kReturnReminderDelaySeconds = 259200;   // 3 days

// Cancels notification 1 and shows the reminder, its text picked by the lowest bit of
// `randomNumber` (0: "notificationText1", 1: "notificationText2").
void scheduleReturnReminder(uint32_t randomNumber);
void scheduleReturnReminder();   // with a random number from arc4random
