#pragma once
// The dashboard's figures of one moment, read and turned into texts by the rules
// of FigureTexts.h: what the dashboard shows, the classic panel reuses and the
// snapshot command prints.

#include "metrics/NetworkTotals.h"
#include "metrics/System.h"
#include "metrics/VolumeInfo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vantrel::figures {

struct CPUFigures {
    double load = 0.0; // percent busy (cpuLoad); NaN when unknown
    std::string text;  // the one-shot text ("12%", "0%", "–")
};

// Memory in gigabytes of 1073741824 bytes; NaN where unknown.
struct RAMFigures {
    double usedGigabytes = 0.0;
    double totalGigabytes = 0.0;
    std::string usedText;  // "7.52 GB"
    std::string totalText; // "(16GB)"
};

struct StorageFigures {
    std::string name;
    std::optional<std::int64_t> freeBytes; // absent without a volume
    std::optional<std::int64_t> capacityBytes;
    std::string freeText = std::string("GB");
    std::string capacityText = std::string("()");
};

// Rates in bytes per second; NaN before a rate could be measured.
struct NetworkFigures {
    double downloadRate = 0.0;
    double uploadRate = 0.0;
    std::string downloadText = "0 KB/s";
    std::string uploadText = "0 KB/s";
};

struct DashboardFigures {
    CPUFigures cpu;
    RAMFigures ram;
    StorageFigures storage;
    NetworkFigures network;
};

// Used memory from one reading of the kernel's statistics, against total, the
// memory the total label names.
RAMFigures ramFigures(const metrics::MemoryFigures& memory, double totalGigabytes);

// The memory the total label names, in gigabytes: the installed memory where the
// kernel lists its memory blocks (16 GB on a 16 GB laptop, whatever firmware,
// kernel and graphics keep for themselves), else the memory the kernel manages
// (MemTotal); NaN when neither can be read.
double memoryTotalGigabytes();

// The volume's free space and capacity; the initial texts without a volume.
StorageFigures storageFigures(const metrics::VolumeInfo* volume);

// Rates from byte growth over elapsedSeconds.
NetworkFigures networkFigures(double receivedGrowth, double sentGrowth, double elapsedSeconds);

// Takes the dashboard's figures again and again, each CPU load and rate covering
// the time since the previous sample (the first since the sampler was made).
class FiguresSampler {
public:
    // Seconds on any steady clock: the real one in the agent, a virtual one in tests.
    using Clock = std::function<double()>;

    // Takes the base readings (CPU counters, network totals) now.
    explicit FiguresSampler(Clock clock = steadyClock());

    // CPU, memory and network over the time since the previous sample; storage
    // read afresh from the mounted volumes (a status bar watches for days, unlike a
    // panel that keeps its start-up reading).
    DashboardFigures sample();

    static Clock steadyClock();

private:
    Clock clock_;
    metrics::System system_;
    metrics::NetworkTotals network_;
    double last_ = 0.0;
    double totalGigabytes_ = 0.0;
};

} // namespace vantrel::figures
