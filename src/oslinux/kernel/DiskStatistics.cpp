/*
 * Parses /proc/diskstats text into DiskStatistics records and tells whole hardware disks apart
 * from other block devices. parseDiskStatistics splits the text at line ends and hands each line
 * to parseLine. parseLine reads the device numbers, the name and the eleven counters in the order
 * of kCounters. A line that fails any check is dropped on its own; the rest of the file is still
 * used. DiskStatisticsFile reads the kept-open file into its own buffer and parses it again on
 * each call.
 */
#include "oslinux/kernel/DiskStatistics.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/text/KernelText.h"

#include <array>
#include <system_error>

namespace vantrel::os {
namespace {

using Counter = std::uint64_t DiskStatistics::*;

// Member pointers in the file's column order, so parseLine fills the struct with one loop; the
// fourth number after the name lands in millisecondsReading. Any counters past the eleventh are
// left unread.
constexpr std::array<Counter, 11> kCounters = {
    &DiskStatistics::readsCompleted,
    &DiskStatistics::readsMerged,
    &DiskStatistics::sectorsRead,
    &DiskStatistics::millisecondsReading,
    &DiskStatistics::writesCompleted,
    &DiskStatistics::writesMerged,
    &DiskStatistics::sectorsWritten,
    &DiskStatistics::millisecondsWriting,
    &DiskStatistics::inputOutputInProgress,
    &DiskStatistics::millisecondsDoingInputOutput,
    &DiskStatistics::weightedMillisecondsDoingInputOutput,
};

// Cuts the next run of non-blank characters from cursor and moves cursor past it: "  sda 12"
// yields "sda" and leaves " 12". On blanks only, both the word and cursor come back empty.
std::string_view nextWord(std::string_view& cursor)
{
    const auto first = cursor.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        cursor = {};
        return {};
    }
    cursor.remove_prefix(first);
    const auto end = cursor.find_first_of(" \t");
    const auto word = cursor.substr(0, end);
    cursor.remove_prefix(word.size());
    return word;
}

bool parseLine(std::string_view line, DiskStatistics& disk)
{
    const auto major = text::nextUnsigned(line);
    const auto minor = text::nextUnsigned(line);
    // Device numbers wider than 32 bits would not fit the fields, so such a line is dropped rather
    // than truncated.
    if (!major || !minor || *major > UINT32_MAX || *minor > UINT32_MAX) {
        return false;
    }
    disk.major = static_cast<std::uint32_t>(*major);
    disk.minor = static_cast<std::uint32_t>(*minor);
    const auto name = nextWord(line);
    // A name is one path component: the storage detail looks it up under /sys/block.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
        return false;
    }
    disk.name = std::string(name);
    for (const auto counter : kCounters) {
        const auto value = text::nextUnsigned(line);
        // A value followed by anything but a blank or the line end counts as garbled and drops the
        // whole line.
        if (!value || (!line.empty() && line.front() != ' ' && line.front() != '\t')) {
            return false;
        }
        disk.*counter = *value;
    }
    return true;
}

} // namespace

std::vector<DiskStatistics> parseDiskStatistics(std::string_view contents)
{
    std::vector<DiskStatistics> disks;
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        const std::string_view line = contents.substr(0, end);
        // Without a final newline the last line runs to the end and the cursor is emptied, which
        // ends the loop.
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        // A fresh record for each line, so a line rejected halfway leaves nothing behind in the
        // next.
        DiskStatistics disk;
        if (parseLine(line, disk)) {
            disks.push_back(std::move(disk));
        }
    }
    return disks;
}

bool isPhysicalDisk(std::string_view name)
{
    // Same name rules as the parser, because the name is put into a /sys path below.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
        return false;
    }
    // zram and RAM disks have no device link either; named here so that a kernel
    // that gave them one would not make swap in memory look like a disk.
    if (name.starts_with("loop") || name.starts_with("ram") || name.starts_with("zram")) {
        return false;
    }
    std::error_code error;
    // A failed check sets error and yields false, so the name is then not taken for a disk.
    return std::filesystem::exists(systemPath("/sys/block/" + std::string(name) + "/device"), error);
}

// 256 KiB, allocated once and reused by every read.
DiskStatisticsFile::DiskStatisticsFile() : buffer_(256 * 1024) {}

bool DiskStatisticsFile::read(std::vector<DiskStatistics>& disks)
{
    // The view points into buffer_ and is valid only until the next read; parsing copies the names
    // out before then.
    const auto contents = file_.readInto(buffer_.data(), buffer_.size());
    if (!contents) {
        return false;
    }
    disks = parseDiskStatistics(*contents);
    return true;
}

} // namespace vantrel::os
