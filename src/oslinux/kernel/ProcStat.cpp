#include "oslinux/kernel/ProcStat.h"

#include "oslinux/text/KernelText.h"

#include <array>

namespace vantrel::os {

std::optional<CpuTimes> parseCpuTimes(std::string_view contents)
{
    if (!contents.starts_with("cpu ")) {
        return std::nullopt;
    }
    std::string_view line = contents.substr(3, contents.find('\n') - 3);
    std::array<std::uint64_t, 10> field{};
    for (std::size_t index = 0; index < field.size(); ++index) {
        const auto value = text::nextUnsigned(line);
        if (!value) {
            if (index < 4) {
                return std::nullopt;
            }
            break;
        }
        field[index] = *value;
    }
    return CpuTimes{field[0], field[1], field[2], field[3], field[4], field[5], field[6], field[7], field[8], field[9]};
}

std::optional<std::int64_t> parseBootTime(std::string_view contents)
{
    auto line = text::lineAfterKey(contents, "btime ");
    const auto seconds = line ? text::nextUnsigned(*line) : std::nullopt;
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
    // The aggregate line is about 100 bytes; the rest of the file is not needed here.
    char buffer[512];
    std::optional<std::string_view> contents;
    {
        std::lock_guard lock(mutex_);
        contents = file_.readInto(buffer, sizeof buffer);
    }
    return contents ? parseCpuTimes(*contents) : std::nullopt;
}

} // namespace vantrel::os
