// panel_test_host [seconds]: the dashboard on its own in a window, as the
// popover will show it, with the agent's own readings and services, until the
// window closes (or for the given seconds). For end-to-end checks under a
// virtual display: accessibility, CPU use of an open panel.

#include "panel/PlinthPopupMenuViewController.h"

#include "app/UIConfigurationLoader.h"
#include "oslinux/dispatch/QtDispatcher.h"

#include <QApplication>
#include <QTimer>

#include <cstdlib>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    vantrel::dispatch::QtDispatcher dispatcher;
    const vantrel::dispatch::ScopedDispatcher installed(dispatcher);
    vantrel::loadUIConfiguration();

    auto controller = vantrel::panel::makePopupMenuViewController();
    QWidget& view = controller->view();
    view.setWindowTitle(QStringLiteral("Vantrel"));
    controller->viewWillAppear();
    view.show();
    if (argc > 1) {
        QTimer::singleShot(static_cast<int>(std::atof(argv[1]) * 1000), &application, &QApplication::quit);
    }
    const int status = QApplication::exec();
    controller->viewWillDisappear();
    dispatcher.waitForGlobalWork();
    return status;
}
