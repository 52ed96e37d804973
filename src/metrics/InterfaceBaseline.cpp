/*
 * Chooses which network interfaces to count and keeps a per-name baseline of their byte counters.
 * update sums the current counters of the counted entries and measures each one's growth against
 * the counters stored at the previous call. It then replaces the baseline with just the entries
 * counted now.
 */
#include "metrics/InterfaceBaseline.h"

#include <algorithm>

namespace vantrel::metrics {

bool isCountedInterface(const os::InterfaceEntry& entry)
{
    // The mask tests the two flags together, so either one alone is enough.
    const bool active = (entry.ifa_flags & (os::kInterfaceUp | os::kInterfaceRunning)) != 0;
    return active && entry.ifa_data.has_value() && !entry.ifa_name.starts_with("lo");
}

std::vector<const os::InterfaceEntry*> countedInterfaces(const std::vector<os::InterfaceEntry>& entries,
                                                         const std::vector<std::string>& defaultRouteInterfaces)
{
    // Both lists are built in a single pass. active holds every countable entry, duplicates
    // included. routed holds only the first entry of each default-route name.
    std::vector<const os::InterfaceEntry*> routed;
    std::vector<const os::InterfaceEntry*> active;
    for (const auto& entry : entries) {
        if (!isCountedInterface(entry)) {
            continue;
        }
        active.push_back(&entry);
        const bool carriesDefaultRoute = std::find(defaultRouteInterfaces.begin(), defaultRouteInterfaces.end(),
                                                   entry.ifa_name) != defaultRouteInterfaces.end();
        // /proc/net/dev names each interface once; a name seen twice is counted once.
        const bool seen = std::any_of(routed.begin(), routed.end(), [&](const os::InterfaceEntry* counted) {
            return counted->ifa_name == entry.ifa_name;
        });
        if (carriesDefaultRoute && !seen) {
            routed.push_back(&entry);
        }
    }
    return routed.empty() ? active : routed;
}

std::uint64_t counterGrowth(std::uint64_t previous, std::uint64_t current)
{
    // A counter that went backwards, say from 5000 to 1200, counts as 0 rather than wrapping to a
    // huge unsigned value.
    return current >= previous ? current - previous : 0;
}

ByteReading InterfaceBaseline::update(const std::vector<os::InterfaceEntry>& entries,
                                      const std::vector<std::string>& defaultRouteInterfaces)
{
    ByteReading reading;
    // The map is rebuilt from scratch, so an interface not counted now is dropped from the
    // baseline. If a name repeats in the fallback list, emplace keeps its first entry.
    std::map<std::string, os::if_data, std::less<>> current;
    for (const auto* entry : countedInterfaces(entries, defaultRouteInterfaces)) {
        const os::if_data& data = *entry->ifa_data;
        // The sums cover every counted entry, but growth only covers entries found in the previous
        // baseline.
        reading.receivedSum += static_cast<double>(data.ifi_ibytes);
        reading.sentSum += static_cast<double>(data.ifi_obytes);
        InterfaceGrowth growth{entry->ifa_name};
        if (const auto found = previous_.find(entry->ifa_name); found != previous_.end()) {
            growth.measured = true;
            growth.receivedGrowth = static_cast<double>(counterGrowth(found->second.ifi_ibytes, data.ifi_ibytes));
            growth.sentGrowth = static_cast<double>(counterGrowth(found->second.ifi_obytes, data.ifi_obytes));
            reading.receivedGrowth += growth.receivedGrowth;
            reading.sentGrowth += growth.sentGrowth;
        }
        reading.interfaces.push_back(std::move(growth));
        current.emplace(entry->ifa_name, data);
    }
    previous_ = std::move(current);
    return reading;
}

} // namespace vantrel::metrics
