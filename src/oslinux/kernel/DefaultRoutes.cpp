/*
 * Finds the names of the interfaces that carry default routes. IPv4 rows come from /proc/net/route
 * text. IPv6 comes from /proc/net/ipv6_route when the system root is not "/"; otherwise it comes
 * from a netlink RTM_GETROUTE dump of the main table, whose interface indexes are then mapped to
 * names. On the real root, DefaultRoutes::read keeps the last result and reads again only when a
 * netlink socket subscribed to IPv4 and IPv6 route changes has received something, or when the
 * last reading does not hold. The subscription socket, the dump socket with its sequence number,
 * and the cached names all persist between calls.
 */
#include "oslinux/kernel/DefaultRoutes.h"

#include "oslinux/files/OsRoot.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vantrel::os {
namespace {

constexpr unsigned kRouteUp = 0x0001;     // RTF_UP
constexpr unsigned kRouteReject = 0x0200; // RTF_REJECT: unreachable, prohibit, blackhole

// The next blank-separated field, advancing past it.
std::string_view nextField(std::string_view& rest)
{
    // When only blanks, or nothing, remain, rest is emptied and the field is empty, so reading
    // past the last field keeps yielding "".
    const auto start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        rest = {};
        return {};
    }
    rest.remove_prefix(start);
    const auto end = rest.find_first_of(" \t");
    const auto field = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return field;
}

std::optional<unsigned> hexNumber(std::string_view field)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value, 16);
    // Example: "0003" gives 3. An empty field, or trailing non-hex text, gives none.
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
        return std::nullopt;
    }
    return value;
}

bool allZero(std::string_view field)
{
    // An empty field is not all zero, so a row cut short before this field is never taken as a
    // default route.
    return !field.empty() && field.find_first_not_of('0') == std::string_view::npos;
}

bool usable(const std::optional<unsigned>& flags)
{
    return flags && (*flags & kRouteUp) != 0 && (*flags & kRouteReject) == 0;
}

template <typename LineReader> std::vector<std::string> eachLine(std::string_view contents, LineReader readLine)
{
    std::vector<std::string> names;
    while (!contents.empty()) {
        // A last line without a newline is still read. A header row or a blank row yields no name
        // and is skipped.
        const std::size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        if (auto name = readLine(line); !name.empty()) {
            names.emplace_back(name);
        }
    }
    return names;
}

// The netlink macros cast in C's way; these are the same steps in C++'s.
const void* payloadOf(const nlmsghdr* message)
{
    return reinterpret_cast<const char*>(message) + NLMSG_HDRLEN;
}

bool fits(const nlmsghdr* message, std::size_t length)
{
    // length is checked before nlmsg_len is read, so no header is read past the end of the bytes
    // received.
    return length >= sizeof(nlmsghdr) && message->nlmsg_len >= sizeof(nlmsghdr) && message->nlmsg_len <= length;
}

// The walks stop at the end of what was received rather than step past it.
const nlmsghdr* nextMessage(const nlmsghdr* message, std::size_t& length)
{
    // When the aligned step reaches the end, length becomes 0, the next fits test fails and the
    // walk ends.
    const std::size_t step = NLMSG_ALIGN(message->nlmsg_len);
    if (step >= length) {
        length = 0;
        return message;
    }
    length -= step;
    return reinterpret_cast<const nlmsghdr*>(reinterpret_cast<const char*>(message) + step);
}

bool fits(const rtattr* attribute, std::size_t length)
{
    return length >= sizeof(rtattr) && attribute->rta_len >= sizeof(rtattr) && attribute->rta_len <= length;
}

const rtattr* nextAttribute(const rtattr* attribute, std::size_t& length)
{
    const std::size_t step = RTA_ALIGN(attribute->rta_len);
    if (step >= length) {
        length = 0;
        return attribute;
    }
    length -= step;
    return reinterpret_cast<const rtattr*>(reinterpret_cast<const char*>(attribute) + step);
}

const void* valueOf(const rtattr* attribute)
{
    return reinterpret_cast<const char*>(attribute) + RTA_LENGTH(0);
}

std::size_t valueLength(const rtattr* attribute)
{
    // This is only called after fits has passed, which guarantees rta_len is at least the
    // attribute header, so the subtraction cannot wrap.
    return attribute->rta_len - RTA_LENGTH(0);
}

template <typename Number> Number numberIn(const rtattr* attribute)
{
    Number value{};
    // memcpy reads the value whatever the alignment of the attribute's data.
    std::memcpy(&value, valueOf(attribute), sizeof value);
    return value;
}

