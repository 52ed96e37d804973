#pragma once

#include "metrics/figures/SteadyClock.h"
// What stands behind each dashboard card, for the detail popup and for
// `snapshot --detail`: the processors one by one and the processes using most
// CPU, the rates of each counted interface, every drive, and the processes
// holding most memory with the swap in use; with them the battery, the
// devices' own batteries, the temperatures and the fans (CPU card), each disk's
// transfer rates and temperature and the processes reading and writing most
// (storage card) and, where the kernel publishes pressure stall information,
// how long tasks waited for the processor, memory or disk. Only the card asked
// for is read (the sensors serve both the CPU and the storage card).

#include "metrics/BatteryStatus.h"
#include "metrics/LiveSampler.h"
#include "metrics/PeripheralBatteries.h"
#include "metrics/Sensors.h"
#include "metrics/VolumeList.h"
#include "metrics/figures/FigureTexts.h"
#include "oslinux/kernel/DiskStatistics.h"
#include "oslinux/kernel/Meminfo.h"
#include "oslinux/kernel/Pressure.h"
#include "oslinux/kernel/ProcessTableReader.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::figures {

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

using metrics::InterfaceRate;

struct DriveSpace {
    std::string name;
    std::string mountPoint;
    std::optional<std::int64_t> freeBytes; // absent: unknown, never 0
    std::optional<std::int64_t> capacityBytes;
};

// A disk's transfer rates in bytes per second; NaN before an interval.
struct DiskActivity {
    std::string name; // the kernel's, "nvme0n1"
    double readRate = 0.0;
    double writeRate = 0.0;
};

// A process's disk transfers in bytes per second over the interval.
struct ProcessDisk {
    std::string name;
    double readRate = 0.0;
    double writeRate = 0.0;
};

// The "some" shares of pressure stall information: percent of the last 10 and
// 60 seconds in which at least one task waited for the resource.
struct PressureShare {
    double last10Seconds = 0.0;
    double last60Seconds = 0.0;
};

struct CardDetails {
    std::vector<double> coreLoads;                               // percent busy per processor; NaN before an interval
    std::vector<ProcessCPU> topCPU;                              // at most five, busiest first
    std::optional<metrics::BatteryStatus> battery;               // absent on a machine without one
    std::optional<PressureShare> cpuPressure;                    // absent without pressure stall information
    std::vector<metrics::PeripheralBattery> peripheralBatteries; // mice, keyboards, headsets
    // The CPU card's temperatures and fans; the storage card's drive temperatures.
    metrics::SensorReadings sensors;
    std::vector<InterfaceRate> interfaces;
    std::vector<DriveSpace> drives;
    std::vector<DiskActivity> disks; // physical disks, in the kernel's order
    std::optional<PressureShare> ioPressure;
    std::vector<ProcessDisk> topDisk;     // at most five, busiest first; the user's own processes (all as root)
    std::vector<ProcessMemory> topMemory; // at most five, largest first
    std::optional<std::uint64_t> swapUsedBytes;
    std::optional<PressureShare> memoryPressure;
};

// Rates between two readings of /proc/diskstats taken elapsedSeconds apart,
// for the disks of current that count (isPhysicalDisk); NaN for a disk without an
// earlier reading. A counter that stepped back (the disk was unplugged and
// another took its name) moved nothing.
std::vector<DiskActivity> diskActivity(const std::vector<os::DiskStatistics>& previous,
                                       const std::vector<os::DiskStatistics>& current, double elapsedSeconds,
                                       const std::function<bool(std::string_view)>& counts = os::isPhysicalDisk);

inline constexpr std::size_t topProcessCount = 5;

// Ranks by CPU time used between two tables (a pid whose start time changed is
// a new process and has no earlier reading). interval in seconds.
std::vector<ProcessCPU> busiestProcesses(const std::vector<os::ProcessRecord>& previous,
                                         const std::vector<os::ProcessRecord>& current, double intervalSeconds,
                                         std::uint64_t ticksPerSecond, std::size_t count = topProcessCount);

// Ranks by bytes read and written between two io tables taken intervalSeconds
// apart (both sorted by pid); a counter that stepped back is a new process under
// a reused pid and has no earlier reading. name gives a ranked process's name,
// absent when it has gone (it is then left out).
std::vector<ProcessDisk> busiestDiskProcesses(const std::vector<os::ProcessIORecord>& previous,
                                              const std::vector<os::ProcessIORecord>& current, double intervalSeconds,
                                              const std::function<std::optional<std::string>(std::int32_t)>& name,
                                              std::size_t count = topProcessCount);

class CardDetailsSampler {
public:
    using Clock = std::function<double()>;

    explicit CardDetailsSampler(Clock clock = steadyClock());

    // Reads what card shows into details (other cards' parts untouched), beyond
    // what the agent's one reading holds (takeReading). The first reading of a
    // card has no interval yet: its rates and shares wait for the second.
    void sample(Card card, CardDetails& details);

private:
    void sampleCPU(CardDetails& details);
    void sampleStorage(CardDetails& details);
    void sampleRAM(CardDetails& details);

    Clock clock_;
    os::PressureFile cpuPressure_{os::PressureResource::cpu};
    os::PressureFile memoryPressure_{os::PressureResource::memory};
    os::PressureFile ioPressure_{os::PressureResource::io};
    os::DiskStatisticsFile diskFile_;
    std::vector<os::DiskStatistics> disks_;
    std::vector<os::DiskStatistics> previousDisks_;
    std::optional<double> previousDiskTime_;
    metrics::SensorReader sensors_;
    std::vector<os::ProcessIORecord> ioTable_;
    std::vector<os::ProcessIORecord> previousIOTable_;
    std::optional<double> previousIOTime_;
    os::ProcessTableReader processes_;
    std::vector<os::ProcessRecord> table_;
    std::vector<os::ProcessRecord> previousTable_;
    std::optional<double> previousTableTime_;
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

// The details the agent's one reading holds: each processor's load (with
// Need::coreLoads) and each counted interface's rates (with Need::network).
void takeReading(const metrics::LiveReading& reading, CardDetails& details);

// What a card needs of the agent's reading.
metrics::Need readingNeeds(Card card);

// The details' texts beyond FigureTexts' percents and rates, shared by the popup and `snapshot --detail`.
// Whole degrees Celsius, "48°C".
std::string temperatureDetailText(double celsius);
// A pressure share as a whole percent, "3"; below 1 but above 0, "<1".
std::string pressurePercentText(double percent);

} // namespace vantrel::figures
