#pragma once
// The counted interfaces' byte totals, read again and again against the previous
// reading: what the meter and the snapshot command measure rates from. Which
// interfaces count is decided anew at every read, as routes follow the network
// the machine is on.

#include "metrics/InterfaceBaseline.h"
#include "oslinux/kernel/DefaultRoutes.h"
#include "oslinux/kernel/NetworkCounters.h"

#include <optional>
#include <string>
#include <vector>

namespace vantrel::metrics {

class NetworkTotals {
public:
    // Sums now and growth since the previous read; absent when the counters cannot be read.
    std::optional<ByteReading> read();
    // Forgets the previous reading: the next read grows by 0.
    void rebase() { baseline_.clear(); }

private:
    os::InterfaceCounters counters_;
    os::DefaultRoutes routes_;
    InterfaceBaseline baseline_;
    std::vector<os::InterfaceEntry> entries_;
    std::vector<std::string> defaultRouteInterfaces_;
};

} // namespace vantrel::metrics
