// Host information, load, uptime, thermal level and CPU power limits from a fixture machine.

#include "metrics/System.h"
#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <string>

using vantrel::metrics::LOAD_AVG;
using vantrel::metrics::System;
using vantrel::metrics::ThermalLevel;

namespace {

vantrel::os::ScopedRoots hostFixture()
{
    return vantrel::os::ScopedRoots({.system = vantrel::testing::fixturePath("host")});
}

} // namespace

TEST(HostInformation, ModelAndCoreCountsFromFirmwareAndTopology)
{
    auto roots = hostFixture();
    EXPECT_EQ(System::hardwareModel(), "ThinkPad X1 Carbon Gen 11");
    EXPECT_EQ(System::logicalCoreCount(), 4);
    EXPECT_EQ(System::physicalCoreCount(), 2); // two threads on each of cores 0 and 1
}

TEST(HostInformation, ModelFallsBackToTheDeviceTreeAndKeepsThe128ByteLimit)
{
    vantrel::testing::TemporaryFolder root;
    vantrel::os::ScopedRoots roots({.system = root.path()});
    EXPECT_EQ(System::hardwareModel(), "");

    root.write("proc/device-tree/model", std::string("Raspberry Pi 4 Model B Rev 1.4\0", 32));
    EXPECT_EQ(System::hardwareModel(), "Raspberry Pi 4 Model B Rev 1.4");

    root.write("sys/class/dmi/id/product_name", std::string(127, 'x') + "\n"); // 127 + NUL fits
    EXPECT_EQ(System::hardwareModel(), std::string(127, 'x'));
    root.write("sys/class/dmi/id/product_name", std::string(128, 'x') + "\n");
    EXPECT_EQ(System::hardwareModel(), "");
}

TEST(LoadAverages, ScaledAndUnscaledKindsAndMachFactors)
{
    auto roots = hostFixture();
    EXPECT_EQ(System::loadAverages(LOAD_AVG::short_), (std::array{1.5, 2.25, 3.0}));
    EXPECT_EQ(System::loadAverages(LOAD_AVG::long_), (std::array{1.5, 2.25, 3.0}));
    // Idle capacity of four CPUs.
    EXPECT_EQ(System::machFactors(), (std::array{2.5, 1.75, 1.0}));
    EXPECT_EQ(System::taskAndThreadCounts(), (std::pair<std::int64_t, std::int64_t>{2, 345}));
}

TEST(Uptime, SplitIntoDaysHoursMinutesSeconds)
{
    const auto parts = System::splitUptime(93784);
    EXPECT_EQ(parts.days, 1);
    EXPECT_EQ(parts.hours, 2);
    EXPECT_EQ(parts.minutes, 3);
    EXPECT_EQ(parts.seconds, 4);
    const auto short_ = System::splitUptime(59);
    EXPECT_EQ(short_.days + short_.hours + short_.minutes, 0);
    EXPECT_EQ(short_.seconds, 59);
}

TEST(Uptime, CountsFromTheBootTimeAndIsZeroWithoutOne)
{
    vantrel::testing::TemporaryFolder root;
    vantrel::os::ScopedRoots roots({.system = root.path()});
    EXPECT_EQ(System::uptimeParts().days + System::uptimeParts().seconds, 0);

    root.write("proc/stat", "cpu  1 2 3 4\nbtime " + std::to_string(std::time(nullptr) - 93784) + "\n");
    const auto parts = System::uptimeParts();
    EXPECT_EQ(parts.days, 1);
    EXPECT_EQ(parts.hours, 2);
    EXPECT_EQ(parts.minutes, 3);
    EXPECT_GE(parts.seconds, 4); // a second may tick between writing and reading
}

TEST(ThermalLevel, WorstZoneAgainstItsTripPoints)
{
    vantrel::testing::TemporaryFolder root;
    vantrel::os::ScopedRoots roots({.system = root.path()});
    EXPECT_EQ(System::thermalWarningLevel(), ThermalLevel::NotPublished);

    root.write("sys/class/thermal/thermal_zone0/trip_point_0_type", "critical\n");
    root.write("sys/class/thermal/thermal_zone0/trip_point_0_temp", "105000\n");
    root.write("sys/class/thermal/thermal_zone0/trip_point_1_type", "hot\n");
    root.write("sys/class/thermal/thermal_zone0/trip_point_1_temp", "90000\n");
    root.write("sys/class/thermal/thermal_zone1/temp", "30000\n");
    const std::pair<const char*, ThermalLevel> cases[] = {
        {"45000\n", ThermalLevel::Normal}, {"90000\n", ThermalLevel::Danger}, {"106000\n", ThermalLevel::Crisis}};
    for (const auto& [temperature, level] : cases) {
        root.write("sys/class/thermal/thermal_zone0/temp", temperature);
        EXPECT_EQ(System::thermalWarningLevel(), level) << temperature;
    }
}

TEST(ThermalLevel, MadeOnlyFromAnExactRawText)
{
    EXPECT_EQ(vantrel::metrics::thermalLevelFromRawValue("Not Published"), ThermalLevel::NotPublished);
    EXPECT_FALSE(vantrel::metrics::thermalLevelFromRawValue("NotPublished").has_value());
    EXPECT_EQ(vantrel::metrics::rawValue(ThermalLevel::Unknown), "Unknown");
}

TEST(CPUPowerLimits, FromCpufreqOrMinusOne)
{
    {
        auto roots = hostFixture();
        const auto limits = System::cpuPowerLimits();
        EXPECT_DOUBLE_EQ(limits.speedLimit, 75.0);
        EXPECT_EQ(limits.availableCPUs, 4);
        EXPECT_DOUBLE_EQ(limits.schedulerLimit, 100.0);
    }
    vantrel::testing::TemporaryFolder root;
    vantrel::os::ScopedRoots roots({.system = root.path()});
    const auto none = System::cpuPowerLimits();
    EXPECT_EQ(none.speedLimit, -1.0);
    EXPECT_EQ(none.availableCPUs, -1);
    EXPECT_EQ(none.schedulerLimit, -1.0);
}
