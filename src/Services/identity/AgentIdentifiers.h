#pragma once
// The fixed identifiers through which the agent and the main application find each other.

#include <string_view>

namespace vantrel::identifiers {

inline constexpr std::string_view mainAppBundleIdentifier = "com.corvish.vantrel";
inline constexpr std::string_view mainAppName = "Vantrel";
// The folder that holds the main application's bundle where it is installed on Linux.
inline constexpr std::string_view mainAppBundleFolder = "vantrel";
inline constexpr std::string_view menuAppBundleIdentifier = "com.corvish.vantrelmenu";
inline constexpr std::string_view quitNotificationName = "Kill com.corvish.vantrelmenu";
inline constexpr std::string_view mainAppURLScheme = "cvsvtl";
inline constexpr std::string_view hostBundleIdentifierKey = "Host Bundle Identifier";
inline constexpr std::string_view defaultSuiteName = "com.corvish.vantrel.UserDefaults";
inline constexpr std::string_view suiteNameSuffix = ".UserDefaults";
inline constexpr std::string_view userIDKeySuffix = ".UserIDKey";

} // namespace vantrel::identifiers
