#pragma once
// The counted interfaces' byte totals, read again and again against the previous
// reading: what the meter and the snapshot command measure rates from.

#include "metrics/InterfaceBaseline.h"
#include "oslinux/kernel/NetworkCounters.h"

#include <optional>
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
    InterfaceBaseline baseline_;
    std::vector<os::InterfaceEntry> entries_;
};

} // namespace vantrel::metrics
