#pragma once
// What the tests of both panels share: the one offscreen application, English
// texts and settings in a folder of the test's own, a virtual clock, and one log
// of what the panel did (usage events, URLs opened, memory releases asked for,
// the quit) in the order it happened. A release is finished by the test, through
// releaseFinish.

#include "support/QtTestApplication.h"
#include "support/RecordingWorkspace.h"
#include "support/TemporaryFolder.h"

#include "oslinux/dispatch/VirtualDispatcher.h"
#include "oslinux/files/OsRoot.h"
#include "platform/Vigil/RAMService.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::testing {

class PanelTestBase : public ::testing::Test {
protected:
    PanelTestBase() { qtApplication(); }

    // For the panel's services: each writes into the log.
    auto recordUsageEvents()
    {
        return [this](std::string_view event, std::string_view info, std::string_view info1) {
            log.push_back("event " + std::string(event) + " [" + std::string(info) + "] [" + std::string(info1) + "]");
        };
    }
    auto recordMemoryRelease()
    {
        return [this](vigil::RAMService::FreeUpRamFinish finish) {
            log.push_back("freeUpRam at " + std::to_string(clock.now()).substr(0, 4));
            releaseFinish = std::move(finish);
        };
    }
    auto recordTerminate()
    {
        return [this] { log.push_back("terminate"); };
    }

    static std::string text(const QLabel* label) { return label->text().toStdString(); }

    TemporaryFolder settings;
    os::ScopedRoots roots{[this] {
        os::Roots replacement = os::roots();
        replacement.environment["LANGUAGE"] = "en";
        replacement.environment["XDG_CONFIG_HOME"] = settings.path().string();
        return replacement;
    }()};
    dispatch::VirtualDispatcher clock;
    dispatch::ScopedDispatcher installed{clock};
    std::vector<std::string> log;
    RecordingWorkspace workspace{log};
    vigil::RAMService::FreeUpRamFinish releaseFinish;
};

} // namespace vantrel::testing
