// The battery's texts and JSON, from the combined status of a fixture machine
// with two batteries (the metrics tests' power-supply classes).

#include "metrics/BatteryStatus.h"
#include "metrics/figures/BatteryTexts.h"
#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace vantrel::metrics {
namespace {

// Reads the combined battery status while the system root points at fixture folder
// batteries/<machine>. The scoped roots end when this function returns, after the read.
std::optional<BatteryStatus> statusOf(const char* machine)
{
    os::ScopedRoots roots({.system = testing::fixturePath(std::string("batteries/") + machine)});
    return readBatteryStatus();
}

// The detail text's "6:00 left" and the JSON's minutesToEmpty of 360 describe the same time.
// minutesToFull is null while discharging. batteryJSON of no status is JSON null, not an empty
// object.
TEST(BatteryStatus, TextsAndJSON)
{
    const auto status = statusOf("two-batteries");
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(figures::batteryShortText(*status), "50% discharging");
    EXPECT_EQ(figures::batteryDetailText(*status), "50% discharging, 6:00 left, health 86%");
    const auto json = figures::batteryJSON(status);
    EXPECT_EQ(json["state"], "discharging");
    EXPECT_EQ(json["minutesToEmpty"], 360);
    EXPECT_TRUE(json["minutesToFull"].is_null());
    EXPECT_EQ(json["batteries"], 2);
    EXPECT_TRUE(figures::batteryJSON(std::nullopt).is_null());
}

// Batteries that count charge (µAh, µA) at voltages that differ from their design's,
// and firmware that signs the draw or reports a charge past full.
TEST(BatteryStatus, TimeTextsOfBatteriesThatCountCharge)
{
    // The minimum design voltage is 11.1 V and the present voltage 12.3 V, in µV. The expected
    // times below follow from charge and current alone, so these voltages must leave them
    // unchanged.
    constexpr const char* volts = "POWER_SUPPLY_VOLTAGE_MIN_DESIGN=11100000\nPOWER_SUPPLY_VOLTAGE_NOW=12300000\n";
    struct Case {
        const char* uevent;
        const char* text;
    };
    // Worked cases: 3,000,000 of 4,000,000 µAh is 75%, and 3 Ah at 1 A is 3:00, whether the
    // current is signed + or −. Charging from 2,000,000 needs 2 Ah more, so 2:00. A charge past
    // full shows 100% and 0:00. 3,999,000 is 99.975%, shown as 99%, while its 3.999 h (239.94 min)
    // shows as 4:00.
    const Case cases[] = {
        {"POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_CHARGE_NOW=3000000\nPOWER_SUPPLY_CHARGE_FULL=4000000\n"
         "POWER_SUPPLY_CURRENT_NOW=1000000\n",
         "75% discharging, 3:00 left"},
        {"POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_CHARGE_NOW=3000000\nPOWER_SUPPLY_CHARGE_FULL=4000000\n"
         "POWER_SUPPLY_CURRENT_NOW=-1000000\n",
         "75% discharging, 3:00 left"},
        {"POWER_SUPPLY_STATUS=Charging\nPOWER_SUPPLY_CHARGE_NOW=2000000\nPOWER_SUPPLY_CHARGE_FULL=4000000\n"
         "POWER_SUPPLY_CURRENT_NOW=1000000\n",
         "50% charging, full in 2:00"},
        {"POWER_SUPPLY_STATUS=Charging\nPOWER_SUPPLY_CHARGE_NOW=4100000\nPOWER_SUPPLY_CHARGE_FULL=4000000\n"
         "POWER_SUPPLY_CURRENT_NOW=1000000\n",
         "100% charging, full in 0:00"},
        {"POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_CHARGE_NOW=3999000\nPOWER_SUPPLY_CHARGE_FULL=4000000\n"
         "POWER_SUPPLY_CURRENT_NOW=1000000\n",
         "99% discharging, 4:00 left"},
    };
    for (const auto& [uevent, text] : cases) {
        SCOPED_TRACE(text);
        testing::TemporaryFolder root;
        // Each case writes a single BAT0 uevent in a fresh folder, typed Battery, with the
        // voltages placed ahead of the case's own lines.
        root.write("sys/class/power_supply/BAT0/uevent", std::string("POWER_SUPPLY_TYPE=Battery\n") + volts + uevent);
        os::ScopedRoots roots({.system = root.path()});
        const auto status = readBatteryStatus();
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(figures::batteryDetailText(*status), text);
    }
}

} // namespace
} // namespace vantrel::metrics
