// What a CPU sample with a memory reading and one network measurement cost,
// against the floor: the leanest code that reads and parses the same kernel
// files. (A whole dashboard tick, labels included, is the panel benchmarks'
// refresh.)
//
//   build/bin/metrics_benchmarks --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "metrics/LiveSampler.h"
#include "metrics/System.h"
#include "oslinux/kernel/DefaultRoutes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>
#include <fcntl.h>
#include <ifaddrs.h>
#include <unistd.h>

namespace {

// The floor keeps its own descriptors open, as the layer does.
class RawFile {
public:
    explicit RawFile(const char* path) : fd_(::open(path, O_RDONLY | O_CLOEXEC)) {}
    ~RawFile() { ::close(fd_); }
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;
    ssize_t read(char* buffer, std::size_t size) const { return ::pread(fd_, buffer, size, 0); }

private:
    int fd_;
};

std::uint64_t number(const char*& at)
{
    while (*at == ' ') {
        ++at;
    }
    std::uint64_t value = 0;
    while (*at >= '0' && *at <= '9') {
        value = value * 10 + static_cast<std::uint64_t>(*at++ - '0');
    }
    return value;
}

// The value of "Key:" in meminfo, searching on from at.
std::uint64_t meminfoValue(const char*& at, const char* key, std::size_t length)
{
    while (std::strncmp(at, key, length) != 0) {
        at = std::strchr(at, '\n');
        if (at == nullptr) {
            return 0;
        }
        ++at;
    }
    at += length;
    return number(at);
}

void CpuSampleAndMemoryReading(benchmark::State& state)
{
    vantrel::metrics::System system;
    for (auto _ : state) {
        benchmark::DoNotOptimize(system.sampleCPUUsage());
        benchmark::DoNotOptimize(vantrel::metrics::System::memoryStatistics());
    }
}
BENCHMARK(CpuSampleAndMemoryReading);

void LeanestCpuAndMemoryReadFloor(benchmark::State& state)
{
    const RawFile stat("/proc/stat");
    const RawFile meminfo("/proc/meminfo");
    char statBuffer[512];
    char memBuffer[8192];
    for (auto _ : state) {
        const ssize_t statBytes = stat.read(statBuffer, sizeof statBuffer - 1);
        statBuffer[statBytes > 0 ? statBytes : 0] = '\0';
        const char* at = statBuffer + 3;
        std::uint64_t ticks[7];
        for (auto& tick : ticks) {
            tick = number(at);
        }
        benchmark::DoNotOptimize(ticks);

        const ssize_t memBytes = meminfo.read(memBuffer, sizeof memBuffer - 1);
        memBuffer[memBytes > 0 ? memBytes : 0] = '\0';
        const char* line = memBuffer;
        std::uint64_t figures[8];
        figures[0] = meminfoValue(line, "MemTotal:", 9);
        figures[1] = meminfoValue(line, "MemFree:", 8);
        figures[2] = meminfoValue(line, "MemAvailable:", 13);
        figures[3] = meminfoValue(line, "Buffers:", 8);
        figures[4] = meminfoValue(line, "Cached:", 7);
        figures[5] = meminfoValue(line, "Active:", 7);
        figures[6] = meminfoValue(line, "Inactive:", 9);
        figures[7] = meminfoValue(line, "SReclaimable:", 13);
        benchmark::DoNotOptimize(figures);
    }
}
BENCHMARK(LeanestCpuAndMemoryReadFloor);

// One tick of the agent's sampler with the panel open (CPU load, memory, the
// network rates), and with a CPU card's details shown (each processor too).
void OneTickReading(benchmark::State& state)
{
    using vantrel::metrics::Need;
    vantrel::metrics::FigureReader reader([] { return vantrel::dispatch::bootClockSeconds(); });
    const Need needs =
        Need::cpuLoad | Need::memory | Need::network | (state.range(0) ? Need::coreLoads : Need::nothing);
    for (auto _ : state) {
        auto reading = reader.read(needs);
        benchmark::DoNotOptimize(reading.cpuLoad);
    }
}
BENCHMARK(OneTickReading)->Arg(0)->Arg(1);

// Which interfaces carry the default route, as each network reading asks.
void DefaultRouteInterfaces(benchmark::State& state)
{
    vantrel::os::DefaultRoutes routes;
    std::vector<std::string> names;
    for (auto _ : state) {
        routes.read(names);
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(DefaultRouteInterfaces);

void ReadProcNetDev(benchmark::State& state)
{
    const RawFile dev("/proc/net/dev");
    char buffer[16384];
    for (auto _ : state) {
        benchmark::DoNotOptimize(dev.read(buffer, sizeof buffer));
    }
}
BENCHMARK(ReadProcNetDev);

void Getifaddrs(benchmark::State& state)
{
    for (auto _ : state) {
        ifaddrs* list = nullptr;
        benchmark::DoNotOptimize(::getifaddrs(&list));
        ::freeifaddrs(list);
    }
}
BENCHMARK(Getifaddrs);

} // namespace
