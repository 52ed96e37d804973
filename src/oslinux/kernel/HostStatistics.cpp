/*
 * Maps the aggregate CPU line of /proc/stat and the figures of /proc/meminfo to CPU tick counts
 * and page statistics. Each HostPort query reads its kept-open file into a stack buffer under
 * mutex_ and parses it after the lock is released. vmInfo64 runs parseMeminfo and then
 * pagesFromMeminfo. That turns kB figures into pages of the size vmKernelPageSize settles once. It
 * splits them into free, active, inactive, compressed and wired counts that add up to MemTotal's
 * pages.
 */
#include "oslinux/kernel/KernelQueries.h"

#include "oslinux/text/KernelText.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace vantrel::os {
namespace {

// The aggregate line is about 100 bytes; the rest of /proc/stat is not needed here.
constexpr std::size_t kStatHead = 512;
// /proc/meminfo is about 1.5 kB; the figures used sit in its first part.
constexpr std::size_t kMeminfoSize = 8192;

// The /proc/meminfo lines the mapping uses, in kB.
struct Meminfo {
    std::optional<std::uint64_t> memTotal, memFree, memAvailable, buffers, cached, active, inactive, activeFile,
        inactiveFile, sReclaimable, zswap;
};

// The field a meminfo key fills, if the mapping uses it.
std::optional<std::uint64_t>* fieldFor(Meminfo& figures, std::string_view key)
{
    if (key == "MemTotal") return &figures.memTotal;
    if (key == "MemFree") return &figures.memFree;
    if (key == "MemAvailable") return &figures.memAvailable;
    if (key == "Buffers") return &figures.buffers;
    if (key == "Cached") return &figures.cached;
    if (key == "Active") return &figures.active;
    if (key == "Inactive") return &figures.inactive;
    if (key == "Active(file)") return &figures.activeFile;
    if (key == "Inactive(file)") return &figures.inactiveFile;
    if (key == "SReclaimable") return &figures.sReclaimable;
    if (key == "Zswap") return &figures.zswap;
    return nullptr;
}

// The number of keys fieldFor knows; once all have been seen, parsing stops without reading the
// rest.
constexpr int kMeminfoFields = 11;

std::optional<Meminfo> parseMeminfo(std::string_view contents)
{
    Meminfo figures;
    int found = 0;
    while (!contents.empty() && found < kMeminfoFields) {
        const std::size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        auto* field = fieldFor(figures, line.substr(0, colon));
        // A key seen again keeps its first value, and keys the mapping does not use are skipped.
        if (field == nullptr || field->has_value()) {
            continue;
        }
        line.remove_prefix(colon + 1);
        *field = text::nextUnsigned(line);
        ++found;
    }
    // MemTotal and MemFree are required, and MemFree may not exceed MemTotal, so inUse below
    // cannot wrap.
    if (!figures.memTotal || !figures.memFree || *figures.memFree > *figures.memTotal) {
        return std::nullopt;
    }
    return figures;
}

vm_statistics64 pagesFromMeminfo(const Meminfo& kb, std::uint64_t pageSize)
{
    // kB to pages, dropping any remainder: with 4096-byte pages, 10 kB gives 2 pages.
    const auto pages = [pageSize](std::uint64_t kilobytes) { return kilobytes * 1024 / pageSize; };
    const std::uint64_t total = pages(*kb.memTotal);
    const std::uint64_t free = pages(*kb.memFree);
    const std::uint64_t inUse = total - free;
    // Each share is capped by what the earlier shares leave of inUse, so wire_count is never below
    // zero.
    const std::uint64_t active = std::min(pages(kb.active.value_or(0)), inUse);
    const std::uint64_t inactive = std::min(pages(kb.inactive.value_or(0)), inUse - active);
    const std::uint64_t compressed = std::min(pages(kb.zswap.value_or(0)), inUse - active - inactive);

    // The deduction from the pages in use, kept between the two common meanings of "used".
    const std::uint64_t htopBound = pages(kb.buffers.value_or(0) + kb.cached.value_or(0) + kb.sReclaimable.value_or(0));
    // MemAvailable minus MemFree, floored at zero; when MemAvailable is missing, htopBound stands
    // in.
    const std::uint64_t freeBound =
        kb.memAvailable ? pages(*kb.memAvailable > *kb.memFree ? *kb.memAvailable - *kb.memFree : 0) : htopBound;
    const std::uint64_t low = std::min(htopBound, freeBound);
    const std::uint64_t high = std::min(std::max(htopBound, freeBound), inUse);
    const std::uint64_t fileBacked = pages(kb.activeFile.value_or(0) + kb.inactiveFile.value_or(0));
    // File-backed pages plus reclaimable slab, held within min(low, high) and high. Example in
    // pages: htopBound 300, freeBound 200, inUse 1000, fileBacked 150, SReclaimable 20. Here 170
    // is raised to 200, external is 150 and purgeable is 50.
    const std::uint64_t deduction =
        std::clamp(fileBacked + pages(kb.sReclaimable.value_or(0)), std::min(low, high), high);
    const std::uint64_t external = std::min(fileBacked, deduction);

    vm_statistics64 info;
    info.free_count = free;
    info.active_count = active;
    info.inactive_count = inactive;
    info.compressor_page_count = compressed;
    info.wire_count = inUse - active - inactive - compressed;
    info.speculative_count = 0;
    info.external_page_count = external;
    // The part of the deduction beyond the file-backed pages is reported as purgeable.
    info.purgeable_count = deduction - external;
    return info;
}

} // namespace

