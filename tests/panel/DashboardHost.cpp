// panel_test_host [seconds] [--cpu-details]: the dashboard on its own in a
// window, as the popover will show it, with the agent's own readings and
// services, until the window closes (or for the given seconds); with
// --cpu-details, the CPU card's detail popup shown after 5 s, its history
// recorded from the open panel. For end-to-end checks under a virtual display:
// accessibility, CPU use of an open panel.

#include "panel/CardDetailPopup.h"
#include "panel/PlinthPopupMenuViewController.h"

#include "app/agent/UIConfigurationLoader.h"
#include "oslinux/dispatch/QtDispatcher.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    vantrel::dispatch::QtDispatcher dispatcher;
    const vantrel::dispatch::ScopedDispatcher installed(dispatcher);
    vantrel::loadUIConfiguration();

    const bool cpuDetails = argc > 2 && std::strcmp(argv[2], "--cpu-details") == 0;
    vantrel::figures::FigureHistory history;
    // As in the agent: whatever the sampler reads for the open panel goes into the history.
    const auto feed = vantrel::metrics::LiveSampler::shared().subscribe(
        vantrel::metrics::Need::nothing, [&history](const vantrel::metrics::LiveReading& reading) {
            history.record(vantrel::figures::historySample(reading));
        });
    auto controller =
        vantrel::panel::makePopupMenuViewController({}, cpuDetails ? &history : nullptr); // reports nothing
    QWidget& view = controller->view();
    view.setWindowTitle(QStringLiteral("Vantrel"));
    controller->viewWillAppear();
    view.show();
    if (cpuDetails) {
        auto* dashboard = static_cast<vantrel::panel::PlinthPopupMenuViewController*>(controller.get());
        QTimer::singleShot(5000, &application,
                           [dashboard] { dashboard->cardDetailPopup()->show(vantrel::figures::Card::cpu); });
    }
    if (argc > 1) {
        QTimer::singleShot(static_cast<int>(std::atof(argv[1]) * 1000), &application, &QApplication::quit);
    }
    const int status = QApplication::exec();
    controller->viewWillDisappear();
    dispatcher.waitForGlobalWork();
    return status;
}
