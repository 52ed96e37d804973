#pragma once
// The main application's command URLs and the usage events of the commands
// that open them.

#include <string_view>

namespace vantrel::panel {

inline constexpr std::string_view kMainCommandURL = "cvsvtl://run?main";
inline constexpr std::string_view kJunkScanCommandURL = "cvsvtl://run?junkscan";
inline constexpr std::string_view kAboutCommandURL = "cvsvtl://run?about";
inline constexpr std::string_view kFeedbackCommandURL = "cvsvtl://run?feedback";
inline constexpr std::string_view kPreferenceCommandURL = "cvsvtl://run?preference";

inline constexpr std::string_view kOpenEvent = "MenuAssistant:Open";
inline constexpr std::string_view kCleanRamEvent = "MenuAssistant:CleanRam";
inline constexpr std::string_view kCleanRamResultEvent = "MenuAssistant:CleanRamResult";
inline constexpr std::string_view kScanJunkFilesEvent = "MenuAssistant:ScanJunkFiles";
inline constexpr std::string_view kLaunchMainAppEvent = "MenuAssistant:LaunchMainApp";
inline constexpr std::string_view kOpenAboutEvent = "MenuAssistant:OpenAbout";
inline constexpr std::string_view kOpenFeedbackEvent = "MenuAssistant:OpenFeedback";
inline constexpr std::string_view kOpenPreferenceEvent = "MenuAssistant:OpenPreference";

} // namespace vantrel::panel
