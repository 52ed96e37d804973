// One dashboard refresh (CPU, storage and memory readings, labels restyled)
// against the metrics tick alone (a CPU sample and a memory reading): the
// difference is what the widgets add. Read the two as a ratio of one run.
// And the anonymous memory that many openings leave behind (the real agent's
// soak in the tray is bench/app/soak-panel).

#include "panel/CardDetailPopup.h"
#include "panel/PlinthPopupMenuViewController.h"
#include "ui_PopupMenuView.h"

#include "metrics/System.h"
#include "oslinux/dispatch/VirtualDispatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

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

// A dashboard's services that report nothing and open nothing.
vantrel::panel::PopupMenuServices quietServices(IgnoringWorkspace& workspace, vantrel::panel::LastFigureTexts& texts)
{
    vantrel::panel::PopupMenuServices services;
    services.reportUsageEvent = [](std::string_view, std::string_view, std::string_view) {};
    services.workspace = &workspace;
    services.lastFigureTexts = &texts;
    return services;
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
    auto services = quietServices(workspace, texts);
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
    auto services = quietServices(workspace, texts);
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

// The process's anonymous memory in kilobytes (RssAnon), as the kernel counts it.
double anonymousKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    double kilobytes = 0.0;
    while (status >> key) {
        if (key == "RssAnon:") {
            status >> kilobytes;
            return kilobytes;
        }
        status.ignore(4096, '\n');
    }
    return kilobytes;
}

// Openings of one dashboard, each drawn (icons fill their caches when painted)
// and every tenth with the CPU card's detail shown, as a user would; the
// anonymous memory gained from the 10th opening to the last (while every
// opening drew its images anew, about 7.6 MB over 1,000 openings).
void BM_OpenCloseAnonymousMemory(benchmark::State& state)
{
    application();
    vantrel::dispatch::VirtualDispatcher clock;
    const vantrel::dispatch::ScopedDispatcher installed(clock);
    IgnoringWorkspace workspace;
    vantrel::panel::LastFigureTexts texts;
    auto services = quietServices(workspace, texts);
    vantrel::panel::PlinthPopupMenuViewController controller(std::move(services));
    QImage canvas;
    int openings = 0;
    const auto openDrawAndClose = [&] {
        controller.viewWillAppear();
        QWidget& view = controller.view();
        if (canvas.size() != view.size()) {
            canvas = QImage(view.size(), QImage::Format_ARGB32_Premultiplied);
        }
        view.render(&canvas);
        if (++openings % 10 == 0) {
            controller.cardDetailPopup()->show(vantrel::figures::Card::cpu);
            clock.runUntilIdle();
        }
        controller.viewWillDisappear();
        // Past the closed panel's timers, so the virtual clock lets them go as
        // the agent's event loop would.
        clock.advance(3.0);
    };
    const auto cycles = state.range(0);
    double growth = 0.0;
    for (auto _ : state) {
        for (int cycle = 0; cycle < 10; ++cycle) {
            openDrawAndClose();
        }
        const double settled = anonymousKilobytes();
        for (auto cycle = 10; cycle < cycles; ++cycle) {
            openDrawAndClose();
        }
        growth = anonymousKilobytes() - settled;
    }
    state.counters["growth_kB"] = growth;
    state.counters["growth_B_per_opening"] = growth * 1024.0 / static_cast<double>(cycles - 10);
}
BENCHMARK(BM_OpenCloseAnonymousMemory)->Arg(1000)->ArgName("openings")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
