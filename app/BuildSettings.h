#pragma once
// Build settings: the values that differ between builds of the game (who publishes it, where its
// services live), gathered in one header. Every value can be replaced at configure time with a
// compile definition of the macro named beside it, e.g.
//     -DZANZO_BUNDLE_IDENTIFIER="\"com.example.colouring\""
// The defaults are safe: the web addresses use the reserved ".example" domain, so a build that
// nobody configured never talks to a server it does not own (the shelf simply stays empty).

#ifndef ZANZO_BUNDLE_IDENTIFIER
#define ZANZO_BUNDLE_IDENTIFIER "com.zanzo.drawing"
#endif
#ifndef ZANZO_HOST_ACTIVITY_CLASS
#define ZANZO_HOST_ACTIVITY_CLASS "com/zanzo/drawing/BaseAppActivity"
#endif
#ifndef ZANZO_SHELF_SERVICE_BASE_URL
#define ZANZO_SHELF_SERVICE_BASE_URL "https://shelf.zanzo.example/shelf/v3/"
#endif
#ifndef ZANZO_PARENTS_DATA_SERVICE_URL
#define ZANZO_PARENTS_DATA_SERVICE_URL "https://parents.zanzo.example/parents/v1/"
#endif
#ifndef ZANZO_PRIVACY_POLICY_URL
#define ZANZO_PRIVACY_POLICY_URL "https://www.zanzo.example/privacy-policy"
#endif
#ifndef ZANZO_WEBSITE_URL
#define ZANZO_WEBSITE_URL "https://www.zanzo.example/"
#endif
#ifndef ZANZO_WEBSITE_NAME
#define ZANZO_WEBSITE_NAME "www.zanzo.example"
#endif
#ifndef ZANZO_ABOUT_US_VIDEO_URL
#define ZANZO_ABOUT_US_VIDEO_URL "https://www.zanzo.example/about-us-video"
#endif
#ifndef ZANZO_SUPPORT_EMAIL
#define ZANZO_SUPPORT_EMAIL "support@zanzo.example"
#endif
#ifndef ZANZO_SHELF_PARENTAL_GATE
#define ZANZO_SHELF_PARENTAL_GATE 1
#endif
#ifndef ZANZO_PARENTAL_GATE_YOUNGEST_AGE
#define ZANZO_PARENTAL_GATE_YOUNGEST_AGE 18
#endif
#ifndef ZANZO_PARENTAL_GATE_OLDEST_AGE
#define ZANZO_PARENTAL_GATE_OLDEST_AGE 99
#endif

namespace BuildSettings {

// The game's own store identifier. Read by the rating dialog (store link "market://details?id="
// followed by it), the parents' area data (picks the alternative app when the featured one is us)
// and the shelf (skips itself in the list; the analytics "source").
inline constexpr const char* kBundleIdentifier = ZANZO_BUNDLE_IDENTIFIER;

// Where the JNI bridge finds the host activity, in JNI's slash notation.
inline constexpr const char* kHostActivityClass = ZANZO_HOST_ACTIVITY_CLASS;

// Base URL of the cross-promotion shelf service; must end in "/shelf/v3/". Read by the shelf
// metadata request, which appends "android/metadata.<language>.json".
inline constexpr const char* kShelfServiceBaseUrl = ZANZO_SHELF_SERVICE_BASE_URL;

// Whether the shelf's GET NOW / OPEN buttons, which leave the game for another app or a store
// page, ask the parental gate first (1, the default). 0 opens them at once.
inline constexpr bool kShelfParentalGate = ZANZO_SHELF_PARENTAL_GATE != 0;

// Base URL of the parents' area data service (its index request). Read by the parents' area data
// downloader, which nothing starts in this game yet.
inline constexpr const char* kParentsDataServiceUrl = ZANZO_PARENTS_DATA_SERVICE_URL;

// Links of the parents' area pages: the privacy link of the menu panel, the website line and the
// video preview of About Us, and the address of the feedback e-mail ("mailto:" is added there).
inline constexpr const char* kPrivacyPolicyUrl = ZANZO_PRIVACY_POLICY_URL;
inline constexpr const char* kWebsiteUrl = ZANZO_WEBSITE_URL;
inline constexpr const char* kWebsiteName = ZANZO_WEBSITE_NAME;   // the text shown for kWebsiteUrl
inline constexpr const char* kAboutUsVideoUrl = ZANZO_ABOUT_US_VIDEO_URL;
inline constexpr const char* kSupportEmail = ZANZO_SUPPORT_EMAIL;

// The adult age range, in whole years, that the parental gate accepts (both ends included).
// Read by ParentalGate::checkAnswer.
inline constexpr int kParentalGateYoungestAge = ZANZO_PARENTAL_GATE_YOUNGEST_AGE;
inline constexpr int kParentalGateOldestAge = ZANZO_PARENTAL_GATE_OLDEST_AGE;
static_assert(kParentalGateYoungestAge > 0 && kParentalGateYoungestAge <= kParentalGateOldestAge,
              "the parental gate needs a non-empty adult age range");

}  // namespace BuildSettings
