#pragma once
// The names the parents' area speaks in: its page names (also the pages' node names) and the
// events (name, value) that its widgets send to ParentsPage::processEvent.
namespace ParentsEvents {

// Pages.
inline constexpr const char* kAboutUs = "About Us";
inline constexpr const char* kSettings = "Settings";
inline constexpr const char* kHelpCenter = "Help center";
inline constexpr const char* kChangeLocale = "Change locale";

// Event names.
inline constexpr const char* kButtonClicked = "button-clicked";
inline constexpr const char* kOpenUrl = "open-url";                 // value: the address
inline constexpr const char* kChangePage = "change-page";           // value: a page name
inline constexpr const char* kSwitchBackgroundMusic = "switch-background-music";   // "on" / "off"
inline constexpr const char* kSendEmail = "send-email";             // value: ""

// Values of "button-clicked".
inline constexpr const char* kBack = "back";
inline constexpr const char* kManageNotification = "manage-notification";
inline constexpr const char* kChangeLocaleButton = "change-locale";
inline constexpr const char* kBackToSettings = "back-to-settins-page";

}  // namespace ParentsEvents
