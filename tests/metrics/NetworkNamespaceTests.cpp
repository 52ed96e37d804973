// The meter against the kernel on a machine with a bridge, a veth pair and a tun
// device, built in network namespaces of the test's own (needs root or user
// namespaces and iproute2; skipped where neither is there). Bytes move only
// between the two namespaces the test makes.

#include "metrics/NetworkTotals.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSkipped = 77;

struct Bytes {
    double received = 0.0;
    double sent = 0.0;
};

// The kernel's own counters, parsed here apart from the code under test.
std::map<std::string, Bytes> procNetDev()
{
    std::map<std::string, Bytes> counters;
    std::ifstream file("/proc/net/dev");
    std::string line;
    while (std::getline(file, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos || line.find('|') < colon) {
            continue;
        }
        std::istringstream fields(line.substr(colon + 1));
        double values[9] = {};
        for (auto& value : values) {
            fields >> value;
        }
        auto name = line.substr(0, colon);
        name.erase(0, name.find_first_not_of(' '));
        counters[name] = {values[0], values[8]};
    }
    return counters;
}

bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool writeFile(const char* path, const std::string& text)
{
    std::ofstream file(path);
    file << text;
    return static_cast<bool>(file.flush());
}

bool ownNetworkNamespace()
{
    if (::unshare(CLONE_NEWNET) == 0) {
        return true;
    }
    const auto uid = std::to_string(::getuid());
    const auto gid = std::to_string(::getgid());
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0 && writeFile("/proc/self/setgroups", "deny") &&
           writeFile("/proc/self/uid_map", "0 " + uid + " 1") && writeFile("/proc/self/gid_map", "0 " + gid + " 1");
}

// UDP datagrams of 1000 bytes from this namespace to address, received by socket in the peer.
void send(const char* address, int count)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(9000);
    ::inet_pton(AF_INET, address, &to.sin_addr);
    const std::string payload(1000, 'x');
    for (int sent = 0; sent < count; ++sent) {
        ::sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    ::close(fd);
}

int udpReceiver(const char* address)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int size = 4 * 1024 * 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(9000);
    ::inet_pton(AF_INET, address, &at.sin_addr);
    ::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at);
    return fd;
}

double delta(const std::map<std::string, Bytes>& before, const std::map<std::string, Bytes>& after,
             const std::vector<std::string>& names, bool sent)
{
    double sum = 0.0;
    for (const auto& name : names) {
        sum += sent ? after.at(name).sent - before.at(name).sent : after.at(name).received - before.at(name).received;
    }
    return sum;
}

