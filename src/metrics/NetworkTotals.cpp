#include "metrics/NetworkTotals.h"

namespace vantrel::metrics {

std::optional<ByteReading> NetworkTotals::read()
{
    if (!counters_.read(entries_)) {
        return std::nullopt;
    }
    return baseline_.update(entries_);
}

} // namespace vantrel::metrics
