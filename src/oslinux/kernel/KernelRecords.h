#pragma once
// The kernel's host figures as records with the classic Mach/BSD field names,
// filled on Linux from /proc and /sys (KernelQueries.h says from where).

#include <cstdint>

namespace vantrel::os {

using integer_t = std::int32_t;
using kern_return_t = int;

constexpr kern_return_t KERN_SUCCESS = 0;
constexpr kern_return_t KERN_FAILURE = 5;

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

struct timeval {
    std::int64_t tv_sec = 0;
    std::int64_t tv_usec = 0;
};

} // namespace vantrel::os
