/*
 * Each read refreshes the counters and the default-route interfaces, then the baseline sums them
 * against the previous reading.
 */
#include "metrics/NetworkTotals.h"

namespace vantrel::metrics {

std::optional<ByteReading> NetworkTotals::read()
{
    if (!counters_.read(entries_)) {
        return std::nullopt;
    }
    routes_.read(defaultRouteInterfaces_);
    return baseline_.update(entries_, defaultRouteInterfaces_);
}

} // namespace vantrel::metrics
