#pragma once
// The interfaces that carry a default route of the main routing table: where the
// traffic between this machine and the world leaves it.
//
// IPv4 comes from /proc/net/route, which lists the main table only, so the
// default routes a VPN puts in a table of its own (WireGuard's wg-quick,
// Tailscale: policy routing with "ip rule") are not there. /proc/net/ipv6_route
// lists every table without saying which, so on the machine itself IPv6 asks the
// kernel over rtnetlink for the main table's routes; under a fixture root the
// file stands for the main table. Both answer for the process's own network namespace.

#include "oslinux/files/FileDescriptor.h"
#include "oslinux/kernel/InterfaceSocket.h"
#include "oslinux/kernel/SystemFiles.h"

#include <linux/netlink.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::os {

// The interface names of the usable default routes in the text of /proc/net/route
// (destination and mask 0, up, not a reject route), in the file's order, repeats kept.
std::vector<std::string> defaultRouteInterfacesOfIPv4Table(std::string_view contents);
// The same for the text of /proc/net/ipv6_route (prefix ::/0, up, not a reject route, not on lo).
std::vector<std::string> defaultRouteInterfacesOfIPv6Table(std::string_view contents);

// One datagram of the kernel's answer to a route dump with the given sequence
// number: adds to indexes the outgoing interfaces of the main table's default
// unicast routes (multipath hops included), and says whether the answer ended
// there (done or error). Messages of another sequence are passed over; a
// message or attribute whose length runs past the datagram ends the walk.
// reply is aligned as nlmsghdr and length counts its bytes.
bool defaultRouteIndexesOfRouteReply(const nlmsghdr* reply, std::size_t length, std::uint32_t sequence,
                                     std::vector<int>& indexes);

// On the machine itself the routes are read once, and again only after the
// kernel has announced a change of a route (or lost announcements for want of
// room): a reading between changes costs one look at a socket that has nothing
// to say. Under a fixture root the files are read every time.
class DefaultRoutes {
public:
    // Fills names (reusing its storage) with the interfaces carrying a default route,
    // both families, repeats kept; empty when there is none or nothing could be read.
    void read(std::vector<std::string>& names);

private:
    // False when the kernel's table could not be read (asked again next time).
    bool readTables(std::vector<std::string>& names);
    bool readIPv6FromKernel(std::vector<std::string>& names);
    // Whether a route may have changed since the last reading; empties the announcements.
    bool routesMayHaveChanged();

    KeptOpenFile ipv4File_{"/proc/net/route"};
    FileDescriptor netlink_;
    FileDescriptor announcements_; // the kernel's route announcements, both families
    std::vector<std::string> lastRead_;
    bool lastReadHolds_ = false;
    InterfaceSocket interfaces_;
    std::uint32_t sequence_ = 0;
};

} // namespace vantrel::os