kern_return_t HostPort::cpuLoadInfo(host_cpu_load_info& info)
{
    char buffer[kStatHead];
    std::optional<std::string_view> contents;
    {
        std::lock_guard lock(mutex_);
        // Only the read of the shared file handle is under the lock; parsing works on the local
        // buffer.
        contents = stat_.readInto(buffer, sizeof buffer);
    }
    if (!contents || !contents->starts_with("cpu ")) {
        return KERN_FAILURE;
    }
    // Drops the "cpu" label and keeps the rest of the first line.
    std::string_view line = contents->substr(3, contents->find('\n') - 3);
    // user nice system idle iowait irq softirq steal guest guest_nice; old kernels stop early.
    std::uint64_t field[7] = {};
    for (int index = 0; index < 7; ++index) {
        const auto value = text::nextUnsigned(line);
        if (!value) {
            // Fewer than four numbers fails; missing iowait, irq or softirq fields count as 0.
            if (index < 4) {
                return KERN_FAILURE;
            }
            break;
        }
        field[index] = *value;
    }
    info.cpu_ticks[CPU_STATE_USER] = field[0];
    info.cpu_ticks[CPU_STATE_NICE] = field[1];
    // irq and softirq are added to system time and iowait to idle; steal and the guest fields are
    // not read.
    info.cpu_ticks[CPU_STATE_SYSTEM] = field[2] + field[5] + field[6];
    info.cpu_ticks[CPU_STATE_IDLE] = field[3] + field[4];
    return KERN_SUCCESS;
}

kern_return_t HostPort::vmInfo64(vm_statistics64& info)
{
    char buffer[kMeminfoSize];
    std::optional<std::string_view> contents;
    {
        std::lock_guard lock(mutex_);
        contents = meminfo_.readInto(buffer, sizeof buffer);
    }
    if (!contents) {
        return KERN_FAILURE;
    }
    const auto figures = parseMeminfo(*contents);
    if (!figures) {
        return KERN_FAILURE;
    }
    info = pagesFromMeminfo(*figures, vmKernelPageSize());
    return KERN_SUCCESS;
}

HostPort& mach_host_self()
{
    // A single process-wide HostPort built on the first call, so every caller shares its files and
    // mutex.
    static HostPort port;
    return port;
}

std::uint64_t vmKernelPageSize()
{
    static const std::uint64_t pageSize = [] {
        const long size = ::sysconf(_SC_PAGESIZE);
        // Settled once; when sysconf reports no positive size, 4096 is used.
        return size > 0 ? static_cast<std::uint64_t>(size) : std::uint64_t{4096};
    }();
    return pageSize;
}

} // namespace vantrel::os
