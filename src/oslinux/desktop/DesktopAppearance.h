#pragma once
// The desktop's colour-scheme preference, from the freedesktop settings portal
// ("org.freedesktop.appearance" "color-scheme") on the session bus.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::os {

enum class ColorSchemePreference { noPreference, dark, light };

inline constexpr const char* desktopPortalService = "org.freedesktop.portal.Desktop";

// One blocking Read of the portal; none when no session bus, no portal, no
// answer within timeout, or an answer of another shape. service names the
// portal's bus name (tests serve a stand-in under a name of their own).
std::optional<ColorSchemePreference> readDesktopColorScheme(std::chrono::milliseconds timeout,
                                                            const std::string& service = desktopPortalService);

// The preference kept up to date without blocking its readers: one Read is sent
// when the object is made, without starting a portal that is not running yet (a
// portal that starts later is asked when its name appears on the bus), and the
// portal's SettingChanged signal replaces the answer whenever the user changes
// the scheme. Signals arrive through the event loop of the thread that made the
// object (the main thread); read it there.
class DesktopColorScheme {
public:
    explicit DesktopColorScheme(std::string service = desktopPortalService,
                                std::chrono::milliseconds timeout = std::chrono::milliseconds(250));
    ~DesktopColorScheme();
    DesktopColorScheme(const DesktopColorScheme&) = delete;
    DesktopColorScheme& operator=(const DesktopColorScheme&) = delete;

    // The desktop portal's reader, one for the process: everyone who needs the
    // scheme shares its one Read. Made on first use, on the main thread.
    static DesktopColorScheme& shared();

    // The latest answer, at once; none while the portal has not answered.
    std::optional<ColorSchemePreference> preference() const;

    // The same, but a call that comes before the Read has been answered waits for
    // it, at most the timeout from when the Read was sent.
    std::optional<ColorSchemePreference> awaitedPreference() const;

    // Called on the main thread whenever the answer changes: when the portal
    // first answers with a preference, and after the user changed the scheme;
    // for as long as the returned subscription is kept.
    [[nodiscard]] std::shared_ptr<const void> addChangeHandler(std::function<void()> handler);

private:
    class Listener;
    std::unique_ptr<Listener> listener_;
};

} // namespace vantrel::os