// The outgoing interfaces of a main-table default unicast route; nothing for any other route.
void mainTableDefaultRoute(const nlmsghdr* message, std::vector<int>& indexes)
{
    if (message->nlmsg_len < NLMSG_LENGTH(sizeof(rtmsg))) {
        return;
    }
    const auto* route = static_cast<const rtmsg*>(payloadOf(message));
    // A prefix length of 0 marks a default route. Requiring unicast drops unreachable, prohibit
    // and blackhole routes.
    if (route->rtm_dst_len != 0 || route->rtm_type != RTN_UNICAST) {
        return;
    }
    // rtm_table holds only 8 bits; an RTA_TABLE attribute, when present, replaces it with the full
    // 32-bit table id.
    unsigned table = route->rtm_table;
    std::vector<int> routeIndexes;
    std::size_t length = message->nlmsg_len - NLMSG_LENGTH(sizeof(rtmsg));
    for (auto* attribute =
             reinterpret_cast<const rtattr*>(reinterpret_cast<const char*>(route) + NLMSG_ALIGN(sizeof(rtmsg)));
         fits(attribute, length); attribute = nextAttribute(attribute, length)) {
        if (attribute->rta_type == RTA_TABLE && valueLength(attribute) >= sizeof(std::uint32_t)) {
            table = numberIn<std::uint32_t>(attribute);
        } else if (attribute->rta_type == RTA_OIF && valueLength(attribute) >= sizeof(int)) {
            routeIndexes.push_back(numberIn<int>(attribute));
        } else if (attribute->rta_type == RTA_MULTIPATH) {
            const char* hops = static_cast<const char*>(valueOf(attribute));
            std::size_t hopsLength = valueLength(attribute);
            while (hopsLength >= sizeof(rtnexthop)) {
                rtnexthop hop{};
                std::memcpy(&hop, hops, sizeof hop);
                // A hop whose length is too short, or runs past the attribute, ends the walk; the
                // hops read so far are kept.
                if (hop.rtnh_len < sizeof(rtnexthop) || hop.rtnh_len > hopsLength) {
                    break;
                }
                routeIndexes.push_back(hop.rtnh_ifindex);
                const std::size_t step = RTNH_ALIGN(hop.rtnh_len);
                if (step >= hopsLength) {
                    break;
                }
                hopsLength -= step;
                hops += step;
            }
        }
    }
    // Indexes are added only after every attribute is read, because RTA_TABLE may come after
    // RTA_OIF.
    if (table == RT_TABLE_MAIN) {
        indexes.insert(indexes.end(), routeIndexes.begin(), routeIndexes.end());
    }
}

} // namespace

// "eth0	00000000	010200C0	0003	0	0	0	00000000	0	0	0"
std::vector<std::string> defaultRouteInterfacesOfIPv4Table(std::string_view contents)
{
    return eachLine(contents, [](std::string_view line) -> std::string_view {
        const auto name = nextField(line);
        const auto destination = nextField(line);
        nextField(line); // gateway
        const auto flags = hexNumber(nextField(line));
        for (int skipped = 0; skipped < 3; ++skipped) { // reference count, use, metric
            nextField(line);
        }
        const auto mask = nextField(line);
        // With the example row, the destination and mask are eight zeros and flags 0003 has RTF_UP
        // without RTF_REJECT, so it yields "eth0".
        return destination.size() == 8 && allZero(destination) && allZero(mask) && usable(flags) ? name
                                                                                                 : std::string_view();
    });
}

// destination, its length, source, its length, next hop, metric, references, use, flags, device
std::vector<std::string> defaultRouteInterfacesOfIPv6Table(std::string_view contents)
{
    return eachLine(contents, [](std::string_view line) -> std::string_view {
        const auto destination = nextField(line);
        const auto length = nextField(line);
        for (int skipped = 0; skipped < 6; ++skipped) {
            nextField(line);
        }
        const auto flags = hexNumber(nextField(line));
        const auto name = nextField(line);
        // The destination must be 32 zero hex digits with a prefix length of zero. Rows on "lo"
        // are left out.
        return destination.size() == 32 && allZero(destination) && allZero(length) && usable(flags) && name != "lo"
                   ? name
                   : std::string_view();
    });
}

bool defaultRouteIndexesOfRouteReply(const nlmsghdr* reply, std::size_t length, std::uint32_t sequence,
                                     std::vector<int>& indexes)
{
    for (const nlmsghdr* message = reply; fits(message, length); message = nextMessage(message, length)) {
        // Messages carrying another sequence number, such as leftovers of an abandoned dump, are
        // skipped.
        if (message->nlmsg_seq != sequence) {
            continue;
        }
        // An error message also ends the dump; the indexes gathered before it are kept.
        if (message->nlmsg_type == NLMSG_DONE || message->nlmsg_type == NLMSG_ERROR) {
            return true;
        }
        if (message->nlmsg_type == RTM_NEWROUTE) {
            mainTableDefaultRoute(message, indexes);
        }
    }
    // false means the dump goes on in the next datagram.
    return false;
}

