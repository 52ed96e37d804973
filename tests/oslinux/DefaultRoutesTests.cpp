// The walk over the kernel's answer to an IPv6 route dump, on datagrams built
// here message by message as the kernel lays them out; and the reader following
// the kernel's own routes as they change.

#include "oslinux/kernel/DefaultRoutes.h"

#include <linux/rtnetlink.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// The sequence number walk() asks for; a message carrying another number belongs to some other
// request and is not counted.
constexpr std::uint32_t kSequence = 7;

// Lays out a netlink datagram as the kernel answers a route dump. Each message is an nlmsghdr
// followed by its payload, padded with NLMSG_ALIGN and appended to one byte buffer.
class Datagram {
public:
    // One route attribute before framing: its RTA_ type and the raw bytes of its value.
    struct Attribute {
        unsigned short type;
        std::vector<unsigned char> value;
    };

    static Attribute outgoingInterface(int index) { return {RTA_OIF, bytesOf(index)}; }
    static Attribute table(std::uint32_t number) { return {RTA_TABLE, bytesOf(number)}; }
    // An RTA_MULTIPATH value holds one bare rtnexthop per interface, each rtnh_len covering only
    // its own struct, so no hop carries nested attributes.
    static Attribute hops(std::initializer_list<int> indexes)
    {
        std::vector<unsigned char> value;
        for (const int index : indexes) {
            rtnexthop hop{};
            hop.rtnh_len = sizeof hop;
            hop.rtnh_ifindex = index;
            append(value, &hop, sizeof hop);
        }
        return {RTA_MULTIPATH, value};
    }

    // A route of the dump: destination prefix length, type and the table in the header.
    Datagram& route(std::initializer_list<Attribute> attributes, unsigned char prefixLength = 0,
                    unsigned char type = RTN_UNICAST, unsigned char headerTable = RT_TABLE_MAIN,
                    std::uint32_t sequence = kSequence)
    {
        std::vector<unsigned char> payload;
        rtmsg route{};
        route.rtm_family = 10; // AF_INET6
        // A prefix length of 0 matches every destination, which is what makes a route a default;
        // the case passing 64 is therefore no default.
        route.rtm_dst_len = prefixLength;
        route.rtm_table = headerTable;
        route.rtm_type = type;
        append(payload, &route, sizeof route);
        for (const auto& attribute : attributes) {
            rtattr header{};
            header.rta_type = attribute.type;
            // RTA_LENGTH adds the rtattr header to the value size, and the payload is then padded
            // to RTA_ALIGN so the next attribute starts on a 4-byte boundary: a 4-byte int gives
            // rta_len 8 and no padding.
            header.rta_len = static_cast<unsigned short>(RTA_LENGTH(attribute.value.size()));
            append(payload, &header, sizeof header);
            append(payload, attribute.value.data(), attribute.value.size());
            payload.resize(RTA_ALIGN(payload.size()));
        }
        return message(RTM_NEWROUTE, sequence, payload);
    }

    // NLMSG_DONE ends a dump; its payload is a 4-byte int, here 0.
    Datagram& done(std::uint32_t sequence = kSequence) { return message(NLMSG_DONE, sequence, bytesOf(0)); }

    // Lets the last message claim more bytes than it has.
    Datagram& overstateLastLength(std::uint32_t extra)
    {
        nlmsghdr header{};
        // The header is copied out and back with memcpy because the byte buffer gives no alignment
        // for nlmsghdr. Raising nlmsg_len past the end lets a test check that the walk stops
        // instead of reading beyond the datagram.
        std::memcpy(&header, bytes_.data() + last_, sizeof header);
        header.nlmsg_len += extra;
        std::memcpy(bytes_.data() + last_, &header, sizeof header);
        return *this;
    }

    // The walk's result: the indexes found and whether the answer ended.
    std::pair<std::vector<int>, bool> walk() const
    {
        // The walk takes an nlmsghdr pointer, so the bytes are copied into nlmsghdr storage to get
        // its alignment. The extra element covers a size that is not a multiple of
        // sizeof(nlmsghdr).
        std::vector<nlmsghdr> aligned(bytes_.size() / sizeof(nlmsghdr) + 1);
        std::memcpy(aligned.data(), bytes_.data(), bytes_.size());
        std::vector<int> indexes;
        const bool ended =
            vantrel::os::defaultRouteIndexesOfRouteReply(aligned.data(), bytes_.size(), kSequence, indexes);
        return {indexes, ended};
    }

private:
    template <typename Value> static std::vector<unsigned char> bytesOf(Value value)
    {
        std::vector<unsigned char> bytes;
        append(bytes, &value, sizeof value);
        return bytes;
    }
    static void append(std::vector<unsigned char>& bytes, const void* data, std::size_t size)
    {
        const std::size_t end = bytes.size();
        bytes.resize(end + size);
        // An empty value may have a null data pointer, so memcpy is only called when there are
        // bytes to copy.
        if (size > 0) {
            std::memcpy(bytes.data() + end, data, size);
        }
    }

