#include "app/rateus/RateUsDialogue.h"

#include <cstdint>
#include <cstdlib>

#include "app/host/HostCalls.h"
#include "app/locale/Locale.h"
#include "app/rateus/WallClock.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

using engine::UserDefault;

const char* const RateUsDialoguePreferencesKey_Score = "RateUsDialogue_Score";
const char* const RateUsDialoguePreferencesKey_Rated = "RateUsDialogue_Rated";
const char* const RateUsDialoguePreferencesKey_AppVersion = "RateUsDialogue_AppVersion";
const char* const RateUsDialoguePreferencesKey_LastShownTime = "RateUsDialoguePreferencesKey_LastShownTime";

void RateUsDialogue::initialize() {
    setReviewDialogTextLookup([](const std::string& key) { return Locale::localizedString(key, ""); });

    // The engine's application version is the host's: on Android the activity's package version.
    const std::string version = getApplicationVersion();
    if (version.empty()) {
        // A host that cannot tell its version must not look like an update (which would reset
        // the counters) nor overwrite the version stored by a host that could.
        engine::log("RateUsDialogue: no application version, counters left as they are");
        return;
    }
    UserDefault* settings = UserDefault::getInstance();
    const std::string stored = settings->getStringForKey(RateUsDialoguePreferencesKey_AppVersion, "");
    if (!stored.empty() && stored != version) {
        setScore(0);
        setRated(false);
    }
    settings->setStringForKey(RateUsDialoguePreferencesKey_AppVersion, version);
}

int RateUsDialogue::getScore() {
    return UserDefault::getInstance()->getIntegerForKey(RateUsDialoguePreferencesKey_Score, 0);
}

void RateUsDialogue::setScore(unsigned score) {
    UserDefault::getInstance()->setIntegerForKey(RateUsDialoguePreferencesKey_Score, static_cast<int>(score));
}

bool RateUsDialogue::getRated() {
    return UserDefault::getInstance()->getBoolForKey(RateUsDialoguePreferencesKey_Rated, false);
}

void RateUsDialogue::setRated(bool rated) {
    UserDefault::getInstance()->setBoolForKey(RateUsDialoguePreferencesKey_Rated, rated);
}

void RateUsDialogue::incrementScore(unsigned n) { setScore(static_cast<unsigned>(getScore()) + n); }

void RateUsDialogue::showIfNeeded(unsigned first, unsigned later) {
    const unsigned threshold = getRated() ? later : first;
    if (static_cast<unsigned>(getScore()) >= threshold) show();
}

void RateUsDialogue::show() {
    UserDefault* settings = UserDefault::getInstance();
    const int64_t now = wallClockSeconds();
    // A time stored by an older version as a 32-bit integer reads back as it is.
    const int64_t last = settings->getInteger64ForKey(RateUsDialoguePreferencesKey_LastShownTime, 0);
    const int64_t elapsed = std::llabs(now - last);
    if (elapsed < kMinimumSecondsBetweenPrompts) {
        engine::log("RateUsDialogue: popup was shown %i seconds ago", static_cast<int>(elapsed));
        return;
    }
    // 64 bits: seconds since the epoch outgrow 32 bits in January 2038.
    settings->setInteger64ForKey(RateUsDialoguePreferencesKey_LastShownTime, now);
    openNativeReviewDialog();
    setRated(true);
    setScore(0);
}