void DefaultRoutes::read(std::vector<std::string>& names)
{
    // Below another root, the files are read afresh on every call and no netlink socket is opened.
    if (roots().system != "/") {
        readTables(names);
        return;
    }
    const bool changed = routesMayHaveChanged();
    if (changed || !lastReadHolds_) {
        // Without announcements, or after a failed dump, the next reading asks again.
        lastReadHolds_ = readTables(lastRead_) && announcements_.isOpen();
    }
    // The caller always gets a copy of the cached names.
    names = lastRead_;
}

bool DefaultRoutes::routesMayHaveChanged()
{
    if (!announcements_.isOpen()) {
        // Non-blocking, so draining the queue below ends with EAGAIN once it is empty.
        announcements_ = FileDescriptor(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE));
        sockaddr_nl groups{};
        groups.nl_family = AF_NETLINK;
        groups.nl_groups = RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
        if (announcements_.isOpen() &&
            ::bind(announcements_.get(), reinterpret_cast<const sockaddr*>(&groups), sizeof groups) != 0) {
            // If bind fails, the socket is closed and announcements_ stays shut; lastReadHolds_ is
            // then false after each reading, so every call dumps again and retries the
            // subscription.
            announcements_.reset();
        }
        // Subscribed before the tables are read: a change while reading them is announced.
        return true;
    }
    bool changed = false;
    while (true) {
        // What an announcement says is not needed, only that one came.
        alignas(nlmsghdr) char announcement[512];
        // On a datagram socket, MSG_TRUNC drops the rest of a longer announcement, and a positive
        // length is all that is checked.
        const ssize_t received = ::recv(announcements_.get(), announcement, sizeof announcement, MSG_TRUNC);
        if (received > 0) {
            changed = true;
            continue;
        }
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return changed;
        }
        // ENOBUFS: announcements were lost. Anything else: start again with a fresh socket.
        if (received < 0 && errno != ENOBUFS) {
            announcements_.reset();
        }
        return true;
    }
}

bool DefaultRoutes::readTables(std::vector<std::string>& names)
{
    // names is cleared first, so when the IPv4 file cannot be read only IPv6 names are returned.
    names.clear();
    // A table of a few hundred routes; a longer one is read as far as this goes.
    std::array<char, 16 * 1024> buffer;
    if (const auto contents = ipv4File_.readInto(buffer.data(), buffer.size())) {
        auto found = defaultRouteInterfacesOfIPv4Table(*contents);
        names.insert(names.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    if (roots().system != "/") {
        if (const auto contents = readSystemFile("/proc/net/ipv6_route")) {
            auto found = defaultRouteInterfacesOfIPv6Table(*contents);
            names.insert(names.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
        }
        return true;
    }
    // On the real root, the result reflects only the IPv6 dump.
    return readIPv6FromKernel(names);
}

bool DefaultRoutes::readIPv6FromKernel(std::vector<std::string>& names)
{
    if (!netlink_.isOpen()) {
        // Blocking, so recv below waits for the kernel's answer.
        netlink_ = FileDescriptor(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE));
        if (!netlink_.isOpen()) {
            return false;
        }
        // Lets a kernel from 4.20 on send the main table only; older ones send all and are filtered below.
        const int on = 1;
        ::setsockopt(netlink_.get(), SOL_NETLINK, NETLINK_GET_STRICT_CHK, &on, sizeof on);
    }
    struct {
        nlmsghdr header;
        rtmsg route;
    } request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = RTM_GETROUTE;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    // A new sequence number for each request, so replies left from an earlier one are told apart.
    request.header.nlmsg_seq = ++sequence_;
    request.route.rtm_family = AF_INET6;
    request.route.rtm_table = RT_TABLE_MAIN;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(netlink_.get(), &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&kernel),
                 sizeof kernel) < 0) {
        // A failed send drops the socket, and the next call opens a fresh one.
        netlink_.reset();
        return false;
    }

    std::vector<int> indexes;
    bool answered = false;
    while (!answered) {
        // The kernel sizes a dump's datagrams to the reader's buffer (a page at
        // least), so this is room for each of them, and held only while reading.
        std::array<nlmsghdr, 8 * 1024 / sizeof(nlmsghdr)> reply;
        // With MSG_TRUNC, recv returns the full datagram length, so a datagram larger than reply
        // fails the size check below.
        const ssize_t received = ::recv(netlink_.get(), reply.data(), sizeof reply, MSG_TRUNC);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received <= 0 || static_cast<std::size_t>(received) > sizeof reply) {
            // A broken or truncated answer: start from a fresh socket next time.
            netlink_.reset();
            return false;
        }
        // Reading continues until this request's NLMSG_DONE or NLMSG_ERROR arrives.
        answered =
            defaultRouteIndexesOfRouteReply(reply.data(), static_cast<std::size_t>(received), sequence_, indexes);
    }
    for (const int index : indexes) {
        // An index that no longer has a name is skipped, as is "lo".
        if (auto name = interfaces_.nameOf(index); name && *name != "lo") {
            names.push_back(std::move(*name));
        }
    }
    return true;
}

} // namespace vantrel::os
