// The readers of /proc/net/dev, /proc/net/route and /proc/net/ipv6_route on
// arbitrary text: the first byte picks the file, the rest is its text.

#include "oslinux/kernel/DefaultRoutes.h"
#include "oslinux/kernel/NetworkCounters.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// Splits the text at newlines, a last line without one included, and checks that each parsed
// interface name is a non-empty slice of its own line, with no colon and no leading space.
void interfaceCounters(std::string_view contents)
{
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        const std::string_view line = contents.substr(0, end);
        // With no newline left, the rest is consumed, which ends the loop.
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (const auto parsed = vantrel::os::parseInterfaceCounterLine(line)) {
            // The name is a part of the line before its colon.
            check(!parsed->name.empty() && parsed->name.front() != ' ');
            check(parsed->name.find(':') == std::string_view::npos);
            check(parsed->name.data() >= line.data() &&
                  parsed->name.data() + parsed->name.size() <= line.data() + line.size());
        }
    }
}

// Any name read from either table must be non-empty and fit on one line, and the IPv6 table must
// never yield lo.
void routes(std::string_view contents, bool ipv6)
{
    const auto names = ipv6 ? vantrel::os::defaultRouteInterfacesOfIPv6Table(contents)
                            : vantrel::os::defaultRouteInterfacesOfIPv4Table(contents);
    for (const auto& name : names) {
        check(!name.empty() && name.find('\n') == std::string::npos);
        check(!ipv6 || name != "lo");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string_view contents(reinterpret_cast<const char*>(data + 1), size - 1);
    // The first byte modulo 3 picks the table, and the remaining bytes are its text.
    switch (data[0] % 3) {
    case 0:
        interfaceCounters(contents);
        break;
    case 1:
        routes(contents, false);
        break;
    default:
        routes(contents, true);
        break;
    }
    return 0;
}
