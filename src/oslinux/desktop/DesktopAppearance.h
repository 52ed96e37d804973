#pragma once
// The desktop's colour-scheme preference, from the freedesktop settings portal
// (org.freedesktop.portal.Settings.Read "org.freedesktop.appearance" "color-scheme")
// on the session bus.

#include <chrono>
#include <optional>
#include <string>

namespace vantrel::os {

enum class ColorSchemePreference { noPreference, dark, light };

// The portal's answer; none when no session bus, no portal, no answer within
// timeout, or an answer of another shape. service names the portal's bus name
// (tests serve a stand-in under a name of their own).
std::optional<ColorSchemePreference>
readDesktopColorScheme(std::chrono::milliseconds timeout,
                       const std::string& service = "org.freedesktop.portal.Desktop");

} // namespace vantrel::os
