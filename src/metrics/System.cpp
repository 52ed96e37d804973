#include "metrics/System.h"

#include "oslinux/kernel/HardwareModel.h"
#include "oslinux/kernel/MemoryBlocks.h"

namespace vantrel::metrics {
namespace {

// The process-wide query context, made once on first use from any thread: the
// kernel files sampled on every tick, kept open (one pread and a parse per sample).
struct QueryContext {
    os::ProcStatFile stat;
    os::MeminfoFile meminfo;

    static QueryContext& shared()
    {
        static QueryContext context;
        return context;
    }
};

} // namespace

double rawValue(Unit unit)
{
    switch (unit) {
    case Unit::byte:
        return 1.0;
    case Unit::kilobyte:
        return 1024.0;
    case Unit::megabyte:
        return 1048576.0;
    case Unit::gigabyte:
        return 1073741824.0;
    }
    return 1.0;
}

// CPU

CPUUsage System::sampleCPUUsage()
{
    const auto current = QueryContext::shared().stat.readCpuTimes();
    if (!current) {
        return unknownCPUUsage();
    }
    const CPUUsage usage = cpuUsageBetween(loadPrevious, *current);
    loadPrevious = *current;
    return usage;
}

// Memory

MemoryFigures System::memoryStatistics()
{
    const auto meminfo = QueryContext::shared().meminfo.read();
    const auto figures = meminfo ? memoryFigures(*meminfo) : std::nullopt;
    return figures.value_or(unknownMemoryFigures());
}

double System::installedMemory(Unit unit)
{
    // The online blocks of /sys/devices/system/memory (block_size_bytes times the
    // online memoryN), else MemTotal of /proc/meminfo; 0 when neither is listed.
    double bytes = 0.0;
    if (const auto blocks = os::readMemoryBlocks()) {
        bytes = static_cast<double>(blocks->blockSizeBytes * blocks->onlineBlocks);
    } else if (const auto meminfo = os::readMeminfo(); meminfo && meminfo->memTotal) {
        bytes = static_cast<double>(*meminfo->memTotal * 1024);
    }
    return bytes / rawValue(unit);
}

// Host information

std::string System::hardwareModel()
{
    // The classic query fills a buffer of 128 bytes, its NUL included, and fails for a longer name.
    constexpr std::size_t kBufferSize = 128;
    auto model = os::readHardwareModel();
    if (!model || model->size() + 1 > kBufferSize) {
        return "";
    }
    return *model;
}

} // namespace vantrel::metrics
