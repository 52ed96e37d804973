#pragma once
// The CPUs the kernel has online and the cores they sit on
// (/sys/devices/system/cpu/online and each CPU's topology folder).

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vantrel::os {

// A CPU list in the kernel's format ("0-3,5,7-8"); absent when garbled.
std::optional<std::vector<int>> parseCpuList(std::string_view list);

// The online CPUs; absent when the kernel does not list them.
std::optional<std::vector<int>> readOnlineCpus();

struct CpuTopology {
    std::int32_t logicalCpus = 0;   // online CPUs
    std::int32_t physicalCores = 0; // distinct (package, core) pairs among them
};

std::optional<CpuTopology> readCpuTopology();

} // namespace vantrel::os
