// Temperatures and fans from hwmon trees copied from real machines, and the
// batteries of peripherals beside a laptop's own; each figure against the
// kernel file it comes from.

#include "metrics/BatteryStatus.h"
#include "metrics/PeripheralBatteries.h"
#include "metrics/Sensors.h"
#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vantrel::metrics {
namespace {

using Temperatures = std::vector<std::pair<std::string, double>>;

Temperatures labelled(const std::vector<TemperatureReading>& readings)
{
    Temperatures list;
    for (const auto& reading : readings) {
        list.emplace_back(reading.label, reading.celsius);
    }
    return list;
}

SensorReadings readingsOf(const char* machine)
{
    os::ScopedRoots roots({.system = testing::fixturePath(std::string("sensors/") + machine)});
    return SensorReader().read();
}

struct ExpectedReadings {
    const char* machine;
    Temperatures processor;
    Temperatures graphics;
    Temperatures other;
    std::vector<std::pair<std::string, double>> drives;
    std::vector<std::pair<std::string, std::int64_t>> fans;
};

TEST(Sensors, SortsEveryChipsReadingsWhereAUserLooksForThem)
{
    const ExpectedReadings cases[] = {
        // coretemp's package before its cores (temp1_input 52000: 52 °C); the
        // NVMe drive's composite reading under its namespace; the zones that
        // a chip already measures (acpitz, x86_pkg_temp, iwlwifi_1) only once,
        // the PCH's zone, which has no chip, as it is.
        {"intel-laptop",
         {{"Package id 0", 52.0}, {"Core 0", 49.0}, {"Core 1", 51.0}},
         {},
         {{"acpitz temp1", 47.0}, {"thinkpad temp1", 47.0}, {"iwlwifi_1 temp1", 41.0}, {"pch_skylake", 43.5}},
         {{"nvme0n1", 38.85}},
         {{"thinkpad fan1", 2745}}},
        // k10temp's die temperature before the control one (which carries an
        // offset); the board chip's unreadable inputs (fan4, AUXTIN0) left out,
        // not zero; a stopped fan is 0 RPM; a SATA disk through drivetemp; a chip
        // whose attributes sit on its device; a chip without a name is none.
        {"amd-desktop",
         {{"Tdie", 41.25}, {"Tctl", 61.25}, {"Tccd1", 45.5}},
         {{"amdgpu edge", 48.0}, {"amdgpu junction", 52.0}, {"amdgpu mem", 56.0}},
         {{"nct6798 SYSTIN", 34.0}, {"nct6798 CPUTIN", 40.5}},
         {{"sda", 33.0}},
         {{"nct6798 fan1", 0}, {"CPU Fan", 1120}, {"nct6798 fan3", 820}, {"amdgpu fan1", 0}, {"w83627ehf fan1", 1500}}},
        {"virtual-machine", {}, {}, {{"acpitz", 27.8}}, {}, {}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.machine);
        const auto readings = readingsOf(expected.machine);
        EXPECT_EQ(labelled(readings.processor), expected.processor);
        EXPECT_EQ(labelled(readings.graphics), expected.graphics);
        EXPECT_EQ(labelled(readings.other), expected.other);
        std::vector<std::pair<std::string, double>> drives;
        for (const auto& drive : readings.drives) {
            drives.emplace_back(drive.disk, drive.celsius);
        }
        EXPECT_EQ(drives, expected.drives);
        std::vector<std::pair<std::string, std::int64_t>> fans;
        for (const auto& fan : readings.fans) {
            fans.emplace_back(fan.label, fan.rpm);
        }
        EXPECT_EQ(fans, expected.fans);
    }
}

TEST(Sensors, KeepsTheChipsLimitsAndNoSentinels)
{
    const auto laptop = readingsOf("intel-laptop");
    ASSERT_FALSE(laptop.processor.empty());
    EXPECT_EQ(laptop.processor.front().highCelsius, 100.0);     // temp1_max
    EXPECT_EQ(laptop.processor.front().criticalCelsius, 100.0); // temp1_crit
    EXPECT_EQ(laptop.other.back().criticalCelsius, 115.0);      // the zone's critical trip point
    const auto desktop = readingsOf("amd-desktop");
    EXPECT_EQ(desktop.graphics.at(1).criticalCelsius, 110.0);
    EXPECT_FALSE(desktop.processor.front().criticalCelsius.has_value());
}

TEST(Sensors, NoneOnAMachineWithoutSensors)
{
    const testing::TemporaryFolder empty;
    os::ScopedRoots roots({.system = empty.path()});
    EXPECT_TRUE(SensorReader().read().empty());
}

TEST(PeripheralBatteries, ListsTheDevicesOwnBatteriesApartFromTheMachines)
{
    os::ScopedRoots roots({.system = testing::fixturePath("batteries/peripherals")});
    const auto supplies = os::readPowerSupplies();
    // The laptop's battery alone (60 %), as without the devices.
    const auto system = batteryStatus(supplies);
    ASSERT_TRUE(system.has_value());
    EXPECT_DOUBLE_EQ(system->chargePercent, 60.0);
    EXPECT_EQ(system->batteryCount, 1);

    const auto devices = peripheralBatteries(supplies);
    ASSERT_EQ(devices.size(), 3u);
    // The keyboard gives only a level; the maker is not named twice.
    EXPECT_EQ(devices[0].name, "Logitech K810");
    EXPECT_FALSE(devices[0].percent.has_value());
    EXPECT_EQ(devices[0].level, ChargeLevel::low);
    EXPECT_EQ(devices[1].name, "Logitech MX Master 3");
    EXPECT_EQ(devices[1].percent, 80);
    EXPECT_FALSE(devices[1].charging);
    // A game controller without a model name goes by its supply's name.
    EXPECT_EQ(devices[2].name, "ps-controller-battery-a0:5a:5c:11:22:33");
    EXPECT_EQ(devices[2].percent, 55);
    EXPECT_TRUE(devices[2].charging);

    os::ScopedRoots laptop({.system = testing::fixturePath("batteries/one-with-ac")});
    EXPECT_TRUE(peripheralBatteries(os::readPowerSupplies()).empty());
}

} // namespace
} // namespace vantrel::metrics
