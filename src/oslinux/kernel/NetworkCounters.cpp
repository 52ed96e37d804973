/*
 * Reads /proc/net/dev through a kept-open file into a reusable buffer, splits the text into lines
 * and turns each interface line into an InterfaceEntry with its received and sent byte counters
 * and its flags. When the system root is "/", the flags come from InterfaceSocket. Otherwise they
 * come from each interface's flags file, which is kept open in flagFiles_ and pruned after every
 * read to the interfaces still listed. parseInterfaceCounterLine returns views into the line, so
 * read copies the name into the entry.
 */
#include "oslinux/kernel/NetworkCounters.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/text/KernelText.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace vantrel::os {
namespace {

// "0x1003\n"; 0 when garbled.
unsigned parseFlags(std::string_view text)
{
    // A missing "0x" prefix, or a hex value too large for unsigned, gives 0, the same as no flags.
    // from_chars stops at the newline, so "0x1003\n" gives 0x1003.
    if (!text.starts_with("0x")) {
        return 0;
    }
    unsigned flags = 0;
    if (std::from_chars(text.data() + 2, text.data() + text.size(), flags, 16).ec != std::errc()) {
        return 0;
    }
    return flags;
}

std::string_view trimmedName(std::string_view name)
{
    // Only leading spaces are dropped; the names stand right-aligned before the colon, as in "
    // eth0".
    while (!name.empty() && name.front() == ' ') {
        name.remove_prefix(1);
    }
    return name;
}

// "  eth0: rxbytes rxpackets errs drop fifo frame compressed multicast txbytes ..."
std::optional<if_data> parseCounters(std::string_view fields)
{
    // The first eight columns are receive counters, of which only the first (bytes) is kept; the
    // ninth is sent bytes. For "eth0: 100 2 0 0 0 0 0 0 300 ..." this gives ibytes 100 and obytes
    // 300. If any of the nine is missing, the counters are absent but the line still names an
    // interface.
    if_data data;
    std::uint64_t receive[8] = {};
    for (auto& value : receive) {
        const auto number = text::nextUnsigned(fields);
        if (!number) {
            return std::nullopt;
        }
        value = *number;
    }
    const auto sent = text::nextUnsigned(fields);
    if (!sent) {
        return std::nullopt;
    }
    data.ifi_ibytes = receive[0];
    data.ifi_obytes = *sent;
    return data;
}

} // namespace

std::optional<InterfaceCounterLine> parseInterfaceCounterLine(std::string_view line)
{
    const std::size_t colon = line.find(':');
    // The two heading lines have '|' before any ':'.
    if (colon == std::string_view::npos || line.substr(0, colon).find('|') != std::string_view::npos) {
        return std::nullopt;
    }
    // A line with only spaces before the colon yields an empty name and is skipped.
    const std::string_view name = trimmedName(line.substr(0, colon));
    if (name.empty()) {
        return std::nullopt;
    }
    return InterfaceCounterLine{name, parseCounters(line.substr(colon + 1))};
}

unsigned InterfaceCounters::flagsOf(std::string_view name)
{
    // Switching to the real root closes any flags files opened under a fixture root.
    if (roots().system == "/") {
        flagFiles_.clear();
        return socket_.flagsOf(name).value_or(0);
    }
    // The transparent comparator lets find take the string_view without building a string; each
    // file is opened once, on first sight of the interface.
    auto file = flagFiles_.find(name);
    if (file == flagFiles_.end()) {
        file =
            flagFiles_.emplace(std::string(name), KeptOpenFile("/sys/class/net/" + std::string(name) + "/flags")).first;
    }
    char buffer[32];
    // A failed read gives 0.
    const auto text = file->second.readInto(buffer, sizeof buffer);
    return text ? parseFlags(*text) : 0;
}

bool InterfaceCounters::read(std::vector<InterfaceEntry>& entries)
{
    std::optional<std::string_view> contents;
    for (;;) {
        contents = file_.readInto(buffer_.data(), buffer_.size());
        if (!contents) {
            return false;
        }
        // A full buffer may hide more interfaces: grow it and read again.
        if (contents->size() < buffer_.size() || buffer_.size() >= 4 * 1024 * 1024) {
            break;
        }
        // buffer_ lives across calls, so the grown size is kept: 16 KiB doubles up to 4 MiB, and
        // from then on a full read is used as it stands.
        buffer_.resize(buffer_.size() * 2);
    }
    // Entries are overwritten in place by index so their strings' storage is reused; new slots are
    // appended only when the list grows.
    std::size_t count = 0;
    std::string_view rest = *contents;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // A final line without a newline consumes the rest.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        const auto parsed = parseInterfaceCounterLine(line);
        if (!parsed) {
            continue;
        }
        if (count == entries.size()) {
            entries.emplace_back();
        }
        InterfaceEntry& entry = entries[count++];
        entry.ifa_name.assign(parsed->name);
        entry.ifa_flags = flagsOf(parsed->name);
        entry.ifa_data = parsed->counters;
    }
    // Drops entries left over from an earlier read that listed more interfaces.
    entries.resize(count);
    // Interfaces that went away give their descriptors back.
    std::erase_if(flagFiles_, [&](const auto& file) {
        return std::none_of(entries.begin(), entries.end(),
                            [&](const InterfaceEntry& entry) { return entry.ifa_name == file.first; });
    });
    return true;
}

} // namespace vantrel::os
