// What a log call costs its caller: logInfo with the file written on the
// background thread, against writing the same line to the file synchronously.
// The system log is replaced by a no-op so that only the file's cost differs.

#include "Services/LogFacility.h"
#include "Services/LogService.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/logging/SystemLog.h"

#include <benchmark/benchmark.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const std::string kLine = "Usage event reply: {\"createdAt\":\"2026-12-16T10:00:00.000Z\",\"objectId\":\"Ab12Cd34Ef\"}";

// A folder for the benchmark's log files, removed when the program ends.
struct BenchmarkFolder {
    std::filesystem::path path;
    BenchmarkFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantrel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path = pattern;
    }
    ~BenchmarkFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

std::filesystem::path benchmarkFolder()
{
    static const BenchmarkFolder folder;
    return folder.path;
}

// Bursts shorter than the background queue: what the caller pays while the writer keeps up.
constexpr int kBurst = 4000;

void logInfoWithBackgroundFile(benchmark::State& state)
{
    static vantrel::os::ScopedSystemLogWriter quiet([](vantrel::os::SystemLogPriority, std::string_view) {});
    static vantrel::os::ScopedRoots roots({.environment = {{"XDG_DATA_HOME", benchmarkFolder().string()}}});
    vantrel::logInfo("warming up"); // builds the configuration outside the measurement
    for (auto _ : state) {
        vantrel::logInfo(kLine);
    }
}
BENCHMARK(logInfoWithBackgroundFile)->Iterations(kBurst)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(logInfoWithBackgroundFile)->Name("logInfoWithBackgroundFile/sustained");

// The same facility without a file: what the system-log side alone costs the caller.
void facilityWithoutFile(benchmark::State& state)
{
    static vantrel::os::ScopedSystemLogWriter quiet([](vantrel::os::SystemLogPriority, std::string_view) {});
    vantrel::LogFacility facility("");
    const spdlog::source_loc origin{"Services/LogService", 84, "logInfo(_:)"};
    for (auto _ : state) {
        facility.log(origin, spdlog::level::info, kLine);
    }
}
BENCHMARK(facilityWithoutFile)->Iterations(kBurst)->Repetitions(5)->ReportAggregatesOnly();

void synchronousFileWrite(benchmark::State& state)
{
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>((benchmarkFolder() / "sync.log").string(), false);
    spdlog::logger logger("sync", sink);
    logger.set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %g:%# %! - %v");
    logger.flush_on(spdlog::level::info);
    const spdlog::source_loc origin{"Services/LogService", 84, "logInfo(_:)"};
    for (auto _ : state) {
        logger.log(origin, spdlog::level::info, kLine);
    }
}
BENCHMARK(synchronousFileWrite)->Iterations(kBurst)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
