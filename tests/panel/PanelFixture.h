#pragma once
// A dashboard on a virtual clock with scripted readings, a workspace that only
// records, a memory release the test finishes by hand and a list of the usage
// events reported.

#include "panel/PlinthPopupMenuViewController.h"
#include "ui_PopupMenuView.h"

#include "oslinux/dispatch/VirtualDispatcher.h"
#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"
#include "support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::testing {

struct ScriptedFigures final : panel::DashboardFigureSource {
    std::deque<double> loads; // one per sample; NaN once they run out
    int samples = 0;
    metrics::MemoryFigures memory = [] {
        metrics::MemoryFigures figures;
        figures.free = 4.0;
        figures.active = 8.0;
        figures.inactive = 3.0;
        figures.wired = 1.2;
        figures.compressed = 0.0;
        figures.used = 7.5234;
        return figures;
    }();
    std::optional<panel::StorageReading> storage = panel::StorageReading{"Data", 500068036608, 123450000000};
    std::optional<double> temperature;
    metrics::GSNetworkSpeed::Handler meter; // set while the meter runs
    int meterStarts = 0;

    double sampleCPULoad() override
    {
        ++samples;
        if (loads.empty()) {
            return std::nan("");
        }
        const double load = loads.front();
        loads.pop_front();
        return load;
    }
    metrics::MemoryFigures memoryStatistics() override { return memory; }
    double memoryTotalGigabytes() override { return 16.3; }
    std::optional<panel::StorageReading> readStorage() override { return storage; }
    std::optional<double> cpuTemperature() override { return temperature; }
    void startNetworkMonitor(metrics::GSNetworkSpeed::Handler handler) override
    {
        meter = std::move(handler);
        ++meterStarts;
    }
    void stopNetworkMonitor() override { meter = nullptr; }
};

struct RecordingWorkspace final : panel::Workspace {
    std::vector<std::string>* log = nullptr;
    void openURL(const std::string& url) override { log->push_back("open " + url); }
};

class PanelTest : public ::testing::Test {
protected:
    PanelTest()
    {
        qtApplication();
        workspace.log = &log;
    }

    // A dashboard sharing this test's readings, log and last texts.
    std::unique_ptr<panel::PlinthPopupMenuViewController> makeController()
    {
        panel::PopupMenuServices services;
        auto scripted = std::make_unique<ScriptedFigures>();
        figures = scripted.get();
        services.figures = std::move(scripted);
        services.reportUsageEvent = [this](std::string_view event, std::string_view info, std::string_view info1) {
            log.push_back("event " + std::string(event) + " [" + std::string(info) + "] [" + std::string(info1) + "]");
        };
        services.workspace = &workspace;
        services.freeUpRam = [this](vigil::RAMService::FreeUpRamFinish finish) {
            log.push_back("freeUpRam at " + std::to_string(clock.now()).substr(0, 4));
            releaseFinish = std::move(finish);
        };
        services.terminate = [this] { log.push_back("terminate"); };
        services.lastFigureTexts = &texts;
        return std::make_unique<panel::PlinthPopupMenuViewController>(std::move(services));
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
    panel::LastFigureTexts texts;
    std::vector<std::string> log;
    RecordingWorkspace workspace;
    ScriptedFigures* figures = nullptr; // the latest controller's
    vigil::RAMService::FreeUpRamFinish releaseFinish;
};

} // namespace vantrel::testing
