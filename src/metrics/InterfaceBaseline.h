#pragma once
// The network meter's arithmetic: which interfaces count, and how many bytes each
// moved since the previous reading. Growth is taken interface by interface, so an
// interface that vanished or appeared does not turn into a negative or absurd sum.

#include "oslinux/kernel/NetworkCounters.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vantrel::metrics {

// An entry counts when it is up or running, carries counters, and is not a
// loopback interface (its name does not begin with "lo").
bool isCountedInterface(const os::InterfaceEntry& entry);

// Bytes a counter moved from previous to current. A counter that went past 2^32
// (a 32-bit counter that wrapped) is measured modulo 2^32; one that went backwards
// otherwise (reset, replaced interface) moved 0 bytes.
std::uint64_t counterGrowth(std::uint64_t previous, std::uint64_t current);

struct ByteReading {
    double receivedSum = 0.0; // the counted interfaces' counters added up
    double sentSum = 0.0;
    double receivedGrowth = 0.0; // bytes since the previous reading
    double sentGrowth = 0.0;
};

class InterfaceBaseline {
public:
    // Sums and growth of the counted entries; an interface not seen before grows by 0.
    // The entries become the new baseline.
    ByteReading update(const std::vector<os::InterfaceEntry>& entries);
    void clear() { previous_.clear(); }

private:
    std::map<std::string, os::if_data, std::less<>> previous_;
};

} // namespace vantrel::metrics
