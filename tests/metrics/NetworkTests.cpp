// The network meter: which interfaces count, counter wrap and reset, the rate
// texts, and the meter's life on a virtual clock over a fixture /proc/net/dev.

#include "metrics/GSNetworkSpeed.h"
#include "metrics/InterfaceBaseline.h"
#include "oslinux/desktop/NotificationCenter.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/dispatch/VirtualDispatcher.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using vantrel::metrics::GSNetworkSpeed;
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

TEST(InterfaceBaseline, WrapIsModularAndResetOrVanishingGrowsByNothing)
{
    const std::uint64_t top32 = 4294967296ull;
    struct Case {
        std::uint64_t previous, current, growth;
    };
    const Case cases[] = {
        {100, 3172, 3072},
        {top32 - 1000, 2072, 3072}, // a 32-bit counter wrapped
        {1000000000ull, 100, 0},    // far from the top: a reset, not a wrap
        {top32 * 5, 4096, 0},       // a 64-bit counter went backwards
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

// One process-wide meter: its whole life runs in one test, in order.
TEST(GSNetworkSpeed, LifeOnAVirtualClock)
{
    vantrel::testing::TemporaryFolder root;
    root.write("proc/net/dev", netDev(10000, 20000));
    root.write("sys/class/net/eth0/flags", "0x1003\n");
    root.write("sys/class/net/lo/flags", "0x9\n");
    vantrel::os::ScopedRoots roots({.system = root.path()});
    vantrel::dispatch::VirtualDispatcher dispatcher;
    vantrel::dispatch::ScopedDispatcher installed(dispatcher);

    int downloadPosts = 0;
    int uploadPosts = 0;
    auto& center = vantrel::os::NotificationCenter::defaultCenter();
    vantrel::os::ScopedObserver downloads(center, "GSDownloadNetworkSpeedNotificationKey",
                                          [&](std::string_view) { ++downloadPosts; });
    vantrel::os::ScopedObserver uploads(center, "GSUploadNetworkSpeedNotificationKey",
                                        [&](std::string_view) { ++uploadPosts; });

    std::vector<MeterCall> first, second;
    auto& meter = GSNetworkSpeed::shareNetworkSpeed();
    EXPECT_EQ(&meter, &GSNetworkSpeed::shareNetworkSpeed());

    // The first measurement happens during the call and only takes the base totals.
    meter.startMonitor([&](double d, const auto& dt, double u, const auto& ut) { first.push_back({d, dt, u, ut}); });
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].download, 0.0);
    EXPECT_FALSE(first[0].downloadText.has_value());
    EXPECT_FALSE(first[0].uploadText.has_value());
    EXPECT_EQ(downloadPosts + uploadPosts, 0);

    // 3072 more bytes in 3 seconds.
    root.write("proc/net/dev", netDev(13072, 20000, 999999));
    dispatcher.advance(3.0);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].download, 1024.0);
    EXPECT_EQ(first[1].downloadText, "1.0 KB/s");
    EXPECT_EQ(first[1].upload, 0.0);
    EXPECT_EQ(first[1].uploadText, "0.0 B/s");
    EXPECT_EQ(meter.downloadNetworkSpeed(), "1.0 KB/s");
    EXPECT_EQ(downloadPosts, 1);
    EXPECT_EQ(uploadPosts, 1);

    // A second start only swaps the handler: no extra timer, no measurement now.
    meter.startMonitor([&](double d, const auto& dt, double u, const auto& ut) { second.push_back({d, dt, u, ut}); });
    EXPECT_TRUE(second.empty());
    dispatcher.advance(3.0);
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(second.size(), 1u);

    // Stopped, nothing is measured, however much time passes.
    meter.stop();
    meter.stop();
    EXPECT_FALSE(meter.isRunning());
    root.write("proc/net/dev", netDev(99999999, 99999999));
    dispatcher.advance(60.0);
    EXPECT_EQ(second.size(), 1u);

    // A restart takes new base totals: the pause does not come out as one huge rate.
    meter.startMonitor([&](double d, const auto& dt, double u, const auto& ut) { second.push_back({d, dt, u, ut}); });
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].download, 0.0);
    EXPECT_EQ(second[1].downloadText, "0.0 B/s"); // the last text stays until a new rate
    root.write("proc/net/dev", netDev(99999999 + 6144, 99999999));
    dispatcher.advance(3.0);
    EXPECT_EQ(second.back().download, 2048.0);

    // An interface whose counters went backwards gives 0, never a negative rate.
    root.write("proc/net/dev", netDev(5, 5));
    dispatcher.advance(3.0);
    EXPECT_EQ(second.back().download, 0.0);
    EXPECT_EQ(second.back().upload, 0.0);

    meter.stop();
}
