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

// An entry may count when it is up or running, carries counters, and is not a
// loopback interface (its name does not begin with "lo").
bool isCountedInterface(const os::InterfaceEntry& entry);

// The traffic between this machine and the world: the interfaces that carry a
// default route, each once. A bridge holding the uplink counts as the bridge, not
// also as its ports; links to the machine's own containers and VMs (veth, docker0,
// virbr0) and tunnels routed by policy tables carry no main-table default route,
// so their bytes are not counted a second time. Without any such interface
// (offline, an isolated lab) every interface that may count is counted.
std::vector<const os::InterfaceEntry*> countedInterfaces(const std::vector<os::InterfaceEntry>& entries,
                                                         const std::vector<std::string>& defaultRouteInterfaces);

// Bytes a counter moved from previous to current. The counters are 64-bit and
// never wrap in practice, so any step back is a reset (an interface re-created
// under the same name) and moved 0 bytes.
std::uint64_t counterGrowth(std::uint64_t previous, std::uint64_t current);

// One counted interface's bytes since the previous reading; not measured when
// the interface was not counted then.
struct InterfaceGrowth {
    std::string name;
    bool measured = false;
    double receivedGrowth = 0.0;
    double sentGrowth = 0.0;
};

struct ByteReading {
    double receivedSum = 0.0; // the counted interfaces' counters added up
    double sentSum = 0.0;
    double receivedGrowth = 0.0; // bytes since the previous reading
    double sentGrowth = 0.0;
    std::vector<InterfaceGrowth> interfaces; // the counted ones, in the kernel's order
};

class InterfaceBaseline {
public:
    // Sums and growth of the counted entries; an interface not seen before grows by 0.
    // The counted entries become the new baseline.
    ByteReading update(const std::vector<os::InterfaceEntry>& entries,
                       const std::vector<std::string>& defaultRouteInterfaces = {});
    void clear() { previous_.clear(); }

private:
    std::map<std::string, os::if_data, std::less<>> previous_;
};

} // namespace vantrel::metrics
