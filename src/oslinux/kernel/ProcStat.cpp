/*
 * Parses the CPU counters and boot time out of /proc/stat text, and reads the counters through a
 * file kept open. ProcStatFile::read fills its buffer with one pread, sized either for the head or
 * for the whole file. It hands those bytes to parseStatTimes, which splits them into lines and
 * passes each "cpu" or "cpuN" line to parseCpuLine. parseCpuTimes and readCpuTimes take only the
 * aggregate line. The boot time comes from a separate lookup of the btime line.
 */
#include "oslinux/kernel/ProcStat.h"

#include "oslinux/text/KernelText.h"

#include <array>

namespace vantrel::os {
namespace {

// The aggregate line is about 100 bytes; a head this size holds it on any machine.
constexpr std::size_t kHeadSize = 512;
// Each processor's line is under 100 bytes: room for a few hundred processors.
constexpr std::size_t kWholeFileSize = 65536;

// True only for "cpu" followed by a digit, so "cpu3 ..." matches and the aggregate "cpu ..." does
// not.
bool isCoreLine(std::string_view line)
{
    return line.size() > 3 && line.starts_with("cpu") && line[3] >= '0' && line[3] <= '9';
}

} // namespace

std::optional<CpuTimes> parseCpuLine(std::string_view line)
{
    const auto blank = line.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    line.remove_prefix(blank);
    std::array<std::uint64_t, 10> field{};
    for (std::size_t index = 0; index < field.size(); ++index) {
        const auto value = text::nextUnsigned(line);
        if (!value) {
            // The first four counters are required; a missing later counter ends the loop and
            // leaves that field and the rest at 0. For "cpu 1 2 3 4 5", iowait is 5 and irq
            // through guestNice stay 0, while "cpu 1 2 3" gives no value.
            if (index < 4) {
                return std::nullopt;
            }
            break;
        }
        field[index] = *value;
    }
    return CpuTimes{field[0], field[1], field[2], field[3], field[4], field[5], field[6], field[7], field[8], field[9]};
}

void parseStatTimes(std::string_view contents, bool withCores, StatTimes& times)
{
    times.total.reset();
    times.cores.clear();
    for (std::size_t start = 0; start < contents.size();) {
        auto end = contents.find('\n', start);
        if (end == std::string_view::npos) {
            end = contents.size();
        }
        const auto line = contents.substr(start, end - start);
        // Only the first line can be the aggregate; without cores, the rest of the file is not
        // scanned.
        if (start == 0) {
            if (line.starts_with("cpu ")) {
                times.total = parseCpuLine(line);
            }
            if (!withCores) {
                return;
            }
        } else if (isCoreLine(line)) {
            if (const auto core = parseCpuLine(line)) {
                times.cores.push_back(*core);
            }
        } else if (!times.cores.empty()) {
            return; // the processors' lines come together, right after the aggregate
        }
        start = end + 1;
    }
}

std::optional<CpuTimes> parseCpuTimes(std::string_view contents)
{
    StatTimes times;
    parseStatTimes(contents, false, times);
    return times.total;
}

std::optional<std::int64_t> parseBootTime(std::string_view contents)
{
    auto line = text::lineAfterKey(contents, "btime ");
    const auto seconds = line ? text::nextUnsigned(*line) : std::nullopt;
    // Values above INT64_MAX are refused, so the cast below keeps the number unchanged.
    if (!seconds || *seconds > static_cast<std::uint64_t>(INT64_MAX)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*seconds);
}

std::optional<std::int64_t> readBootTime()
{
    const auto contents = readSystemFile("/proc/stat");
    return contents ? parseBootTime(*contents) : std::nullopt;
}

std::optional<CpuTimes> ProcStatFile::readCpuTimes()
{
    StatTimes times;
    return read(false, times) ? times.total : std::nullopt;
}

bool ProcStatFile::read(bool withCores, StatTimes& times)
{
    // The lock covers buffer_, which the parsed view points into, until parsing is finished.
    std::lock_guard lock(mutex_);
    buffer_.resize(withCores ? kWholeFileSize : kHeadSize);
    const auto contents = file_.readInto(buffer_.data(), buffer_.size());
    if (!contents) {
        return false;
    }
    parseStatTimes(*contents, withCores, times);
    return true;
}

} // namespace vantrel::os
