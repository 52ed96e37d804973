#pragma once
// The system metrics reader: CPU load, memory, host information, load averages,
// uptime, thermal and CPU power status. A small value type; its one stored
// field holds the previous CPU tick counters, every other operation is stateless.

#include <string>

namespace vantrel::metrics {

class System {
public:
    // The machine's model identifier; "" when the firmware publishes none or it
    // does not fit in 128 bytes.
    static std::string hardwareModel();
};

} // namespace vantrel::metrics
