#pragma once
// Every process's CPU time and resident memory, from /proc/[pid]/stat, and a
// process's proportional share of memory from /proc/[pid]/smaps_rollup.
// /proc stays open; each file is opened relative to it and read with one pread
// into a buffer the reader keeps, and the records reuse their storage from read
// to read. A process that exits between the listing and its read is left out.

#include "oslinux/files/FileDescriptor.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::os {

struct ProcessRecord {
    std::int32_t pid = 0;
    std::string name;             // the kernel's short name (comm), at most 15 bytes
    std::uint64_t cpuTicks = 0;   // user + system time, USER_HZ ticks
    std::uint64_t startTicks = 0; // start time after boot: a reused pid starts later
    std::uint64_t residentBytes = 0;
};

// What a process has made storage fetch and store (/proc/[pid]/io's read_bytes
// and write_bytes): reads served from the page cache do not count; writes count
// when the process dirties the cache, before the disk sees them. The kernel adds
// the counts of a child it has reaped to its parent's (a build tool carries its
// finished compilers').
struct ProcessIORecord {
    std::int32_t pid = 0;
    std::uint64_t readBytes = 0;
    std::uint64_t writeBytes = 0;
};

// One /proc/[pid]/stat line; absent when it is not one.
std::optional<ProcessRecord> parseProcessStat(std::string_view line, std::uint64_t pageSize);

// The Pss line of smaps_rollup, in bytes; absent when there is none.
std::optional<std::uint64_t> parseProportionalSetSize(std::string_view contents);

// The read_bytes and write_bytes lines of /proc/[pid]/io; absent without both.
std::optional<ProcessIORecord> parseProcessIO(std::int32_t pid, std::string_view contents);

class ProcessTableReader {
public:
    ProcessTableReader();

    // Fills records (reusing their storage) with every process readable now;
    // false when /proc cannot be listed.
    bool read(std::vector<ProcessRecord>& records);

    // Fills records with the disk transfers of every process whose io file this
    // user may read (the user's own; every process as root); false when /proc
    // cannot be listed.
    bool readInputOutput(std::vector<ProcessIORecord>& records);

    // The process's short name (comm); absent when it has gone.
    std::optional<std::string> processName(std::int32_t pid);

    // The process's proportional set size; absent when the kernel is too old,
    // the process is another user's or it has gone.
    std::optional<std::uint64_t> proportionalSetSize(std::int32_t pid);

    static std::uint64_t ticksPerSecond();

private:
    bool openProc();
    // Calls visit with each process's pid text; false when /proc cannot be listed.
    template <typename Visit> bool forEachProcess(Visit&& visit);

    std::filesystem::path openedRoot_;
    FileDescriptor proc_;
    std::uint64_t pageSize_;
    std::vector<char> listing_;
    std::vector<char> buffer_;
};

} // namespace vantrel::os
