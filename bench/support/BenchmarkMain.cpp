// The benchmarks' main: Google Benchmark's own, except that a run that stopped
// with an error (state.SkipWithError) makes the program exit 1, so a script or a
// person reading only the exit status never takes a failed measurement for one.

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Google Benchmark 1.8 folded a failed run into its skipped ones (Debian 13 has 1.9,
// Debian 12 has 1.7): read whichever field this version has.
template <typename Run> bool stoppedWithError(const Run& run)
{
    if constexpr (requires { run.error_occurred; }) {
        return run.error_occurred;
    } else {
        using Skipped = decltype(run.skipped);
        return run.skipped == Skipped::SkippedWithError;
    }
}

// Shows every run as the chosen display format does, and notes the failed ones.
class FailureNotingReporter final : public benchmark::BenchmarkReporter {
public:
    explicit FailureNotingReporter(benchmark::BenchmarkReporter& display) : display_(display) {}

    bool ReportContext(const Context& context) override { return display_.ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            failed_ = failed_ || stoppedWithError(run);
        }
        display_.ReportRuns(runs);
    }
    void Finalize() override { display_.Finalize(); }

    bool failed() const { return failed_; }

private:
    benchmark::BenchmarkReporter& display_;
    bool failed_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    FailureNotingReporter reporter(*benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}
