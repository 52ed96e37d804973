/*
 * Gathers the details behind each dashboard card: the busiest processes by CPU, disk and memory,
 * disk rates, drive space, pressure shares, batteries and sensors. Rates come from pairs of
 * readings. The sampler keeps the previous process table, disk statistics and I/O table, each with
 * the clock time it was taken. It swaps in each new reading and measures it against the old one,
 * so the first sample of each gives no rates. Memory ranking reuses proportional sizes read within
 * pssLifetime for the same pid and start time. The network card's figures come from live readings
 * through takeReading.
 */
#include "metrics/figures/CardDetails.h"

#include "oslinux/text/ByteCountFormatter.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vantrel::figures {
namespace {

// Processes whose proportional share is asked of the kernel: the largest by
// resident memory. smaps_rollup walks a process's page tables, far dearer than
// its stat line, and a process's PSS never exceeds its RSS, so the five largest
// by PSS are all but always among the largest by RSS.
constexpr std::size_t proportionalCandidates = 8;

// Binary search by pid, so the table must be sorted by pid; an absent pid gives null.
const os::ProcessRecord* findProcess(const std::vector<os::ProcessRecord>& table, std::int32_t pid)
{
    // The kernel lists /proc in pid order, so a table is sorted by pid.
    const auto found =
        std::lower_bound(table.begin(), table.end(), pid,
                         [](const os::ProcessRecord& record, std::int32_t key) { return record.pid < key; });
    return found != table.end() && found->pid == pid ? &*found : nullptr;
}

std::optional<PressureShare> pressureShare(os::PressureFile& file)
{
    const auto pressure = file.read();
    // No reading, or a reading without a some line, gives no share.
    if (!pressure || !pressure->some) {
        return std::nullopt;
    }
    return PressureShare{pressure->some->avg10, pressure->some->avg60};
}

} // namespace

std::vector<DiskActivity> diskActivity(const std::vector<os::DiskStatistics>& previous,
                                       const std::vector<os::DiskStatistics>& current, double elapsedSeconds,
                                       const std::function<bool(std::string_view)>& counts)
{
    std::vector<DiskActivity> activity;
    // Every counted disk gets a record, even without rates. The rates stay NaN for a disk not in
    // the previous reading, and for an elapsed time that is not positive, NaN included.
    for (const auto& disk : current) {
        if (!counts(disk.name)) {
            continue;
        }
        DiskActivity rates{disk.name, std::nan(""), std::nan("")};
        const auto before = std::find_if(previous.begin(), previous.end(),
                                         [&disk](const os::DiskStatistics& then) { return then.name == disk.name; });
        if (before != previous.end() && elapsedSeconds > 0.0) {
            const auto grown = [elapsedSeconds](std::uint64_t then, std::uint64_t now) {
                // A counter that went backwards counts as no growth rather than wrapping; 2048
                // more sectors over 2 s give 1024 times diskStatisticsSectorBytes a second.
                const auto sectors = now >= then ? now - then : 0;
                return static_cast<double>(sectors) * static_cast<double>(os::diskStatisticsSectorBytes) /
                       elapsedSeconds;
            };
            rates.readRate = grown(before->sectorsRead, disk.sectorsRead);
            rates.writeRate = grown(before->sectorsWritten, disk.sectorsWritten);
        }
        activity.push_back(std::move(rates));
    }
    return activity;
}

std::vector<ProcessCPU> busiestProcesses(const std::vector<os::ProcessRecord>& previous,
                                         const std::vector<os::ProcessRecord>& current, double intervalSeconds,
                                         std::uint64_t ticksPerSecond, std::size_t count)
{
    struct Ranked {
        const os::ProcessRecord* record;
        std::uint64_t ticks;
    };
    std::vector<Ranked> ranked;
    // The negated comparison also turns away a NaN interval; zero ticks per second would divide by
    // zero below.
    if (!(intervalSeconds > 0.0) || ticksPerSecond == 0) {
        return {};
    }
    for (const auto& process : current) {
        const auto* before = findProcess(previous, process.pid);
        // A process new since the previous table is skipped, as is a reused pid (its start time
        // differs) and CPU time that went backwards; a process that used no ticks is left out.
        if (before == nullptr || before->startTicks != process.startTicks || before->cpuTicks > process.cpuTicks) {
            continue;
        }
        if (const auto used = process.cpuTicks - before->cpuTicks; used > 0) {
            ranked.push_back({&process, used});
        }
    }
    // Only the shown entries are sorted: most ticks first, ties by the lower pid, so the order
    // holds steady between samples.
    const auto shown = std::min(count, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(shown), ranked.end(),
                      [](const Ranked& a, const Ranked& b) {
                          return a.ticks != b.ticks ? a.ticks > b.ticks : a.record->pid < b.record->pid;
                      });
    std::vector<ProcessCPU> busiest;
    for (std::size_t index = 0; index < shown; ++index) {
        // The share of one CPU: 50 ticks at 100 per second over 2 s is 0.5 s / 2 s, 25%; a process
        // busy on several cores can pass 100.
        const double seconds = static_cast<double>(ranked[index].ticks) / static_cast<double>(ticksPerSecond);
        busiest.push_back({ranked[index].record->name, 100.0 * seconds / intervalSeconds});
    }
    return busiest;
}

