#pragma once
// A dashboard with scripted readings, on the panels' shared test base (a
// virtual clock, a workspace that only records, a memory release the test
// finishes by hand and a list of the usage events reported).

#include "panel/PlinthPopupMenuViewController.h"
#include "ui_PopupMenuView.h"

#include "support/PanelTestBase.h"

#include <cmath>
#include <deque>
#include <memory>
#include <string>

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
    bool temperatureSensor = true;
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
    bool hasCpuTemperatureSensor() override { return temperatureSensor; }
    void startNetworkMonitor(metrics::GSNetworkSpeed::Handler handler) override
    {
        meter = std::move(handler);
        ++meterStarts;
    }
    void stopNetworkMonitor() override { meter = nullptr; }
};

class PanelTest : public PanelTestBase {
protected:
    // A dashboard sharing this test's readings, log and last texts.
    std::unique_ptr<panel::PlinthPopupMenuViewController> makeController()
    {
        panel::PopupMenuServices services;
        auto scripted = std::make_unique<ScriptedFigures>();
        figures = scripted.get();
        services.figures = std::move(scripted);
        services.reportUsageEvent = recordUsageEvents();
        services.workspace = &workspace;
        services.freeUpRam = recordMemoryRelease();
        services.terminate = recordTerminate();
        services.lastFigureTexts = &texts;
        return std::make_unique<panel::PlinthPopupMenuViewController>(std::move(services));
    }

    panel::LastFigureTexts texts;
    ScriptedFigures* figures = nullptr; // the latest controller's
};

} // namespace vantrel::testing
