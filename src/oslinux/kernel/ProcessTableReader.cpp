/*
 * Reads per-process figures from /proc/[pid]/stat, io and smaps_rollup and parses them into
 * records. ProcessTableReader keeps /proc open as a directory descriptor. forEachProcess rewinds
 * it, lists entries with getdents64 into listing_ and hands each numeric name to a visitor. The
 * visitor opens that pid's file relative to the descriptor through readAt, into the shared
 * buffer_, and passes the bytes to a parse function. The parse functions are free functions that
 * take only text, and each view is parsed before the next read overwrites buffer_.
 */
#include "oslinux/kernel/ProcessTableReader.h"

#include "oslinux/files/OsRoot.h"

#include <charconv>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vantrel::os {
namespace {

// The stat line's fields after the name, counted from 1 as proc(5) counts them.
constexpr int utimeField = 14;
constexpr int stimeField = 15;
constexpr int starttimeField = 22;
constexpr int rssField = 24;

// Parses the leading decimal digits and ignores what follows, so "123 " gives 123; empty text,
// text with no leading digit, or a value past 64 bits gives nothing.
std::optional<std::uint64_t> number(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) {
        return std::nullopt;
    }
    return value;
}

// True only for a non-empty name made of digits, the form of a process's directory; "self" or "1a"
// is refused.
bool isProcessEntry(const char* name)
{
    if (*name == '\0') {
        return false;
    }
    for (; *name != '\0'; ++name) {
        if (*name < '0' || *name > '9') {
            return false;
        }
    }
    return true;
}

// One pread of a file relative to the open /proc; the bytes read.
std::optional<std::string_view> readAt(int directory, const char* path, std::vector<char>& buffer)
{
    const FileDescriptor fd(::openat(directory, path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.isOpen()) {
        return std::nullopt;
    }
    // Reads from offset 0 in one call: a file longer than the buffer comes back cut to the
    // buffer's size, and an empty file counts as unreadable.
    const ssize_t got = ::pread(fd.get(), buffer.data(), buffer.size(), 0);
    if (got <= 0) {
        return std::nullopt;
    }
    return std::string_view(buffer.data(), static_cast<std::size_t>(got));
}

} // namespace

std::optional<ProcessRecord> parseProcessStat(std::string_view line, std::uint64_t pageSize)
{
    // The name sits in parentheses and may itself hold blanks and parentheses:
    // it ends at the last ')'.
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return std::nullopt;
    }
    ProcessRecord record;
    // The pid is the text before '(': "1234 (bash) S 1 ..." gives 1234. A pid of 0, or one past
    // the int32 range, is refused.
    const auto pid = number(line.substr(0, open));
    if (!pid || *pid == 0 || *pid > 0x7fffffff) {
        return std::nullopt;
    }
    record.pid = static_cast<std::int32_t>(*pid);
    record.name.assign(line.substr(open + 1, close - open - 1));
    std::optional<std::uint64_t> utime;
    std::optional<std::uint64_t> stime;
    std::optional<std::uint64_t> starttime;
    std::optional<std::uint64_t> rss;
    // Fields are counted after the last ')', starting at 3 for the state, so utime is field 14.
    // The loop stops after rss (field 24) or at the end of the line.
    int field = 3; // the state follows the name
    std::size_t position = close + 1;
    while (position < line.size() && field <= rssField) {
        while (position < line.size() && line[position] == ' ') {
            ++position;
        }
        const auto end = line.find_first_of(" \n", position);
        const auto text =
            line.substr(position, end == std::string_view::npos ? line.size() - position : end - position);
        // Reached when only blanks remain.
        if (text.empty()) {
            break;
        }
        switch (field) {
        case utimeField:
            utime = number(text);
            break;
        case stimeField:
            stime = number(text);
            break;
        case starttimeField:
            starttime = number(text);
            break;
        case rssField:
            rss = number(text);
            break;
        default:
            break;
        }
        ++field;
        position += text.size();
    }
    // A line cut before field 24 leaves rss, or earlier fields, unset, so the line is refused.
    if (!utime || !stime || !starttime || !rss) {
        return std::nullopt;
    }
    record.cpuTicks = *utime + *stime;
    record.startTicks = *starttime;
    // rss counts pages: 1000 pages with a 4096-byte page give 4096000 bytes.
    record.residentBytes = *rss * pageSize;
    return record;
}

std::optional<std::uint64_t> parseProportionalSetSize(std::string_view contents)
{
    for (std::size_t start = 0; start < contents.size();) {
        auto end = contents.find('\n', start);
        if (end == std::string_view::npos) {
            end = contents.size();
        }
        auto line = contents.substr(start, end - start);
        // Only the first Pss line is used, even when its number fails to parse.
        if (line.starts_with("Pss:")) {
            line.remove_prefix(4);
            while (!line.empty() && line.front() == ' ') {
                line.remove_prefix(1);
            }
            const auto kibibytes = number(line);
            // The value is in kibibytes: "Pss:   1234 kB" gives 1234 * 1024 = 1263616 bytes.
            return kibibytes ? std::optional<std::uint64_t>(*kibibytes * 1024) : std::nullopt;
        }
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<ProcessIORecord> parseProcessIO(std::int32_t pid, std::string_view contents)
{
    std::optional<std::uint64_t> readBytes;
    std::optional<std::uint64_t> writeBytes;
    for (std::size_t start = 0; start < contents.size();) {
        auto end = contents.find('\n', start);
        if (end == std::string_view::npos) {
            end = contents.size();
        }
        auto line = contents.substr(start, end - start);
        start = end + 1;
        // Lines without a colon are skipped; a key seen twice keeps its last value.
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        auto value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') {
            value.remove_prefix(1);
        }
        const auto key = line.substr(0, colon);
        // Keys must match exactly, so "cancelled_write_bytes" is not taken for write_bytes.
        if (key == "read_bytes") {
            readBytes = number(value);
        } else if (key == "write_bytes") {
            writeBytes = number(value);
        }
    }
    if (!readBytes || !writeBytes) {
        return std::nullopt;
    }
    return ProcessIORecord{pid, *readBytes, *writeBytes};
}

// listing_ holds one getdents64 batch of directory records; buffer_ is the 4096-byte read buffer
// that every pid file shares.
ProcessTableReader::ProcessTableReader()
    : pageSize_(static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE))), listing_(32768), buffer_(4096)
{
}