std::vector<ProcessDisk> busiestDiskProcesses(const std::vector<os::ProcessIORecord>& previous,
                                              const std::vector<os::ProcessIORecord>& current, double intervalSeconds,
                                              const std::function<std::optional<std::string>(std::int32_t)>& name,
                                              std::size_t count)
{
    struct Ranked {
        std::int32_t pid;
        std::uint64_t read;
        std::uint64_t written;
    };
    if (!(intervalSeconds > 0.0)) {
        return {};
    }
    std::vector<Ranked> ranked;
    for (const auto& process : current) {
        // Binary search, so previous must be sorted by pid like the process table.
        const auto before =
            std::lower_bound(previous.begin(), previous.end(), process.pid,
                             [](const os::ProcessIORecord& record, std::int32_t key) { return record.pid < key; });
        // A pid new since the previous table is skipped, as is a byte count that fell; a process
        // that moved no bytes is left out.
        if (before == previous.end() || before->pid != process.pid || before->readBytes > process.readBytes ||
            before->writeBytes > process.writeBytes) {
            continue;
        }
        const Ranked moved{process.pid, process.readBytes - before->readBytes, process.writeBytes - before->writeBytes};
        if (moved.read + moved.written > 0) {
            ranked.push_back(moved);
        }
    }
    // Sorted in full, because an entry whose name cannot be had is skipped below and the next one
    // fills its place; the biggest total comes first, ties by the lower pid.
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        const auto aTotal = a.read + a.written;
        const auto bTotal = b.read + b.written;
        return aTotal != bTotal ? aTotal > bTotal : a.pid < b.pid;
    });
    std::vector<ProcessDisk> busiest;
    for (const auto& process : ranked) {
        if (busiest.size() == count) {
            break;
        }
        // Names are looked up only for ranked entries, at most until count are kept.
        if (auto processName = name(process.pid)) {
            busiest.push_back({std::move(*processName), static_cast<double>(process.read) / intervalSeconds,
                               static_cast<double>(process.written) / intervalSeconds});
        }
    }
    return busiest;
}

CardDetailsSampler::CardDetailsSampler(Clock clock) : clock_(std::move(clock)) {}

void CardDetailsSampler::sample(Card card, CardDetails& details)
{
    switch (card) {
    case Card::cpu:
        sampleCPU(details);
        break;
    // Network details come through takeReading rather than from sampling here.
    case Card::network:
        break;
    case Card::storage:
        sampleStorage(details);
        break;
    case Card::ram:
        sampleRAM(details);
        break;
    }
}

void CardDetailsSampler::sampleCPU(CardDetails& details)
{
    const double now = clock_();
    details.topCPU.clear();
    // A failed read keeps the previous table and time, so the next interval spans the gap.
    if (processes_.read(table_)) {
        // The first successful read only stores the table; a rate needs a second one.
        if (previousTableTime_) {
            details.topCPU = busiestProcesses(previousTable_, table_, now - *previousTableTime_,
                                              os::ProcessTableReader::ticksPerSecond());
        }
        // The new table becomes the previous one and the old buffer is reused by the next read.
        std::swap(previousTable_, table_);
        previousTableTime_ = now;
    }
    const auto supplies = os::readPowerSupplies();
    // The same supply list feeds both the machine's battery and the peripheral batteries.
    details.battery = metrics::batteryStatus(supplies);
    details.peripheralBatteries = metrics::peripheralBatteries(supplies);
    details.cpuPressure = pressureShare(cpuPressure_);
    details.sensors = sensors_.read();
}

void takeReading(const metrics::LiveReading& reading, CardDetails& details)
{
    // Only what the reading took overwrites the details; the rest keep their earlier values.
    if (has(reading.taken, metrics::Need::coreLoads)) {
        details.coreLoads = reading.coreLoads;
    }
    if (has(reading.taken, metrics::Need::network)) {
        details.interfaces = reading.interfaces;
    }
}

// The live reading each card needs; storage and RAM need only the tick.
metrics::Need readingNeeds(Card card)
{
    switch (card) {
    case Card::cpu:
        return metrics::Need::coreLoads;
    case Card::network:
        return metrics::Need::network;
    case Card::storage:
    case Card::ram:
        break;
    }
    return metrics::Need::tick;
}

