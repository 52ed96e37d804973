#pragma once
// The interfaces' byte counters, one link entry per interface, as getifaddrs'
// link-layer entries carry them. Read from /proc/net/dev, whose counters are
// 64-bit (getifaddrs on Linux hands out the 32-bit set), with each interface's
// flags asked of the kernel in the process's own network namespace (under a
// fixture root: from the fixture's /sys/class/net/<name>/flags).

#include "oslinux/kernel/InterfaceSocket.h"
#include "oslinux/kernel/SystemFiles.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::os {

// Interface flag bits, as the kernel numbers them.
constexpr unsigned kInterfaceUp = 0x1;       // IFF_UP
constexpr unsigned kInterfaceRunning = 0x40; // IFF_RUNNING

struct if_data {
    std::uint64_t ifi_ibytes = 0; // bytes received
    std::uint64_t ifi_obytes = 0; // bytes sent
};

struct InterfaceEntry {
    std::string ifa_name;
    unsigned ifa_flags = 0;          // 0 when the kernel publishes none
    std::optional<if_data> ifa_data; // absent when the interface's line is garbled
};

// One line of /proc/net/dev: the interface's name and its counters (absent when the
// counters are garbled). Absent for the heading lines and for lines without a name.
struct InterfaceCounterLine {
    std::string_view name;
    std::optional<if_data> counters;
};
std::optional<InterfaceCounterLine> parseInterfaceCounterLine(std::string_view line);

class InterfaceCounters {
public:
    // Fills entries (reusing its storage) and returns true; false, with entries
    // untouched, when /proc/net/dev cannot be read.
    bool read(std::vector<InterfaceEntry>& entries);

private:
    unsigned flagsOf(std::string_view name);

    KeptOpenFile file_{"/proc/net/dev"};
    InterfaceSocket socket_;
    // Under a fixture root: each interface's flags file, kept open while the interface exists.
    std::map<std::string, KeptOpenFile, std::less<>> flagFiles_;
    std::vector<char> buffer_ = std::vector<char>(16 * 1024);
};

} // namespace vantrel::os
