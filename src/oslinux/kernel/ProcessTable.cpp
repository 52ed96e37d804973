/*
 * Counts processes by listing /proc and counting the entries whose names are all digits, each one
 * a pid directory.
 */
#include "oslinux/kernel/ProcessTable.h"

#include "oslinux/files/OsRoot.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace vantrel::os {

std::optional<std::int64_t> countProcesses()
{
    std::error_code error;
    std::filesystem::directory_iterator entry(systemPath("/proc"), error);
    if (error) {
        return std::nullopt;
    }
    std::int64_t processes = 0;
    // An error while advancing ends the loop, and the count reached so far is returned.
    for (std::filesystem::directory_iterator end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            ++processes;
        }
    }
    return processes;
}

} // namespace vantrel::os
