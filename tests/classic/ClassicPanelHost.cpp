// classic_panel_host [seconds]: the classic panel on its own in a window, with
// the agent's own readings, scan and services, until the window closes (or for
// the given seconds). It prints, on standard error:
//   scan-to-total  seconds from opening until the junk total shows
//   longest-stall  the main thread's longest gap between two 1 ms ticks while
//                  the scan ran, after the first paint (how long the panel
//                  could not answer the user)
//   cpu-after-scan processor seconds used from 5 s after the total's arrival
//                  to the end, and as a share of one core over that time
// With --until-total it quits once the total shows (for timing the scan); with
// --clean it then presses the clean button and quits once the rescan's total
// shows, printing the same two figures for the clean (it deletes the files!).

#include "classic/PopupMenuViewController.h"
#include "ui_ClassicPopupMenuView.h"

#include "app/agent/UIConfigurationLoader.h"
#include "oslinux/dispatch/QtDispatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

double processorSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& value) { return value.tv_sec + value.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    vantrel::dispatch::QtDispatcher dispatcher;
    const vantrel::dispatch::ScopedDispatcher installed(dispatcher);

    bool untilTotal = false;
    bool clean = false;
    double seconds = 0.0;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--until-total") == 0) {
            untilTotal = true;
        } else if (std::strcmp(argv[index], "--clean") == 0) {
            clean = true;
        } else {
            seconds = std::atof(argv[index]);
        }
    }

    vantrel::classic::ClassicPanelServices services;
    services.loadUIConfiguration = [] { return vantrel::loadUIConfiguration(); };
    vantrel::classic::PopupMenuViewController controller(std::move(services));
    QWidget& view = controller.view();
    view.setWindowTitle(QStringLiteral("Vantrel"));
    QElapsedTimer sinceOpening;
    sinceOpening.start();
    controller.viewWillAppear();
    view.show();

    // A 1 ms tick on the main thread: a long gap between two ticks is a stall.
    // The first gap holds the window's creation and first paint, not the scan.
    qint64 lastTick = -1;
    qint64 longestStall = 0;
    constexpr double kSettling = 5.0;
    double totalAt = -1.0;
    double cpuAtTotal = 0.0;
    double cleanAt = -1.0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = sinceOpening.nsecsElapsed();
        if (lastTick >= 0) {
            longestStall = std::max(longestStall, now - lastTick);
        }
        lastTick = now;
        QAbstractButton& cleanButton = *controller.outlets().junkFilesCleanButton;
        if (cleanAt >= 0 && cleanButton.isEnabled()) {
            std::fprintf(stderr, "clean-to-new-total %.3f s (%s)\nlongest-stall %.1f ms\n", now / 1e9 - cleanAt,
                         controller.outlets().junkFilesLabel->text().toUtf8().constData(), longestStall / 1e6);
            ticker.stop();
            QCoreApplication::quit();
            return;
        }
        if (cleanAt < 0 && clean && cleanButton.isEnabled()) {
            std::fprintf(stderr, "scan-to-total %.3f s\nlongest-stall %.1f ms\n", now / 1e9, longestStall / 1e6);
            cleanAt = now / 1e9;
            longestStall = 0;
            cleanButton.click();
            lastTick = sinceOpening.nsecsElapsed();
            return;
        }
        if (!clean && cleanButton.isEnabled()) {
            // Measured from 5 s after the total: the first paint and the
            // scan's last work are behind by then, only the open panel remains.
            totalAt = now / 1e9 + kSettling;
            QTimer::singleShot(static_cast<int>(kSettling * 1000), [&] { cpuAtTotal = processorSeconds(); });
            ticker.stop();
            std::fprintf(stderr, "scan-to-total %.3f s (%s)\nlongest-stall %.1f ms\n", now / 1e9,
                         controller.outlets().junkFilesLabel->text().toUtf8().constData(), longestStall / 1e6);
            if (untilTotal) {
                QCoreApplication::quit();
            }
        }
    });
    ticker.start(1);

    if (seconds > 0) {
        QTimer::singleShot(static_cast<int>(seconds * 1000), &application, &QApplication::quit);
    }
    const int status = QApplication::exec();
    if (totalAt >= 0 && !untilTotal) {
        const double elapsed = sinceOpening.nsecsElapsed() / 1e9 - totalAt;
        const double used = processorSeconds() - cpuAtTotal;
        std::fprintf(stderr, "cpu-after-scan %.4f s over %.1f s (%.4f %% of a core)\n", used, elapsed,
                     100.0 * used / elapsed);
    }
    controller.viewWillDisappear();
    dispatcher.waitForGlobalWork();
    return status;
}
