#pragma once
// What stands behind each dashboard card, for the detail popup and for
// `snapshot --detail`: the processors one by one and the processes using most
// CPU, the rates of each counted interface, every drive, and the processes
// holding most memory with the swap in use. Only the card asked for is read.

#include "metrics/VolumeList.h"
#include "oslinux/kernel/CoreTimes.h"
#include "oslinux/kernel/DefaultRoutes.h"
#include "oslinux/kernel/Meminfo.h"
#include "oslinux/kernel/NetworkCounters.h"
#include "oslinux/kernel/ProcessTableReader.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::panel {

enum class Card { cpu, network, storage, ram };

struct ProcessCPU {
    std::string name;
    double percent = 0.0; // of one processor over the interval, as top counts it
};

struct ProcessMemory {
    std::string name;
    std::uint64_t bytes = 0;
    bool proportional = false; // PSS; else RSS (another user's process)
};

struct InterfaceRate {
    std::string name;
    double downloadRate = 0.0; // bytes per second
    double uploadRate = 0.0;
};

struct DriveSpace {
    std::string name;
    std::string mountPoint;
    std::optional<std::int64_t> freeBytes; // absent: unknown, never 0
    std::optional<std::int64_t> capacityBytes;
};

struct CardDetails {
    std::vector<double> coreLoads;  // percent busy per processor; NaN before an interval
    std::vector<ProcessCPU> topCPU; // at most five, busiest first
    std::vector<InterfaceRate> interfaces;
    std::vector<DriveSpace> drives;
    std::vector<ProcessMemory> topMemory; // at most five, largest first
    std::optional<std::uint64_t> swapUsedBytes;
};

inline constexpr std::size_t topProcessCount = 5;

// Ranks by CPU time used between two tables (a pid whose start time changed is
// a new process and has no earlier reading). interval in seconds.
std::vector<ProcessCPU> busiestProcesses(const std::vector<os::ProcessRecord>& previous,
                                         const std::vector<os::ProcessRecord>& current, double intervalSeconds,
                                         std::uint64_t ticksPerSecond, std::size_t count = topProcessCount);

class CardDetailsSampler {
public:
    using Clock = std::function<double()>;

    explicit CardDetailsSampler(Clock clock = steadyClock());

    // Reads what card shows into details (other cards' parts untouched). The
    // first reading of a card has no interval yet: its rates and shares wait
    // for the second.
    void sample(Card card, CardDetails& details);

    static Clock steadyClock();

private:
    void sampleCPU(CardDetails& details);
    void sampleNetwork(CardDetails& details);
    void sampleStorage(CardDetails& details);
    void sampleRAM(CardDetails& details);

    Clock clock_;
    os::ProcessTableReader processes_;
    std::vector<os::ProcessRecord> table_;
    std::vector<os::ProcessRecord> previousTable_;
    std::optional<double> previousTableTime_;
    os::CoreTimesFile coreFile_;
    std::vector<os::CoreTimes> cores_;
    std::vector<os::CoreTimes> previousCores_;
    os::InterfaceCounters counters_;
    os::DefaultRoutes routes_;
    std::vector<os::InterfaceEntry> entries_;
    std::vector<os::InterfaceEntry> previousEntries_;
    std::vector<std::string> defaultRouteInterfaces_;
    std::optional<double> previousNetworkTime_;
    os::MeminfoFile meminfo_;
    // Proportional sizes read lately, by process: smaps_rollup costs milliseconds
    // for a large process, so each is read again only every pssLifetime seconds.
    struct KnownProportionalSize {
        std::int32_t pid = 0;
        std::uint64_t startTicks = 0;
        std::optional<std::uint64_t> bytes;
        double readAt = 0.0;
    };
    std::vector<KnownProportionalSize> knownProportionalSizes_;
    std::vector<KnownProportionalSize> nextProportionalSizes_;
};

inline constexpr double pssLifetime = 10.0;

// The details' texts, shared by the popup and `snapshot --detail`: a whole
// percent ("12%") and a rate ("1.5 KB/s"); "–" for a figure not yet measured.
std::string detailPercentText(double percent);
std::string detailRateText(double bytesPerSecond);

} // namespace vantrel::panel