std::uint64_t ProcessTableReader::ticksPerSecond()
{
    // The utime, stime and starttime fields of stat are counted in these ticks.
    return static_cast<std::uint64_t>(::sysconf(_SC_CLK_TCK));
}

bool ProcessTableReader::openProc()
{
    // The open descriptor is kept while the system root is unchanged; when the root changes, /proc
    // under the new root replaces it.
    if (proc_.isOpen() && openedRoot_ == roots().system) {
        return true;
    }
    proc_.reset(::open(systemPath("/proc").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    openedRoot_ = roots().system;
    return proc_.isOpen();
}

template <typename Visit> bool ProcessTableReader::forEachProcess(Visit&& visit)
{
    // Rewinding the directory descriptor lets each pass list /proc again from its first entry.
    if (!openProc() || ::lseek(proc_.get(), 0, SEEK_SET) != 0) {
        return false;
    }
    for (;;) {
        // Fills listing_ with as many variable-length records as fit. A result of 0 means the
        // listing is done; a negative result fails the whole pass, even after some entries were
        // visited.
        const long got = ::syscall(SYS_getdents64, proc_.get(), listing_.data(), listing_.size());
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        for (long offset = 0; offset < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(listing_.data() + offset);
            // Each record's d_reclen gives the offset of the next record.
            offset += entry->d_reclen;
            if (isProcessEntry(entry->d_name)) {
                visit(entry->d_name);
            }
        }
    }
    return true;
}

bool ProcessTableReader::read(std::vector<ProcessRecord>& records)
{
    std::size_t count = 0;
    // Room for the longest directory name plus "/stat" or "/io" and the NUL.
    char path[sizeof(dirent64::d_name) + 8];
    const bool listed = forEachProcess([&](const char* pid) {
        std::snprintf(path, sizeof path, "%s/stat", pid);
        const auto line = readAt(proc_.get(), path, buffer_);
        if (!line) {
            return; // gone since the listing
        }
        auto record = parseProcessStat(*line, pageSize_);
        if (!record) {
            return;
        }
        // Records are added only when more processes are found than last time; existing entries
        // are overwritten in place.
        if (count == records.size()) {
            records.emplace_back();
        }
        // Assigning into the kept record reuses its name's storage.
        auto& kept = records[count++];
        kept.pid = record->pid;
        kept.name.assign(record->name);
        kept.cpuTicks = record->cpuTicks;
        kept.startTicks = record->startTicks;
        kept.residentBytes = record->residentBytes;
    });
    if (!listed) {
        return false;
    }
    // Drops records left over from an earlier, longer listing; this line is not reached when the
    // listing fails.
    records.resize(count);
    return true;
}

bool ProcessTableReader::readInputOutput(std::vector<ProcessIORecord>& records)
{
    // Unlike read, this rebuilds the list from empty each time.
    records.clear();
    char path[sizeof(dirent64::d_name) + 8];
    return forEachProcess([&](const char* pid) {
        std::snprintf(path, sizeof path, "%s/io", pid);
        // Another user's io file refuses the open: it is not this user's to see.
        const auto contents = readAt(proc_.get(), path, buffer_);
        if (!contents) {
            return;
        }
        std::int32_t number = 0;
        // The name passed isProcessEntry, so it is all digits.
        std::from_chars(pid, pid + std::char_traits<char>::length(pid), number);
        if (const auto record = parseProcessIO(number, *contents)) {
            records.push_back(*record);
        }
    });
}

std::optional<std::string> ProcessTableReader::processName(std::int32_t pid)
{
    if (!openProc()) {
        return std::nullopt;
    }
    // Forty bytes hold any int's digits and sign plus "/smaps_rollup" and the NUL.
    char path[40];
    std::snprintf(path, sizeof path, "%d/stat", static_cast<int>(pid));
    const auto line = readAt(proc_.get(), path, buffer_);
    if (!line) {
        return std::nullopt;
    }
    auto record = parseProcessStat(*line, pageSize_);
    // Only the name is wanted, but a line missing the CPU or rss fields still gives nothing.
    return record ? std::optional<std::string>(std::move(record->name)) : std::nullopt;
}

std::optional<std::uint64_t> ProcessTableReader::proportionalSetSize(std::int32_t pid)
{
    if (!openProc()) {
        return std::nullopt;
    }
    char path[40];
    std::snprintf(path, sizeof path, "%d/smaps_rollup", static_cast<int>(pid));
    const auto contents = readAt(proc_.get(), path, buffer_);
    return contents ? parseProportionalSetSize(*contents) : std::nullopt;
}

} // namespace vantrel::os
