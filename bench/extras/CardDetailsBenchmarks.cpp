// What one 2-second tick of the detail popup costs for each card, against the
// panel's own refresh work (one /proc/stat and one /proc/meminfo read), on this
// machine's real /proc.

#include "metrics/System.h"
#include "panel/CardDetails.h"

#include <benchmark/benchmark.h>

namespace {

using vantrel::panel::Card;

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
    vantrel::panel::CardDetailsSampler sampler;
    vantrel::panel::CardDetails details;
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

} // namespace
