// The network meter: which interfaces count, counter resets, the rate texts, and
// the meter's life on a virtual clock over a fixture /proc/net/dev.

#include "metrics/GSNetworkSpeed.h"
#include "metrics/InterfaceBaseline.h"
#include "metrics/NetworkTotals.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/dispatch/VirtualDispatcher.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

using vantrel::metrics::GSNetworkSpeed;
using vantrel::metrics::LiveSampler;
using vantrel::os::InterfaceEntry;

namespace {

std::string netDev(std::uint64_t ethReceived, std::uint64_t ethSent, std::uint64_t loopback = 5000)
{
    const auto line = [](const char* name, std::uint64_t received, std::uint64_t sent) {
        return std::string(name) + ": " + std::to_string(received) + " 10 0 0 0 0 0 0 " + std::to_string(sent) +
               " 10 0 0 0 0 0 0\n";
    };
    return "Inter-|   Receive                                                |  Transmit\n"
           " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls "
           "carrier compressed\n" +
           line("    lo", loopback, loopback) + line("  eth0", ethReceived, ethSent);
}

struct MeterCall {
    double download;
    std::optional<std::string> downloadText;
    double upload;
    std::optional<std::string> uploadText;
};

} // namespace

TEST(RateText, BinaryUnitsWithOneDecimal)
{
    const std::pair<double, const char*> cases[] = {
        {0, "0.0 B"},           {1023, "1023.0 B"},  {1024, "1.0 KB"},       {1536, "1.5 KB"},
        {1048575, "1024.0 KB"}, {1048576, "1.0 MB"}, {1073741824, "1.0 GB"}, {1099511627776.0, "1024.0 GB"},
        {-5, "-5.0 B"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(GSNetworkSpeed::stringWithbytes(bytes), text) << bytes;
    }
}

TEST(InterfaceBaseline, LoopbackAndInactiveInterfacesNeverCount)
{
    const auto entry = [](const char* name, unsigned flags) { return InterfaceEntry{name, flags, {{100, 200}}}; };
    EXPECT_FALSE(vantrel::metrics::isCountedInterface(entry("lo0", 0x41)));
    EXPECT_FALSE(vantrel::metrics::isCountedInterface(entry("lo1", 0x41)));
    EXPECT_FALSE(vantrel::metrics::isCountedInterface(entry("eth0", 0x1000)));
    EXPECT_TRUE(vantrel::metrics::isCountedInterface(entry("eth0", 0x40))); // running only
    EXPECT_TRUE(vantrel::metrics::isCountedInterface(entry("wlan0", 0x1))); // up only
    EXPECT_FALSE(vantrel::metrics::isCountedInterface(InterfaceEntry{"eth1", 0x41, std::nullopt}));
}

TEST(InterfaceBaseline, AnyStepBackIsAResetAndVanishingGrowsByNothing)
{
    const std::uint64_t top32 = 4294967296ull;
    struct Case {
        std::uint64_t previous, current, growth;
    };
    const Case cases[] = {
        {100, 3172, 3072},
        {top32 - 1000, 2072, 0},  // 64-bit counters do not wrap at 2^32: a re-created interface
        {3000000000ull, 5000, 0}, // a VPN reconnect with an old counter between 2^31 and 2^32
        {1000000000ull, 100, 0},
        {top32 * 5, 4096, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vantrel::metrics::counterGrowth(c.previous, c.current), c.growth) << c.previous;
    }

    vantrel::metrics::InterfaceBaseline baseline;
    baseline.update({{"eth0", 0x41, {{1000, 1000}}}, {"wlan0", 0x41, {{500000, 500000}}}});
    // wlan0 vanished, usb0 appeared: only eth0's growth is measured.
    const auto reading = baseline.update({{"eth0", 0x41, {{4000, 1500}}}, {"usb0", 0x41, {{900000, 9}}}});
    EXPECT_EQ(reading.receivedGrowth, 3000.0);
    EXPECT_EQ(reading.sentGrowth, 500.0);
    EXPECT_EQ(reading.receivedSum, 904000.0);
}

namespace {

// A machine's network files under a fixture root: every interface up, each moving
// a distinct power of two between two reads, so the growth names the counted set.
class NetworkFiles {
public:
    explicit NetworkFiles(std::vector<std::string> names) : names_(std::move(names))
    {
        for (const auto& name : names_) {
            root_.write("sys/class/net/" + name + "/flags", "0x1003\n");
        }
        root_.write("sys/class/net/lo/flags", "0x9\n");
    }

    void routes(const std::string& ipv4, const std::string& ipv6)
    {
        root_.write("proc/net/route",
                    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n" + ipv4);
        root_.write("proc/net/ipv6_route", ipv6);
    }

    // The names whose bytes the totals counted between two reads.
    std::vector<std::string> counted()
    {
        vantrel::os::ScopedRoots roots({.system = root_.path()});
        vantrel::metrics::NetworkTotals totals;
        writeCounters(0);
        totals.read();
        writeCounters(1);
        const auto reading = totals.read();
        std::vector<std::string> names;
        for (std::size_t index = 0; index < names_.size(); ++index) {
            if ((static_cast<std::uint64_t>(reading->receivedGrowth) >> index) & 1u) {
                names.push_back(names_[index]);
            }
        }
        EXPECT_EQ(reading->sentGrowth, reading->receivedGrowth);
        return names;
    }

private:
    void writeCounters(std::uint64_t step)
    {
        std::string text = "Inter-|   Receive    |  Transmit\n face |bytes    packets|bytes    packets\n"
                           "    lo: 999 1 0 0 0 0 0 0 999 1 0 0 0 0 0 0\n";
        for (std::size_t index = 0; index < names_.size(); ++index) {
            const auto bytes = std::to_string(1000000 + step * (std::uint64_t{1} << index));
            text += names_[index] + ": " + bytes + " 1 0 0 0 0 0 0 " + bytes + " 1 0 0 0 0 0 0\n";
        }
        root_.write("proc/net/dev", text);
    }

    vantrel::testing::TemporaryFolder root_;
    std::vector<std::string> names_;
};

const std::string kIPv4Default = "\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
const std::string kIPv4Subnet = "\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n";
std::string ipv6Route(const std::string& destination, const char* length, const char* flags, const std::string& name)
{
    return destination + " " + length +
           " 00000000000000000000000000000000 00 fe800000000000000000000000000001 00000400 "
           "00000001 00000000 " +
           flags + " " + name + "\n";
}
const std::string kAnyIPv6(32, '0');

} // namespace

TEST(NetworkTotals, CountTheInterfacesCarryingADefaultRouteOnce)
{
    // A desktop whose uplink is bridged for VMs, with Docker, libvirt and a WireGuard
    // tunnel whose default route sits in a policy table (so not in the main table).
    const std::vector<std::string> names = {"eth0", "br0", "vethab12", "docker0", "virbr0", "wg0", "tun0", "wlan0"};
    struct Case {
        const char* what;
        std::string ipv4;
        std::string ipv6;
        std::vector<std::string> counted;
    };
    const Case cases[] = {
        {"a bridge holding the uplink counts as the bridge, not its port",
         "br0" + kIPv4Default + "br0" + kIPv4Subnet + "docker0" + kIPv4Subnet,
         ipv6Route(kAnyIPv6, "00", "00000003", "br0"),
         {"br0"}},
        {"each family's default route, each interface once",
         "wlan0" + kIPv4Default + "wlan0" + kIPv4Default,
         ipv6Route(kAnyIPv6, "00", "00000003", "eth0") + ipv6Route(kAnyIPv6, "00", "00000003", "wlan0"),
         {"eth0", "wlan0"}},
        {"a VPN that replaced the default route counts alone", "tun0" + kIPv4Default, "", {"tun0"}},
        {"without a default route every active interface counts", "eth0" + kIPv4Subnet,
         // lo's unreachable catch-all and a reject route are no way out
         ipv6Route(kAnyIPv6, "00", "00200200", "lo") + ipv6Route(kAnyIPv6, "00", "00000201", "eth0") +
             ipv6Route("fd000000000000000000000000000000", "40", "00000001", "eth0"),
         names},
        {"a default route on an interface that is not there leaves every active one", "ppp0" + kIPv4Default, "", names},
    };
    for (const auto& c : cases) {
        NetworkFiles files(names);
        files.routes(c.ipv4, c.ipv6);
        EXPECT_EQ(files.counted(), c.counted) << c.what;
    }
}

namespace {

// One meter of its own per test, on a sampler of its own, over a fixture
// /proc/net/dev, on a virtual clock.
class NetworkMeter : public ::testing::Test {
protected:
    NetworkMeter()
    {
        root_.write("proc/net/dev", netDev(10000, 20000));
        root_.write("sys/class/net/eth0/flags", "0x1003\n");
        root_.write("sys/class/net/lo/flags", "0x9\n");
    }

    GSNetworkSpeed::Handler recordInto(std::vector<MeterCall>& calls)
    {
        return [&calls](double d, const auto& dt, double u, const auto& ut) { calls.push_back({d, dt, u, ut}); };
    }

    void counters(std::uint64_t received, std::uint64_t sent, std::uint64_t loopback = 5000)
    {
        root_.write("proc/net/dev", netDev(received, sent, loopback));
    }

    vantrel::testing::TemporaryFolder root_;
    vantrel::os::ScopedRoots roots_{{.system = root_.path()}};
    vantrel::dispatch::VirtualDispatcher dispatcher_;
    vantrel::dispatch::ScopedDispatcher installed_{dispatcher_};
    LiveSampler sampler_;
    GSNetworkSpeed meter_{sampler_};
};

} // namespace

TEST(GSNetworkSpeed, OneSharedInstance)
{
    EXPECT_EQ(&GSNetworkSpeed::shareNetworkSpeed(), &GSNetworkSpeed::shareNetworkSpeed());
}

TEST_F(NetworkMeter, TheFirstMeasurementOnlyTakesTheBaseTotals)
{
    std::vector<MeterCall> calls;
    meter_.startMonitor(recordInto(calls));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].download, 0.0);
    EXPECT_FALSE(calls[0].downloadText.has_value());
    EXPECT_FALSE(calls[0].uploadText.has_value());
}

