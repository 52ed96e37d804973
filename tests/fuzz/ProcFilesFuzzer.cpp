// The readers of /proc/meminfo, /proc/stat, the power-supply uevent files and
// a process's io file on arbitrary text: the first byte picks the reader, the
// rest is the file. Whatever they accept must stay within the bounds they
// promise their callers.

#include "oslinux/kernel/Meminfo.h"
#include "oslinux/kernel/PowerSupply.h"
#include "oslinux/kernel/ProcStat.h"
#include "oslinux/kernel/ProcessTableReader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

void meminfo(std::string_view contents)
{
    using vantrel::os::Meminfo;
    const Meminfo record = vantrel::os::parseMeminfo(contents);
    check(record.garbledFields < (1u << 16) && record.repeatedFields < (1u << 16));
    for (const auto field : {&Meminfo::memTotal, &Meminfo::memFree, &Meminfo::memAvailable, &Meminfo::buffers,
                             &Meminfo::cached, &Meminfo::swapCached, &Meminfo::active, &Meminfo::inactive,
                             &Meminfo::activeFile, &Meminfo::inactiveFile, &Meminfo::swapTotal, &Meminfo::swapFree,
                             &Meminfo::zswap, &Meminfo::shmem, &Meminfo::sReclaimable, &Meminfo::sUnreclaim}) {
        // Kilobytes turned into bytes by the callers must not overflow.
        if (const auto& value = record.*field) {
            check(*value <= (std::uint64_t{1} << 50));
        }
        (void)record.isSuspect(field);
    }
}

void cpuTimes(std::string_view contents)
{
    if (vantrel::os::parseCpuTimes(contents)) {
        check(contents.starts_with("cpu "));
    }
    vantrel::os::StatTimes times;
    vantrel::os::parseStatTimes(contents, true, times);
    check(times.total.has_value() == vantrel::os::parseCpuTimes(contents).has_value());
    check(times.cores.size() <= contents.size() / 8);
}

void bootTime(std::string_view contents)
{
    if (const auto seconds = vantrel::os::parseBootTime(contents)) {
        check(*seconds >= 0);
    }
}

void powerSupply(std::string_view contents)
{
    const auto supply = vantrel::os::parsePowerSupplyUevent("BAT0", contents);
    check(supply.name == "BAT0");
    for (const auto& text :
         {supply.type, supply.scope, supply.status, supply.modelName, supply.manufacturer, supply.capacityLevel}) {
        check(!text || !text->empty());
    }
    (void)supply.isSystemBattery();
}

void processIO(std::string_view contents)
{
    if (const auto record = vantrel::os::parseProcessIO(42, contents)) {
        check(record->pid == 42);
        check(contents.find("read_bytes:") != std::string_view::npos &&
              contents.find("write_bytes:") != std::string_view::npos);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string_view contents(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 4) {
    case 0:
        meminfo(contents);
        break;
    case 1:
        cpuTimes(contents);
        break;
    case 2:
        bootTime(contents);
        break;
    default:
        // Both are KEY=value or key: value lines of a small /sys or /proc file.
        powerSupply(contents);
        processIO(contents);
        break;
    }
    return 0;
}
