#include "app/agent/DesktopAgent.h"

#include "Services/identity/AgentIdentifiers.h"
#include "app/agent/AgentSettings.h"
#include "app/agent/AppDelegate.h"
#include "app/agent/DesktopAdditions.h"
#include "app/agent/DesktopEventMonitors.h"
#include "app/agent/PanelFactory.h"
#include "app/agent/UsageEventSwitch.h"
#include "app/agent/QtPlatformChoice.h"
#include "app/agent/UsageEventWiring.h"
#include "oslinux/desktop/SessionBusName.h"
#include "oslinux/desktop/SwayIpc.h"
#include "oslinux/desktop/TerminationSignals.h"
#include "oslinux/desktop/X11Desktop.h"
#include "oslinux/dispatch/QtDispatcher.h"
#include "panel/OpenCommandURL.h"

#include "Services/LogFacility.h"
#include "Services/LogService.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace vantrel {
namespace {

// A logout kills what has not ended a few seconds after asking it to.
constexpr int globalWorkWaitAtQuit = 800; // milliseconds

} // namespace

int runDesktopAgent(int argc, char** argv, const std::filesystem::path& usageEventCourier)
{
    // Before Qt starts any thread, so that every thread keeps the signals blocked.
    os::TerminationSignals terminationSignals;

    const DisplaySession session = currentDisplaySession();
    const QtPlatformChoice platform = chooseQtPlatform(qEnvironmentVariable("QT_QPA_PLATFORM").toStdString(), session);
    if (platform.platform.empty()) {
        std::fprintf(stderr, "%s\n", platform.problem.c_str());
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform.platform));

    QApplication::setApplicationName(QStringLiteral("vantrelmenu"));
    QApplication::setApplicationDisplayName(QStringLiteral("VantrelMenu"));
    QApplication::setDesktopFileName(
        QString::fromLatin1(identifiers::menuAppBundleIdentifier.data(), identifiers::menuAppBundleIdentifier.size()));
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    dispatch::QtDispatcher dispatcher;
    dispatch::ScopedDispatcher installed(dispatcher);

    // The session bus gives the name to one agent at a time: a second one leaves
    // the running agent alone and puts no second icon into the tray.
    switch (os::requestSessionBusName(std::string(identifiers::menuAppBundleIdentifier))) {
    case os::NameOwnership::ownedElsewhere:
        std::puts("vantrelmenu: the agent already runs in this session.");
        return 0;
    case os::NameOwnership::noSessionBus:
    case os::NameOwnership::owned:
        break;
    }

    const auto x11 = QGuiApplication::platformName() == QLatin1String("xcb") ? os::X11Desktop::connect() : nullptr;
    std::unique_ptr<AppDelegate> delegate;
    std::vector<std::unique_ptr<GlobalEventMonitors>> monitors;
    monitors.push_back(std::make_unique<ActivationLossEventMonitors>());
    if (x11 && x11->hasRawButtonPresses()) {
        monitors.push_back(std::make_unique<RawPressEventMonitors>(
            *x11, [&delegate](QPoint location) { return delegate && delegate->isOwnLocation(location); }));
    }
    const auto eventMonitors = std::make_unique<EveryEventMonitors>(std::move(monitors));
    // One reporter for the agent's life, for the panels and the reminder alike: its
    // worker builds the records in the order of the clicks. The user's switch
    // stands in front of it, so that switched off nothing is built or sent.
    const QString currentDesktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    const auto reporter =
        std::make_shared<const reporting::UsageEventReporter>(agentUsageEventReporter(usageEventCourier));
    const UsageEventSwitch usageEvents;
    const panel::UsageEventReport reportUsageEvent =
        usageEvents.gated([reporter](std::string_view event, std::string_view eventInfo, std::string_view eventInfo1) {
            reporter->reportUsageEvent(event, eventInfo, eventInfo1);
        });
    // The figures over time, for the agent's life: recorded only by what wakes anyway.
    figures::FigureHistory history;
    delegate = std::make_unique<AppDelegate>(
        chosenPanelFactory(reportUsageEvent, &history),
        AppDelegate::Desktop{.eventMonitors = eventMonitors.get(),
                             .x11 = x11.get(),
                             .waylandSession = session.waylandAnswers,
                             .swayIpc = session.waylandAnswers && os::swaySessionAnswers(),
                             .trayAtBottom = desktopPanelAtBottom(currentDesktop.toStdString()),
                             .gnomeShell = currentDesktop.split(QLatin1Char(':')).contains(QLatin1String("GNOME")),
                             .kdePlasma = currentDesktop.split(QLatin1Char(':')).contains(QLatin1String("KDE")),
                             .popoverPosition = &AgentSettings::popoverPosition,
                             .menuActions = {
                                 .openAboutPage =
                                     [&reportUsageEvent] {
                                         panel::runMainAppCommand(panel::MainAppCommand::about, reportUsageEvent,
                                                                  panel::Workspace::sharedWorkspace());
                                     },
                                 .openFeedbackPage =
                                     [&reportUsageEvent] {
                                         panel::runMainAppCommand(panel::MainAppCommand::feedback, reportUsageEvent,
                                                                  panel::Workspace::sharedWorkspace());
                                     },
                                 .openPreferencePage =
                                     [&reportUsageEvent] {
                                         panel::runMainAppCommand(panel::MainAppCommand::preference, reportUsageEvent,
                                                                  panel::Workspace::sharedWorkspace());
                                     },
                                 .quitMenuAction = {},
                             }});
    terminationSignals.onSignal([&delegate](int) { delegate->terminate(); });

    delegate->applicationDidFinishLaunching();
    // The icon first: the tray embeds it once the event loop runs, and the
    // switches' additions (live icon, reminder, history) wait until then.
    std::unique_ptr<DesktopAdditions> additions;
    dispatcher.asyncMain([&additions, &delegate, &reportUsageEvent, &history] {
        additions = std::make_unique<DesktopAdditions>(*delegate->statusItem(), delegate->darkPanel(), reportUsageEvent,
                                                       history, metrics::LiveSampler::shared());
    });
    const int status = QApplication::exec();
    // A scan or a clean on the global queue ends at its next file; whatever
    // else runs there (an upload waiting on the network) is not waited for long.
    dispatcher.requestStop();
    additions.reset();
    delegate->applicationWillTerminate();
    delegate.reset();
    if (!dispatcher.waitForGlobalWork(globalWorkWaitAtQuit)) {
        logError("Work still ran in the background at quit; the agent ends without it.");
        LogServiceConfigure::shared().log->flush();
        // Returning would destroy what that work still uses, and the pool would wait for it.
        std::_Exit(status);
    }
    return status;
}

} // namespace vantrel
