// The order in which the main application receives command URLs, through the
// desktop's real xdg-open and a registered cvsvtl handler: About must come
// after the URL that brings the main application up, click after click.

#include "panel/CommandURLs.h"
#include "reporting/UsageEventNames.h"
#include "panel/PlinthPopupMenuViewController.h"

#include "oslinux/dispatch/QtDispatcher.h"
#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"
#include "support/QtTestApplication.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vantrel::testing {
namespace {

std::vector<std::string> linesOf(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream stream(file);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(CommandOrder, AboutReachesTheHandlerAfterTheMainApplicationAtEveryClick)
{
    qtApplication();
    dispatch::QtDispatcher dispatcher;
    const dispatch::ScopedDispatcher installed(dispatcher);

    // xdg-open with no desktop detected asks the MIME database for the scheme's
    // handler: a .desktop file in a private XDG_DATA_HOME, chosen by the
    // mimeapps.list in a private XDG_CONFIG_HOME. The handler appends its URL.
    TemporaryFolder home;
    const auto received = home.path() / "received";
    const auto handler =
        home.write("bin/cvsvtl-handler", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + received.string() + "\"\n");
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    home.write("data/applications/cvsvtl-handler.desktop",
               "[Desktop Entry]\nType=Application\nName=Handler\nExec=" + handler.string() +
                   " %u\nMimeType=x-scheme-handler/cvsvtl;\nNoDisplay=true\n");
    home.write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/cvsvtl=cvsvtl-handler.desktop\n");
    os::Roots roots = os::roots();
    roots.environment["HOME"] = home.path().string();
    roots.environment["XDG_DATA_HOME"] = (home.path() / "data").string();
    roots.environment["XDG_CONFIG_HOME"] = (home.path() / "config").string();
    roots.environment["XDG_DATA_DIRS"] = (home.path() / "none").string();
    roots.environment["XDG_CONFIG_DIRS"] = (home.path() / "none").string();
    roots.environment["XDG_CURRENT_DESKTOP"] = "X-Generic";
    roots.environment["DE"] = "generic";
    roots.environment["BROWSER"] = "false";
    roots.environment["DISPLAY"] = ":0"; // xdg-open asks scheme handlers only where a display is named
    roots.environment["LANGUAGE"] = "en";
    const os::ScopedRoots desktop(roots);

    std::vector<std::string> events;
    panel::PopupMenuServices services;
    services.reportUsageEvent = [&events](std::string_view event, std::string_view, std::string_view) {
        events.emplace_back(event);
    };
    panel::PlinthPopupMenuViewController controller(std::move(services)); // the desktop's workspace

    constexpr int clicks = 8;
    for (int click = 0; click < clicks; ++click) {
        controller.openAboutPage();
    }
    // The opens follow each other through the event loop; the clicks did not wait.
    EXPECT_LT(linesOf(received).size(), 2U * clicks);
    QDeadlineTimer deadline(60000);
    while (linesOf(received).size() < 2U * clicks && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }

    std::vector<std::string> expected;
    std::vector<std::string> expectedEvents;
    for (int click = 0; click < clicks; ++click) {
        expected.insert(expected.end(), {std::string(panel::kMainCommandURL), std::string(panel::kAboutCommandURL)});
        expectedEvents.insert(expectedEvents.end(),
                              {std::string(reporting::kLaunchMainAppEvent), std::string(reporting::kOpenAboutEvent)});
    }
    EXPECT_EQ(linesOf(received), expected);
    EXPECT_EQ(events, expectedEvents);
}

} // namespace
} // namespace vantrel::testing