void CardDetailsSampler::sampleStorage(CardDetails& details)
{
    details.drives.clear();
    // The list leaves out what is no drive (kernel file systems, snaps, container
    // overlays, portals); each drive is asked with a deadline.
    for (const auto& volume : metrics::VolumeList::shared().mountedVolumes()) {
        DriveSpace drive;
        drive.name = volume->name.value_or("");
        // Without figures, freeBytes and capacityBytes are left unset for a drive that is listed
        // but not measured.
        if (volume->figuresRead) {
            drive.freeBytes = volume->available;
            drive.capacityBytes = volume->capacity;
        }
        details.drives.push_back(std::move(drive));
    }

    const double now = clock_();
    details.disks.clear();
    if (diskFile_.read(disks_)) {
        // On the first reading the elapsed time is NaN, so every disk then gets NaN rates.
        details.disks =
            diskActivity(previousDisks_, disks_, previousDiskTime_ ? now - *previousDiskTime_ : std::nan(""));
        std::swap(previousDisks_, disks_);
        previousDiskTime_ = now;
    }
    details.ioPressure = pressureShare(ioPressure_);
    details.sensors = sensors_.read();

    details.topDisk.clear();
    // A fresh time, taken after the drive and sensor work, so the interval matches this I/O read.
    const double ioNow = clock_();
    if (processes_.readInputOutput(ioTable_)) {
        if (previousIOTime_) {
            details.topDisk = busiestDiskProcesses(previousIOTable_, ioTable_, ioNow - *previousIOTime_,
                                                   [this](std::int32_t pid) { return processes_.processName(pid); });
        }
        std::swap(previousIOTable_, ioTable_);
        previousIOTime_ = ioNow;
    }
}

void CardDetailsSampler::sampleRAM(CardDetails& details)
{
    details.topMemory.clear();
    details.swapUsedBytes.reset();
    details.memoryPressure = pressureShare(memoryPressure_);
    if (const auto meminfo = meminfo_.read(); meminfo && meminfo->swapTotal && meminfo->swapFree) {
        // Free is capped at total, so free above total gives 0 used rather than wrapping; kB times
        // 1024 gives bytes.
        details.swapUsedBytes = (*meminfo->swapTotal - std::min(*meminfo->swapTotal, *meminfo->swapFree)) * 1024;
    }
    // Pressure and swap are already filled, so they stay even when the process table cannot be
    // read.
    if (!processes_.read(table_)) {
        return;
    }
    // Only the largest few by resident memory are asked for their PSS: 300 processes give 8
    // candidates, 5 processes give 5.
    const auto candidates = std::min(proportionalCandidates, table_.size());
    // The reordering stays in table_; previousTable_, which busiestProcesses searches by pid, is
    // untouched.
    std::partial_sort(
        table_.begin(), table_.begin() + static_cast<std::ptrdiff_t>(candidates), table_.end(),
        [](const os::ProcessRecord& a, const os::ProcessRecord& b) { return a.residentBytes > b.residentBytes; });
    const double now = clock_();
    std::vector<ProcessMemory> ranked;
    nextProportionalSizes_.clear();
    for (std::size_t index = 0; index < candidates; ++index) {
        const auto& process = table_[index];
        if (process.residentBytes == 0) {
            continue; // kernel threads
        }
        const auto known = std::find_if(knownProportionalSizes_.begin(), knownProportionalSizes_.end(),
                                        [&process, now](const KnownProportionalSize& size) {
                                            // A cached size counts only for the same process (pid
                                            // and start time) while younger than pssLifetime; a
                                            // clock that stepped back, now before readAt, forces a
                                            // fresh read.
                                            return size.pid == process.pid && size.startTicks == process.startTicks &&
                                                   now - size.readAt < pssLifetime && now >= size.readAt;
                                        });
        // A failed PSS read is cached too, as an empty size, until it ages out.
        const auto size = known != knownProportionalSizes_.end()
                              ? *known
                              : KnownProportionalSize{process.pid, process.startTicks,
                                                      processes_.proportionalSetSize(process.pid), now};
        // Only this sample's candidates are kept, so the sizes of processes that left the top drop
        // out of the cache.
        nextProportionalSizes_.push_back(size);
        // Without a PSS the resident size is ranked, and the third field tells whether the figure
        // is a PSS.
        ranked.push_back({process.name, size.bytes.value_or(process.residentBytes), size.bytes.has_value()});
    }
    std::swap(knownProportionalSizes_, nextProportionalSizes_);
    // The stable sort keeps the resident order among equal sizes; the list is then cut to
    // topProcessCount.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const ProcessMemory& a, const ProcessMemory& b) { return a.bytes > b.bytes; });
    ranked.resize(std::min(ranked.size(), topProcessCount));
    details.topMemory = std::move(ranked);
}

std::string temperatureDetailText(double celsius)
{
    // Rounded to whole degrees, 47.5 reads "48°C"; NaN or infinity reads a dash.
    return std::isfinite(celsius) ? std::to_string(std::lround(celsius)) + "°C" : "–";
}

} // namespace vantrel::figures

namespace vantrel::figures {

std::string pressurePercentText(double percent)
{
    if (!std::isfinite(percent)) {
        return "–";
    }
    // A stall too short to round to 1 % is still a stall: "0" would say there was none.
    if (percent > 0.0 && percent < 0.5) {
        return "<1";
    }
    return os::fixedDecimalText(percent, 0);
}

} // namespace vantrel::figures
