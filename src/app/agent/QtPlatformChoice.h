#pragma once
// Which Qt platform the agent starts on, decided before QApplication exists:
// Qt aborts the process when the platform it picks cannot connect, and it picks
// its Wayland platform on its own as soon as that plugin is installed, which
// would change where the popover can go without the user asking.
//
// - The user's own QT_QPA_PLATFORM wins, once the display it names answers
//   (any display, for the platforms that need none of their own).
// - Else X11 (xcb) whenever an X server answers, XWayland included: an X
//   window is placed where it asks, next to the tray icon, which a Wayland
//   toplevel cannot do.
// - Else Wayland, when Qt's Wayland plugin is installed.
// - Else no platform, and the one line that says why.

#include <string>
#include <string_view>

namespace vantrel {

// What answers in this session, and whether Qt could use a Wayland socket.
struct DisplaySession {
    bool waylandAnswers = false;
    bool x11Answers = false;
    bool waylandPluginInstalled = false;
};

struct QtPlatformChoice {
    std::string platform; // the value for QT_QPA_PLATFORM; empty when none can start
    std::string problem;  // why none can start, one line for the terminal
};

// userPlatform: QT_QPA_PLATFORM as the user set it ("" when unset); Qt reads
// a ';'-separated list of fallbacks, each possibly with ":options".
QtPlatformChoice chooseQtPlatform(std::string_view userPlatform, const DisplaySession& session);

// What answers now, from WAYLAND_DISPLAY, DISPLAY and Qt's plugin folders.
DisplaySession currentDisplaySession();

} // namespace vantrel
