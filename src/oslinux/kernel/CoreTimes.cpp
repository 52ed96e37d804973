/*
 * Turns /proc/stat into busy and idle tick counts for each processor. parseCoreTimes walks the
 * text line by line and keeps only "cpu" lines followed by a digit, reading up to eight counters
 * from each. CoreTimesFile reads through its kept-open file into a 64 KiB buffer that is reused on
 * every call.
 */
#include "oslinux/kernel/CoreTimes.h"

#include <charconv>

namespace vantrel::os {

std::vector<CoreTimes> parseCoreTimes(std::string_view contents)
{
    std::vector<CoreTimes> cores;
    for (std::size_t start = 0; start < contents.size();) {
        auto end = contents.find('\n', start);
        if (end == std::string_view::npos) {
            end = contents.size();
        }
        const auto line = contents.substr(start, end - start);
        start = end + 1;
        // The aggregate "cpu " line is skipped because its fourth character is a blank, not a
        // digit.
        if (!line.starts_with("cpu") || line.size() < 4 || line[3] < '0' || line[3] > '9') {
            continue;
        }
        // user nice system idle iowait irq softirq steal ...
        std::uint64_t values[8] = {};
        // Parsing starts at the blank after "cpuN". The inner loop skips blanks and stops at the
        // first field from_chars cannot read.
        const char* position = line.data() + line.find(' ');
        const char* const last = line.data() + line.size();
        int count = 0;
        while (count < 8 && position < last) {
            while (position < last && *position == ' ') {
                ++position;
            }
            const auto [next, error] = std::from_chars(position, last, values[count]);
            if (error != std::errc()) {
                break;
            }
            position = next;
            ++count;
        }
        // Fewer than four counters gives no idle count, so the line is dropped. Missing counters
        // past the fourth stay 0.
        if (count < 4) {
            continue;
        }
        // Example: "cpu0 10 2 30 400 5 1 1 0" gives busy 10+2+30+1+1 = 44 and idle 400+5 = 405.
        cores.push_back({values[0] + values[1] + values[2] + values[5] + values[6], values[3] + values[4]});
    }
    return cores;
}

CoreTimesFile::CoreTimesFile() : buffer_(65536) {}

bool CoreTimesFile::read(std::vector<CoreTimes>& cores)
{
    const auto contents = file_.readInto(buffer_.data(), buffer_.size());
    if (!contents) {
        return false;
    }
    cores = parseCoreTimes(*contents);
    return true;
}

} // namespace vantrel::os
