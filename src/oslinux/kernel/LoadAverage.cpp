/*
 * Turns /proc/loadavg into a LoadAverage. readLoadAverage fetches the text through readSystemFile;
 * parseLoadAverage reads the three averages first, then the counts, but only when they are written
 * as "runnable/total".
 */
#include "oslinux/kernel/LoadAverage.h"

#include "oslinux/kernel/SystemFiles.h"
#include "oslinux/text/KernelText.h"

#include <cmath>

namespace vantrel::os {

std::optional<LoadAverage> parseLoadAverage(std::string_view cursor)
{
    LoadAverage load;
    for (double* average : {&load.oneMinute, &load.fiveMinutes, &load.fifteenMinutes}) {
        const auto value = text::nextDecimal(cursor);
        // Any missing, infinite, negative or implausibly large average rejects the whole record,
        // so a caller never gets a partial set of averages.
        if (!value || !std::isfinite(*value) || *value < 0.0 || *value > 1e6) {
            return std::nullopt;
        }
        *average = *value;
    }
    // "runnable/total", then the last process id.
    if (const auto runnable = text::nextUnsigned(cursor); runnable && cursor.starts_with('/')) {
        cursor.remove_prefix(1);
        load.runnable = *runnable;
        // If the total after the slash is missing, schedulingEntities is left at 0 instead of
        // failing. Without the slash, both counts stay 0 and the averages are still returned.
        load.schedulingEntities = text::nextUnsigned(cursor).value_or(0);
    }
    return load;
}

std::optional<LoadAverage> readLoadAverage()
{
    const auto contents = readSystemFile("/proc/loadavg", 4096);
    return contents ? parseLoadAverage(*contents) : std::nullopt;
}

} // namespace vantrel::os
