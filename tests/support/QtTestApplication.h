#pragma once
// The one QApplication of a widget test process, offscreen unless the
// environment names another platform. It is destroyed when the tests end,
// inside main: destroyed among the exit handlers it would outlive Qt's own
// globals.

#include <QApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>

namespace vantrel::testing {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    static std::unique_ptr<QApplication>& application()
    {
        static std::unique_ptr<QApplication> instance;
        return instance;
    }

    void TearDown() override { application().reset(); }
};

inline QApplication& qtApplication()
{
    static int argc = 1;
    static char name[] = "uikit_tests";
    static char* argv[] = {name, nullptr};
    auto& instance = QtApplicationEnvironment::application();
    if (!instance) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        instance = std::make_unique<QApplication>(argc, argv);
    }
    return *instance;
}

// GoogleTest owns the environment it is given.
inline ::testing::Environment* const kQtApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace vantrel::testing
