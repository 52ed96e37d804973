// Every reader over missing, empty, truncated and garbled kernel files: no
// exception, no crash, and the "no reading" value of each reader.

#include "metrics/Battery.h"
#include "metrics/NetworkTotals.h"
#include "metrics/System.h"
#include "metrics/VolumeInfo.h"
#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>

using vantrel::metrics::System;

namespace {

// The files every reader opens.
constexpr std::array kFiles = {
    "proc/stat",
    "proc/meminfo",
    "proc/net/dev",
    "proc/self/mountinfo",
    "sys/devices/system/memory/block_size_bytes",
    "sys/devices/system/memory/memory0/online",
    "sys/class/net/eth0/flags",
    "sys/class/power_supply/BAT0/uevent",
    "sys/class/power_supply/BAT0/type",
};

} // namespace

// Each contents variant is written to every file in kFiles under a fresh root; the missing variant
// writes none of them. Every reader must then return its no-reading value without throwing.
TEST(BrokenKernelFiles, EveryReaderGivesNoReadingAndNeverThrows)
{
    // Variants cover a missing file, an empty one, truncation, garbled words, binary bytes with
    // NULs, numbers past 64 bits, negatives, one 200000-digit number and malformed network lines.
    const std::optional<std::string> contents[] = {
        std::nullopt, // missing
        "",
        "cpu  12 3",                                  // truncated
        "MemTotal: 16384000",                         // truncated before its unit
        "cpu  x y z w\nMemTotal: lots kB\nbtime -\n", // garbled words
        std::string("\0\xff\xfe\n\0garbage:\t\x01", 16),
        "cpu  99999999999999999999999 1 1 1\nMemTotal: 99999999999999999999999 kB\n", // out of range
        "-1\n-1 -1 -1 -1\n",
        std::string(200000, '7'), // one endless number
        "eth0: 1 2 3\n lo 5 6\n|:|\n: : :\n1 2 3 - \n",
    };
    for (const auto& text : contents) {
        // Only the first 40 characters go into the trace, so the 200000-character case stays
        // readable.
        SCOPED_TRACE(text ? "contents: " + text->substr(0, 40) : "missing");
        vantrel::testing::TemporaryFolder root;
        if (text) {
            for (const char* file : kFiles) {
                root.write(file, *text);
            }
        }
        // XDG_DATA_HOME also points inside the temporary root, so any reader that consults it
        // looks there.
        vantrel::os::ScopedRoots roots({.system = root.path(), .environment = {{"XDG_DATA_HOME", root.path() / "d"}}});

        System system;
        const auto usage = system.sampleCPUUsage();
        EXPECT_TRUE(std::isnan(usage.user) && std::isnan(usage.system));
        EXPECT_TRUE(std::isnan(System::memoryStatistics().used));
        EXPECT_EQ(System::installedMemory(vantrel::metrics::Unit::byte), 0.0);
        // The result is not checked: the call only has to return without throwing or crashing.
        System::hardwareModel();

        vantrel::metrics::NetworkTotals totals;
        const auto reading = totals.read();
        // Network totals may give no reading at all, or a reading whose received sum is zero.
        EXPECT_TRUE(!reading || reading->receivedSum == 0.0);

        EXPECT_TRUE(vantrel::metrics::VolumeInfo::mountedVolumes().empty());

        vantrel::metrics::Battery battery;
        // The result of open is ignored; the readers below must give no figure whether or not it
        // opened.
        battery.openBattery();
        EXPECT_EQ(battery.readCurrentCapacity(), 0);
        EXPECT_TRUE(std::isnan(battery.chargePercent()));
        EXPECT_TRUE(std::isnan(battery.temperatureIn(vantrel::metrics::TemperatureUnit::Celsius)));
        battery.timeRemainingText();
    }
}
