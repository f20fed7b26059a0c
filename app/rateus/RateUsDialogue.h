#pragma once
// RateUsDialogue: when to ask for a store rating. Moments of success (saved drawings) are counted;
// once the count reaches a threshold the host's rating dialog opens (openNativeReviewDialog) and
// the count starts over. Every new app version starts over completely. Never twice within 300
// seconds, by the wall clock (WallClock.h), in either direction: a last-shown time in the future
// counts by its distance from now.
//
// The counters live in the settings store under the keys below and survive restarts. Static
// operations only; main thread only.
#include <string>

extern const char* const RateUsDialoguePreferencesKey_Score;           // integer, default 0
extern const char* const RateUsDialoguePreferencesKey_Rated;           // boolean, default false
extern const char* const RateUsDialoguePreferencesKey_AppVersion;      // string, default ""
// 64-bit integer, seconds since the epoch (an older 32-bit value is still read)
extern const char* const RateUsDialoguePreferencesKey_LastShownTime;

class RateUsDialogue {
public:
    static constexpr int kMinimumSecondsBetweenPrompts = 300;

    // Once at launch: a stored app version that differs from the current one resets score and
    // rated flag; then the current version is stored. Also points the rating dialog's texts at
    // the localisation (Locale::localizedString in the current language).
    static void initialize();

    static int getScore();
    static void setScore(unsigned score);
    static bool getRated();             // the prompt was shown for this app version
    static void setRated(bool rated);
    static void incrementScore(unsigned n);

    // Threshold `later` once rated, else `first`; shows the prompt when the score (unsigned) has
    // reached it. The main menu calls showIfNeeded(2, 30) each time it appears.
    static void showIfNeeded(unsigned first, unsigned later);

    // Opens the rating dialog, sets the rated flag and the score to 0 and stores the time; within
    // 300 seconds of the last prompt only logs "popup was shown %i seconds ago".
    static void show();

    RateUsDialogue() = delete;
};
