// What one 2-second tick of the detail popup costs for each card, against the
// panel's own refresh work (one /proc/stat and one /proc/meminfo read), on this
// machine's real /proc.

#include "app/agent/FigureAlerts.h"
#include "metrics/BatteryStatus.h"
#include "metrics/PeripheralBatteries.h"
#include "metrics/Sensors.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/ProcessTableReader.h"
#include "metrics/System.h"
#include "metrics/figures/FigureHistory.h"
#include "oslinux/kernel/DiskStatistics.h"
#include "oslinux/kernel/Pressure.h"
#include "metrics/figures/CardDetails.h"

#include <benchmark/benchmark.h>

namespace {

using vantrel::figures::Card;

void panelTick(benchmark::State& state)
{
    vantrel::metrics::System system;
    for (auto _ : state) {
        benchmark::DoNotOptimize(system.sampleCPUUsage());
        benchmark::DoNotOptimize(vantrel::metrics::System::memoryStatistics());
    }
}
BENCHMARK(panelTick);

void detailTick(benchmark::State& state)
{
    vantrel::figures::CardDetailsSampler sampler;
    vantrel::figures::CardDetails details;
    const auto card = static_cast<Card>(state.range(0));
    sampler.sample(card, details);
    for (auto _ : state) {
        sampler.sample(card, details);
        benchmark::DoNotOptimize(details);
    }
    state.SetLabel(card == Card::cpu       ? "cpu"
                   : card == Card::network ? "network"
                   : card == Card::storage ? "storage"
                                           : "ram");
}
BENCHMARK(detailTick)->DenseRange(0, 3);

// The parts the details gained, one by one: what each adds to a card's tick.
void batteryRead(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(vantrel::metrics::readBatteryStatus());
    }
}
BENCHMARK(batteryRead);

void diskActivityRead(benchmark::State& state)
{
    vantrel::os::DiskStatisticsFile file;
    std::vector<vantrel::os::DiskStatistics> previous;
    std::vector<vantrel::os::DiskStatistics> current;
    file.read(previous);
    for (auto _ : state) {
        file.read(current);
        benchmark::DoNotOptimize(vantrel::figures::diskActivity(previous, current, 2.0));
        std::swap(previous, current);
    }
}
BENCHMARK(diskActivityRead);

void pressureRead(benchmark::State& state)
{
    vantrel::os::PressureFile file(vantrel::os::PressureResource::memory);
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.read());
    }
}
BENCHMARK(pressureRead);

// A graph's redraw asks for the ten minutes' samples and their runs.
void historyRuns(benchmark::State& state)
{
    vantrel::figures::FigureHistory history([] { return 0.0; });
    for (double time = 0.0; time <= 600.0; time += 2.0) {
        auto sample = vantrel::figures::emptySample(time);
        sample.cpuLoad = time / 6.0;
        history.record(sample);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            vantrel::figures::historyRuns(history.samples(600.0), vantrel::figures::HistoryFigure::cpuLoad));
    }
}
BENCHMARK(historyRuns);

// The sensors of a card tick: a kept reader re-reads only the inputs it found
// (range 1), a fresh one lists the chips first (range 0, the first tick of a
// showing). The trees are the tests' copies of real machines: this bench reads
// them from a plain file system, whose reads cost about what sysfs's do.
void sensorsRead(benchmark::State& state)
{
    const auto machine = state.range(0) == 0 ? "intel-laptop" : "amd-desktop";
    const vantrel::os::ScopedRoots roots({.system = std::string(VANTREL_METRICS_FIXTURES) + "/sensors/" + machine});
    vantrel::metrics::SensorReader kept;
    for (auto _ : state) {
        if (state.range(1) == 0) {
            vantrel::metrics::SensorReader fresh;
            benchmark::DoNotOptimize(fresh.read());
        } else {
            benchmark::DoNotOptimize(kept.read());
        }
    }
    state.SetLabel(std::string(machine) + (state.range(1) == 0 ? " first tick" : " kept reader"));
}
BENCHMARK(sensorsRead)->ArgsProduct({{0, 1}, {0, 1}});

// The power supplies of a laptop with a mouse, a keyboard and a game controller,
// read and split into the machine's battery and the devices' own.
void peripheralBatteriesRead(benchmark::State& state)
{
    const vantrel::os::ScopedRoots roots({.system = std::string(VANTREL_METRICS_FIXTURES) + "/batteries/peripherals"});
    for (auto _ : state) {
        const auto supplies = vantrel::os::readPowerSupplies();
        benchmark::DoNotOptimize(vantrel::metrics::batteryStatus(supplies));
        benchmark::DoNotOptimize(vantrel::metrics::peripheralBatteries(supplies));
    }
}
BENCHMARK(peripheralBatteriesRead);

// Every readable /proc/PID/io of this machine, and the ranking with the names of
// the five busiest: what the storage card's tick adds for its disk users.
void processIORead(benchmark::State& state)
{
    vantrel::os::ProcessTableReader reader;
    std::vector<vantrel::os::ProcessIORecord> previous;
    std::vector<vantrel::os::ProcessIORecord> current;
    reader.readInputOutput(previous);
    for (auto _ : state) {
        reader.readInputOutput(current);
        benchmark::DoNotOptimize(vantrel::figures::busiestDiskProcesses(
            previous, current, 2.0, [&reader](std::int32_t pid) { return reader.processName(pid); }));
        std::swap(previous, current);
    }
    state.counters["processes"] = static_cast<double>(previous.size());
}
BENCHMARK(processIORead);

// What the alerts add to a tick of the live icon or the history on this machine:
// the package sensor, /proc/pressure/memory, the power supplies every 5th tick
// and the home folder's drive every 30th, and the judging.
void alertTick(benchmark::State& state)
{
    vantrel::AlertWatch watch(
        vantrel::AlertWatch::systemReadings(), [](const vantrel::Alert&) {}, [] { return 0.0; },
        vantrel::AlertThresholds{});
    for (auto _ : state) {
        watch.tick();
    }
}
BENCHMARK(alertTick);

} // namespace