TEST_F(NetworkMeter, GrowthOverTheIntervalBecomesRatesAndTexts)
{
    std::vector<MeterCall> calls;
    meter_.startMonitor(recordInto(calls));
    // 2048 more bytes in the sampler's 2 seconds; loopback traffic is not counted.
    counters(12048, 20000, 999999);
    dispatcher_.advance(LiveSampler::interval);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].download, 1024.0);
    EXPECT_EQ(calls[1].downloadText, "1.0 KB/s");
    EXPECT_EQ(calls[1].upload, 0.0);
    EXPECT_EQ(calls[1].uploadText, "0.0 B/s");
    EXPECT_EQ(meter_.downloadNetworkSpeed(), "1.0 KB/s");
}

// A tick that runs late (the main thread was busy) has seen more time pass than
// the timer's interval: the rate divides by the time measured, so it stays true.
TEST_F(NetworkMeter, ALateTickDividesByTheTimeThatReallyPassed)
{
    std::vector<MeterCall> calls;
    meter_.startMonitor(recordInto(calls));
    // 1 KB/s down and 2 KB/s up, steadily; the tick due at 2 s runs at 5 s.
    counters(10000 + 5 * 1024, 20000 + 5 * 2048);
    dispatcher_.stall(5.0);
    dispatcher_.runUntilIdle();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_DOUBLE_EQ(calls[1].download, 1024.0);
    EXPECT_DOUBLE_EQ(calls[1].upload, 2048.0);
    EXPECT_EQ(calls[1].downloadText, "1.0 KB/s");
    EXPECT_EQ(calls[1].uploadText, "2.0 KB/s");

    // The next tick, on time, covers its own two seconds only.
    counters(10000 + 7 * 1024, 20000 + 7 * 2048);
    dispatcher_.advance(LiveSampler::interval);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_DOUBLE_EQ(calls[2].download, 1024.0);
    EXPECT_DOUBLE_EQ(calls[2].upload, 2048.0);
}

