/*
 * Picks the Qt platform plugin before the application starts, or else produces a message saying
 * why none can run. currentDisplaySession checks whether an X11 or Wayland display answers and
 * whether a Wayland platform plugin is on Qt's plugin path. chooseQtPlatform keeps the user's
 * QT_QPA_PLATFORM if any of its entries is usable; otherwise it prefers xcb, then wayland, and
 * fails with a hint about the snapshot command.
 */
#include "app/agent/QtPlatformChoice.h"

#include "oslinux/desktop/DisplayServer.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <cstdlib>

namespace vantrel {
namespace {

constexpr std::string_view snapshotHint = "run `vantrelmenu snapshot` for the figures in a terminal.";

// Whether Qt can start the one platform an entry names. The platforms Qt runs
// without a display server (offscreen, minimal, vnc ...) are the user's
// business, but a tray agent with no desktop at all still has nowhere to go.
bool usable(std::string_view entry, const DisplaySession& session)
{
    // Options after ':' are ignored: "xcb:dpi=96" is taken as "xcb", and "wayland-egl" counts as
    // Wayland through its prefix.
    const std::string_view name = entry.substr(0, entry.find(':'));
    if (name == "xcb") {
        return session.x11Answers;
    }
    if (name.starts_with("wayland")) {
        return session.waylandAnswers && session.waylandPluginInstalled;
    }
    // Other names, such as offscreen, pass whenever either display answers; an empty entry never
    // passes.
    return !name.empty() && (session.x11Answers || session.waylandAnswers);
}

} // namespace

QtPlatformChoice chooseQtPlatform(std::string_view userPlatform, const DisplaySession& session)
{
    if (!userPlatform.empty()) {
        std::string_view rest = userPlatform;
        // Entries are ';'-separated, and the whole user string is returned unchanged once one
        // entry is usable. For example, "wayland;xcb" with only X11 answering is kept as it is.
        while (!rest.empty()) {
            const auto end = rest.find(';');
            if (usable(rest.substr(0, end), session)) {
                return {std::string(userPlatform), {}};
            }
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        return {{},
                "vantrelmenu: QT_QPA_PLATFORM=" + std::string(userPlatform) +
                    " names no display that answers here; unset it, or " + std::string(snapshotHint)};
    }
    // X11 is tried first, so it is chosen even when a Wayland display also answers.
    if (session.x11Answers) {
        return {"xcb", {}};
    }
    if (session.waylandAnswers && session.waylandPluginInstalled) {
        return {"wayland", {}};
    }
    if (session.waylandAnswers) {
        return {{},
                "vantrelmenu: this Wayland session has no X server (XWayland) and Qt's Wayland platform is not "
                "installed (Debian: qt6-wayland); " +
                    std::string(snapshotHint)};
    }
    return {{},
            "vantrelmenu: no display server answers (neither WAYLAND_DISPLAY nor DISPLAY); " +
                std::string(snapshotHint)};
}

DisplaySession currentDisplaySession()
{
    DisplaySession session;
    session.x11Answers = os::x11DisplayAnswers();
    session.waylandAnswers = os::waylandDisplayAnswers();
    // The plugin search runs only when Wayland answers; otherwise waylandPluginInstalled stays
    // false.
    if (session.waylandAnswers) {
        // Where Qt itself looks for platform plugins: QT_PLUGIN_PATH, then its own folder.
        QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
        folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
        for (const QString& folder : folders) {
            // Any file matching libqwayland-*.so in a folder's platforms subfolder counts as
            // installed, and the first match ends the search.
            if (!QDir(folder + QStringLiteral("/platforms"))
                     .entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files)
                     .isEmpty()) {
                session.waylandPluginInstalled = true;
                break;
            }
        }
    }
    return session;
}

} // namespace vantrel
