#pragma once
// The host's figures in the records and statuses the metrics readers are
// defined over (the classic Mach/BSD/IOKit field names), filled from the Linux
// layer's records by HostQueries.h.

#include <cstdint>

namespace vantrel::metrics {

using integer_t = std::int32_t;

using IOReturn = std::int32_t;
constexpr IOReturn kIOReturnSuccess = 0;
constexpr IOReturn kIOReturnNotFound = static_cast<IOReturn>(0xe00002f0u);
constexpr IOReturn kIOReturnStillOpen = static_cast<IOReturn>(0xe00002d9u);
constexpr IOReturn kIOReturnError = static_cast<IOReturn>(0xe00002bcu);

using io_service_t = std::uint32_t;

// CPU tick counters by state, summed over all processors, from boot on.
constexpr int CPU_STATE_USER = 0;
constexpr int CPU_STATE_SYSTEM = 1;
constexpr int CPU_STATE_IDLE = 2;
constexpr int CPU_STATE_NICE = 3;
constexpr int CPU_STATE_MAX = 4;

// Linux counts ticks in 64 bits, so these never wrap in a machine's lifetime.
struct host_cpu_load_info {
    std::uint64_t cpu_ticks[CPU_STATE_MAX] = {};
};

// Page counts of the virtual-memory statistics (the fields the readers use),
// 64-bit so that no sum of them can overflow.
struct vm_statistics64 {
    std::uint64_t free_count = 0;
    std::uint64_t active_count = 0;
    std::uint64_t inactive_count = 0;
    std::uint64_t wire_count = 0;
    std::uint64_t speculative_count = 0;
    std::uint64_t purgeable_count = 0;
    std::uint64_t external_page_count = 0;
    std::uint64_t compressor_page_count = 0;
};

struct host_basic_info {
    std::uint64_t max_mem = 0; // bytes of installed memory
    integer_t physical_cpu = 0;
    integer_t logical_cpu = 0;
};

// Load figures scaled by LOAD_SCALE.
constexpr integer_t LOAD_SCALE = 1000;

struct host_load_info {
    integer_t avenrun[3] = {};
    integer_t mach_factor[3] = {};
};

struct processor_set_load_info {
    integer_t task_count = 0;
    integer_t thread_count = 0;
};

// The three figures of the CPU power status.
struct CPUPowerStatus {
    double CPU_Speed_Limit = 0.0; // percent of the highest frequency the CPUs may run at
    std::int64_t CPU_Available_CPUs = 0;
    double CPU_Scheduler_Limit = 0.0; // percent of the CPUs the scheduler may use
};

constexpr std::uint32_t kIOPMThermalWarningLevelNormal = 0;
constexpr std::uint32_t kIOPMThermalWarningLevelDanger = 5;
constexpr std::uint32_t kIOPMThermalWarningLevelCrisis = 10;

} // namespace vantrel::metrics