TEST_F(NetworkMeter, ASecondStartOnlySwapsTheHandler)
{
    std::vector<MeterCall> first, second;
    meter_.startMonitor(recordInto(first));
    meter_.startMonitor(recordInto(second));
    EXPECT_TRUE(second.empty()); // no extra timer, no measurement now
    dispatcher_.advance(LiveSampler::interval);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
}

TEST_F(NetworkMeter, StoppedItMeasuresNothingAndARestartTakesNewBaseTotals)
{
    std::vector<MeterCall> calls;
    meter_.startMonitor(recordInto(calls));
    dispatcher_.advance(LiveSampler::interval);
    ASSERT_EQ(calls.size(), 2u);

    meter_.stop();
    meter_.stop();
    EXPECT_FALSE(meter_.isRunning());
    EXPECT_FALSE(sampler_.isRunning()); // the meter was its only subscriber
    counters(99999999, 99999999);
    dispatcher_.advance(60.0);
    EXPECT_EQ(dispatcher_.pendingCount(), 0u);
    EXPECT_EQ(calls.size(), 2u);

    // The pause does not come out as one huge rate.
    meter_.startMonitor(recordInto(calls));
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].download, 0.0);
    EXPECT_EQ(calls[2].downloadText, "0.0 B/s"); // the last text stays until a new rate
    counters(99999999 + 4096, 99999999);
    dispatcher_.advance(LiveSampler::interval);
    EXPECT_EQ(calls.back().download, 2048.0);
}

TEST_F(NetworkMeter, CountersGoingBackwardsGiveZeroNeverANegativeRate)
{
    std::vector<MeterCall> calls;
    counters(99999999, 99999999);
    meter_.startMonitor(recordInto(calls));
    counters(5, 5);
    dispatcher_.advance(LiveSampler::interval);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls.back().download, 0.0);
    EXPECT_EQ(calls.back().upload, 0.0);
}

TEST_F(NetworkMeter, AMeterThatGoesAwayStopsItsTimer)
{
    std::vector<MeterCall> calls;
    {
        GSNetworkSpeed meter(sampler_);
        meter.startMonitor(recordInto(calls));
    }
    dispatcher_.advance(30.0);
    EXPECT_EQ(calls.size(), 1u);
}
