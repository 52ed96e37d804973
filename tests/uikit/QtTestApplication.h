#pragma once
// The one QApplication of a widget test process, offscreen unless the
// environment names another platform.

#include <QApplication>
#include <QtGlobal>

namespace vantrel::testing {

inline QApplication& qtApplication()
{
    static int argc = 1;
    static char name[] = "uikit_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication application(argc, argv);
    return application;
}

} // namespace vantrel::testing