    Datagram& message(unsigned short type, std::uint32_t sequence, const std::vector<unsigned char>& payload)
    {
        nlmsghdr header{};
        header.nlmsg_len = static_cast<std::uint32_t>(NLMSG_LENGTH(payload.size()));
        header.nlmsg_type = type;
        header.nlmsg_seq = sequence;
        // Records where this message starts so that overstateLastLength can find its header.
        last_ = bytes_.size();
        append(bytes_, &header, sizeof header);
        append(bytes_, payload.data(), payload.size());
        // Pads to NLMSG_ALIGN so the next message's header begins on a 4-byte boundary, as the
        // kernel lays them out.
        bytes_.resize(NLMSG_ALIGN(bytes_.size()));
        return *this;
    }

    std::vector<unsigned char> bytes_;
    std::size_t last_ = 0;
};

} // namespace

TEST(DefaultRoutes, TheRouteDumpGivesTheMainTablesDefaultUnicastInterfaces)
{
    // Table 254 is RT_TABLE_MAIN given as an attribute, so it counts even with RT_TABLE_UNSPEC in
    // the header, while 51820 is a table of its own. Ended is true only when a NLMSG_DONE of the
    // walk's own sequence is reached, and a route after it is not read.
    const struct {
        const char* what;
        Datagram datagram;
        std::vector<int> indexes;
        bool ended;
    } cases[] = {
        {"a default route of the main table", Datagram().route({Datagram::outgoingInterface(2)}).done(), {2}, true},
        {"the table attribute outranks the header's",
         Datagram().route({Datagram::table(254), Datagram::outgoingInterface(3)}, 0, RTN_UNICAST, RT_TABLE_UNSPEC),
         {3},
         false},
        {"a VPN's table of its own",
         Datagram().route({Datagram::table(51820), Datagram::outgoingInterface(4)}),
         {},
         false},
        {"a route that is not the default", Datagram().route({Datagram::outgoingInterface(2)}, 64), {}, false},
        {"an unreachable default", Datagram().route({Datagram::outgoingInterface(2)}, 0, RTN_UNREACHABLE), {}, false},
        {"every hop of a multipath route", Datagram().route({Datagram::hops({5, 6})}).done(), {5, 6}, true},
        {"another request's answer",
         Datagram().route({Datagram::outgoingInterface(2)}, 0, RTN_UNICAST, RT_TABLE_MAIN, 99).done(99),
         {},
         false},
        {"nothing after the end", Datagram().done().route({Datagram::outgoingInterface(2)}), {}, true},
        {"a message longer than the datagram ends the walk",
         Datagram()
             .route({Datagram::outgoingInterface(2)})
             .route({Datagram::outgoingInterface(3)})
             .overstateLastLength(64),
         {2},
         false},
    };
    for (const auto& testCase : cases) {
        const auto [indexes, ended] = testCase.datagram.walk();
        EXPECT_EQ(indexes, testCase.indexes) << testCase.what;
        EXPECT_EQ(ended, testCase.ended) << testCase.what;
    }
}

namespace {

// In a network namespace of its own (a child process, so the test's own stays
// as it was): the interfaces carrying a default route after each step, or why not.
std::string defaultRoutesAcrossChanges()
{
    // unshare(CLONE_NEWNET) moves this process into a new, empty network namespace. It fails
    // without the needed privilege, and the parent turns "skip" into a skipped test.
    if (::unshare(CLONE_NEWNET) != 0) {
        return "skip";
    }
    // The reader is made once and kept in the lambda, so every call reads again through the same
    // DefaultRoutes. Each answer is the interface names, each followed by a comma, closed by ";".
    const auto routes = [reader = std::make_shared<vantrel::os::DefaultRoutes>()] {
        std::vector<std::string> names;
        reader->read(names);
        std::string joined;
        for (const auto& name : names) {
            joined += name + ",";
        }
        return joined + ";";
    };
    std::string seen = routes();
    const auto step = [&](const char* command) {
        // A failed command is written into the answer, so the final comparison shows which step
        // went wrong.
        if (std::system(command) != 0) {
            seen += "failed: " + std::string(command);
        }
        seen += routes();
    };
    // The loopback interface is the one a new namespace has (no module needed);
    // the IPv4 table lists a default route over it like any other.
    step("ip link set lo up && ip route add default dev lo");
    seen += routes();                              // nothing changed: the same answer
    step("ip route add default dev lo table 100"); // another table: the same interfaces
    step("ip route del default");
    return seen;
}

} // namespace

TEST(DefaultRoutes, FollowsTheKernelsRouteChanges)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The namespace change happens in a forked child, so the test process keeps its own network.
    // The child reports through the pipe and leaves with _exit, which skips the exit handlers of
    // the copied test process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        const auto seen = defaultRoutesAcrossChanges();
        const bool written = ::write(pipeEnds[1], seen.data(), seen.size()) == static_cast<ssize_t>(seen.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string seen;
    char chunk[256];
    // Reads until end of file, which comes once the child's write end closes. The parent has
    // closed its own copy above; otherwise read would never see the end.
    for (ssize_t got = 0; (got = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
        seen.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (seen == "skip") {
        GTEST_SKIP() << "no network namespace of its own (needs root or a user namespace)";
    }
    // Traced: ";" before any route, "lo,;" after the add, "lo,;" unchanged, "lo,;" with the extra
    // table 100 route, then ";" once the main default is deleted, even though table 100 still has
    // one.
    EXPECT_EQ(seen, ";lo,;lo,;lo,;;");
}
