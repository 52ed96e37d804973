// One dashboard refresh (CPU, storage and memory readings, labels restyled)
// against the metrics tick alone (a CPU sample and a memory reading): the
// difference is what the widgets add. Read the two as a ratio of one run.

#include "panel/PlinthPopupMenuViewController.h"
#include "ui_PopupMenuView.h"

#include "metrics/System.h"
#include "oslinux/dispatch/VirtualDispatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

class IgnoringWorkspace final : public vantrel::panel::Workspace {
public:
    void openURL(const std::string&) override {}
};

QApplication& application()
{
    static int argc = 1;
    static char name[] = "panel_benchmarks";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication instance(argc, argv);
    return instance;
}

void BM_MetricsTick(benchmark::State& state)
{
    vantrel::metrics::System system;
    for (auto _ : state) {
        benchmark::DoNotOptimize(system.sampleCPUUsage());
        benchmark::DoNotOptimize(vantrel::metrics::System::memoryStatistics());
    }
}
BENCHMARK(BM_MetricsTick);

void BM_DashboardRefresh(benchmark::State& state)
{
    application();
    vantrel::dispatch::VirtualDispatcher clock;
    const vantrel::dispatch::ScopedDispatcher installed(clock);
    IgnoringWorkspace workspace;
    vantrel::panel::LastFigureTexts texts;
    vantrel::panel::PopupMenuServices services;
    services.reportUsageEvent = [](std::string_view, std::string_view, std::string_view) {};
    services.workspace = &workspace;
    services.lastFigureTexts = &texts;
    vantrel::panel::PlinthPopupMenuViewController controller(std::move(services));
    controller.viewWillAppear();
    for (auto _ : state) {
        controller.getSystemInfo();
    }
    controller.viewWillDisappear();
}
BENCHMARK(BM_DashboardRefresh);

// The release's two visible moments: the click until "..." shows (and the
// button is disabled), and the library's completion until the button is enabled.
void BM_ReleaseClickToBusyAndCompletionToEnabled(benchmark::State& state)
{
    application();
    vantrel::dispatch::VirtualDispatcher clock;
    const vantrel::dispatch::ScopedDispatcher installed(clock);
    IgnoringWorkspace workspace;
    vantrel::panel::LastFigureTexts texts;
    vantrel::vigil::RAMService::FreeUpRamFinish finish;
    vantrel::panel::PopupMenuServices services;
    services.reportUsageEvent = [](std::string_view, std::string_view, std::string_view) {};
    services.workspace = &workspace;
    services.lastFigureTexts = &texts;
    services.freeUpRam = [&finish](vantrel::vigil::RAMService::FreeUpRamFinish callback) { finish = callback; };
    vantrel::panel::PlinthPopupMenuViewController controller(std::move(services));
    controller.viewWillAppear();
    QAbstractButton& button = *controller.outlets().releaseRamButton;
    const bool completion = state.range(0) == 1;
    for (auto _ : state) {
        if (completion) {
            state.PauseTiming();
        }
        button.click();
        if (completion) {
            clock.advance(0.2);
            state.ResumeTiming();
            finish(true, "512.0 MB", std::nullopt);
            clock.runUntilIdle();
        } else {
            state.PauseTiming();
            clock.advance(0.2);
            finish(true, "512.0 MB", std::nullopt);
            clock.runUntilIdle();
            state.ResumeTiming();
        }
    }
    controller.viewWillDisappear();
}
BENCHMARK(BM_ReleaseClickToBusyAndCompletionToEnabled)->Arg(0)->ArgName("completion");
BENCHMARK(BM_ReleaseClickToBusyAndCompletionToEnabled)->Arg(1)->ArgName("completion");

} // namespace