// Runs in a child process: builds the machine, measures, and writes each failed
// check as one line to report. Returns the exit status.
int measureInOwnNamespaces(FILE* report)
{
    const auto fail = [&](const std::string& text) {
        std::fprintf(report, "%s\n", text.c_str());
        return 1;
    };
    if (!run("ip -V")) {
        std::fprintf(report, "iproute2's ip is not installed\n");
        return kSkipped;
    }
    if (!ownNetworkNamespace()) {
        std::fprintf(report, "no network namespace of our own may be made here\n");
        return kSkipped;
    }
    // The peer ("the world" and a container) and the machine measured.
    const int world = ::open("/proc/self/ns/net", O_RDONLY);
    writeFile("/proc/sys/net/ipv6/conf/all/disable_ipv6", "1"); // no router solicitations: only our bytes move
    writeFile("/proc/sys/net/ipv6/conf/default/disable_ipv6", "1");
    if (::unshare(CLONE_NEWNET) != 0) {
        return fail("a second namespace could not be made");
    }
    const int machine = ::open("/proc/self/ns/net", O_RDONLY);
    writeFile("/proc/sys/net/ipv6/conf/all/disable_ipv6", "1");
    writeFile("/proc/sys/net/ipv6/conf/default/disable_ipv6", "1");
    const std::string worldPath = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(world);
    const char* machineSetup[] = {
        "ip link set lo up",
        "ip link add br0 type bridge",
        "ip link add uplink0 type veth peer name world0",
        "ip link set world0 address 02:00:00:00:00:02",
        "ip link set uplink0 master br0",
        "ip link add ct0 type veth peer name guest0",
        "ip link set guest0 address 02:00:00:00:00:03",
        "ip tuntap add tun0 mode tun",
        "ip link set br0 up",
        "ip link set uplink0 up",
        "ip link set ct0 up",
        "ip link set tun0 up",
        "ip addr add 10.77.0.1/24 dev br0",
        "ip addr add 10.78.0.1/24 dev ct0",
        "ip neigh add 10.77.0.2 lladdr 02:00:00:00:00:02 dev br0 nud permanent",
        "ip neigh add 10.78.0.2 lladdr 02:00:00:00:00:03 dev ct0 nud permanent",
        "ip route add default via 10.77.0.2 dev br0",
        // A VPN routed by policy: its default route lives in a table of its own.
        "ip route add default dev tun0 table 51820",
        "ip rule add fwmark 0x1 table 51820",
    };
    for (const char* command : machineSetup) {
        if (!run(command)) {
            return fail(std::string("could not: ") + command);
        }
    }
    if (!run("ip link set world0 netns " + worldPath) || !run("ip link set guest0 netns " + worldPath)) {
        return fail("could not move the peers into the world namespace");
    }
    // The tunnel's IPv6 default route also sits in its policy table (the kernel is asked for the main one).
    writeFile("/proc/sys/net/ipv6/conf/tun0/disable_ipv6", "0");
    if (!run("ip -6 route add default dev tun0 table 51820")) {
        return fail("could not add the tunnel's IPv6 policy route");
    }

    if (::setns(world, CLONE_NEWNET) != 0) {
        return fail("could not enter the world namespace");
    }
    const char* worldSetup[] = {
        "ip link set lo up",
        "ip link set world0 up",
        "ip link set guest0 up",
        "ip addr add 10.77.0.2/24 dev world0",
        "ip addr add 10.78.0.2/24 dev guest0",
    };
    for (const char* command : worldSetup) {
        if (!run(command)) {
            return fail(std::string("could not (world): ") + command);
        }
    }
    const int worldReceiver = udpReceiver("10.77.0.2");
    const int guestReceiver = udpReceiver("10.78.0.2");
    if (::setns(machine, CLONE_NEWNET) != 0) {
        return fail("could not go back to the machine's namespace");
    }

    // The bridge holds the way out: its bytes count once, its port's not again,
    // the container's and the policy-routed tunnel's not at all.
    vantrel::metrics::NetworkTotals totals;
    totals.read();
    auto before = procNetDev();
    send("10.77.0.2", 300);
    send("10.78.0.2", 200);
    ::usleep(100000);
    auto reading = totals.read();
    auto after = procNetDev();
    if (!reading) {
        return fail("the totals could not be read");
    }
    const double bridgeSent = delta(before, after, {"br0"}, true);
    if (bridgeSent < 300 * 1000) {
        fail("the bridge sent " + std::to_string(bridgeSent) + " bytes, fewer than were pushed");
    }
    if (delta(before, after, {"uplink0"}, true) < 300 * 1000 || delta(before, after, {"ct0"}, true) < 200 * 1000) {
        fail("the bridge's port or the container link carried fewer bytes than were pushed");
    }
    if (reading->sentGrowth != bridgeSent || reading->receivedGrowth != delta(before, after, {"br0"}, false)) {
        fail("with a default route the meter's growth is " + std::to_string(reading->sentGrowth) +
             " sent, the bridge's " + std::to_string(bridgeSent));
    }

    // Offline: every active interface but loopback counts.
    if (!run("ip route del default")) {
        return fail("could not remove the default route");
    }
    totals.read();
    before = procNetDev();
    send("10.77.0.2", 100);
    send("10.78.0.2", 100);
    ::usleep(100000);
    reading = totals.read();
    after = procNetDev();
    const std::vector<std::string> active = {"br0", "uplink0", "ct0", "tun0"};
    if (!reading || reading->sentGrowth != delta(before, after, active, true) ||
        reading->receivedGrowth != delta(before, after, active, false)) {
        fail("without a default route the meter's growth is " + std::to_string(reading ? reading->sentGrowth : -1) +
             " sent, the active interfaces' " + std::to_string(delta(before, after, active, true)));
    }
    ::close(worldReceiver);
    ::close(guestReceiver);
    return 0;
}

} // namespace

TEST(NetworkNamespace, TheMeterAgreesWithTheKernelOverABridgeAVethPairAndATunDevice)
{
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        FILE* report = ::fdopen(pipe[1], "w");
        const int status = measureInOwnNamespaces(report);
        std::fclose(report);
        ::_exit(status);
    }
    ::close(pipe[1]);
    std::string lines;
    char chunk[512];
    for (ssize_t count; (count = ::read(pipe[0], chunk, sizeof chunk)) > 0;) {
        lines.append(chunk, static_cast<std::size_t>(count));
    }
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kSkipped) {
        GTEST_SKIP() << lines;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0) << lines;
    EXPECT_EQ(lines, "");
}
