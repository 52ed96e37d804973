#pragma once
// Pressure stall information (/proc/pressure/cpu, memory, io; kernel 4.20 on,
// Documentation/accounting/psi.rst): the share of recent time in which tasks
// waited for a resource.

#include "oslinux/kernel/SystemFiles.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vantrel::os {

enum class PressureResource { cpu, memory, io };

// One "some" or "full" line. The averages are percent of wall time over the
// last 10, 60 and 300 seconds; total is the stalled time in microseconds.
struct PressureLine {
    double avg10 = 0.0;
    double avg60 = 0.0;
    double avg300 = 0.0;
    std::uint64_t total = 0;
};

// "some": at least one task waited; "full": every task that could run waited
// (absent for the CPU before kernel 5.13).
struct Pressure {
    std::optional<PressureLine> some;
    std::optional<PressureLine> full;
};

Pressure parsePressure(std::string_view contents);

// The resource's file kept open; absent where the kernel publishes no pressure
// (built without PSI, or booted with psi=0, where a read fails).
class PressureFile {
public:
    explicit PressureFile(PressureResource resource);
    std::optional<Pressure> read();

private:
    KeptOpenFile file_;
};

} // namespace vantrel::os
