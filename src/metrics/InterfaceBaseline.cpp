#include "metrics/InterfaceBaseline.h"

namespace vantrel::metrics {
namespace {

constexpr std::uint64_t kWrap32 = std::uint64_t{1} << 32;

} // namespace

bool isCountedInterface(const os::InterfaceEntry& entry)
{
    const bool active = (entry.ifa_flags & (os::kInterfaceUp | os::kInterfaceRunning)) != 0;
    return active && entry.ifa_data.has_value() && !entry.ifa_name.starts_with("lo");
}

std::uint64_t counterGrowth(std::uint64_t previous, std::uint64_t current)
{
    if (current >= previous) {
        return current - previous;
    }
    if (previous < kWrap32) {
        // Only a short step past 2^32 reads as a wrap; a long way back is a reset.
        const std::uint64_t wrapped = kWrap32 - previous + current;
        if (wrapped < kWrap32 / 2) {
            return wrapped;
        }
    }
    return 0;
}

ByteReading InterfaceBaseline::update(const std::vector<os::InterfaceEntry>& entries)
{
    ByteReading reading;
    std::map<std::string, os::if_data, std::less<>> current;
    for (const auto& entry : entries) {
        if (!isCountedInterface(entry)) {
            continue;
        }
        const os::if_data& data = *entry.ifa_data;
        reading.receivedSum += static_cast<double>(data.ifi_ibytes);
        reading.sentSum += static_cast<double>(data.ifi_obytes);
        if (const auto found = previous_.find(entry.ifa_name); found != previous_.end()) {
            reading.receivedGrowth += static_cast<double>(counterGrowth(found->second.ifi_ibytes, data.ifi_ibytes));
            reading.sentGrowth += static_cast<double>(counterGrowth(found->second.ifi_obytes, data.ifi_obytes));
        }
        current.emplace(entry.ifa_name, data);
    }
    previous_ = std::move(current);
    return reading;
}

} // namespace vantrel::metrics
