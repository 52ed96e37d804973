// The machine's battery as one: fixture power-supply classes of the machines
// a desktop meets, from a laptop on mains to a UPS and a mouse's own battery.

#include "metrics/BatteryStatus.h"
#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace vantrel::metrics {
namespace {

std::optional<BatteryStatus> statusOf(const char* machine)
{
    os::ScopedRoots roots({.system = testing::fixturePath(std::string("batteries/") + machine)});
    return readBatteryStatus();
}

struct Expected {
    const char* machine;
    double percent;
    BatteryState state;
    std::optional<std::int64_t> minutesToEmpty;
    std::optional<std::int64_t> minutesToFull;
    std::optional<double> healthPercent;
    bool externalPower;
    int batteryCount;
    bool uninterruptiblePowerSupply;
};

TEST(BatteryStatus, CombinesTheMachinesBatteriesAsADesktopDoes)
{
    const Expected cases[] = {
        // Charging from mains, no kernel estimate: 20 Wh missing at 10 W.
        {"one-with-ac", 60.0, BatteryState::charging, {}, 120, 50.0 / 60.0 * 100.0, true, 1, false},
        // Energies summed (30 of 60 Wh), draws summed (5 W + 0 W); the resting one
        // does not hide that the machine runs on batteries.
        {"two-batteries", 50.0, BatteryState::discharging, 360, {}, 60.0 / 70.0 * 100.0, false, 2, false},
        // Charge in µAh and current in µA: 2.0 Ah left at 1.0 A, whatever the two voltages.
        {"charge-only", 50.0, BatteryState::discharging, 120, {}, 80.0, false, 1, false},
        // One counting energy, one charge: 20 + 10 Wh of 40 + 20 Wh, 6 W + 4 W.
        {"energy-and-charge", 50.0, BatteryState::discharging, 180, {}, 75.0, false, 2, false},
        // A state the battery does not know gives no time, whatever the kernel estimates.
        {"unknown-state", 80.0, BatteryState::unknown, {}, {}, {}, false, 1, false},
        // The mouse's battery and the UPS beside a laptop's battery count for nothing.
        {"mouse-and-battery", 100.0, BatteryState::full, {}, {}, 100.0, false, 1, false},
        // A desktop on a UPS that publishes only a percentage.
        {"ups", 75.0, BatteryState::discharging, {}, {}, {}, false, 1, true},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.machine);
        const auto status = statusOf(expected.machine);
        ASSERT_TRUE(status.has_value());
        EXPECT_DOUBLE_EQ(status->chargePercent, expected.percent);
        EXPECT_EQ(status->state, expected.state);
        EXPECT_EQ(status->minutesToEmpty, expected.minutesToEmpty);
        EXPECT_EQ(status->minutesToFull, expected.minutesToFull);
        ASSERT_EQ(status->healthPercent.has_value(), expected.healthPercent.has_value());
        if (expected.healthPercent) {
            EXPECT_NEAR(*status->healthPercent, *expected.healthPercent, 1e-9);
        }
        EXPECT_EQ(status->externalPower, expected.externalPower);
        EXPECT_EQ(status->batteryCount, expected.batteryCount);
        EXPECT_EQ(status->uninterruptiblePowerSupply, expected.uninterruptiblePowerSupply);
    }
}

TEST(BatteryStatus, NoneWithoutABatteryThatPowersTheMachine)
{
    EXPECT_FALSE(statusOf("no-battery").has_value());
    EXPECT_FALSE(statusOf("mouse-only").has_value());
    EXPECT_FALSE(statusOf("does-not-exist").has_value());
}

TEST(BatteryStatus, TheKernelsEstimateForALoneBatteryAndNoWeekLongGuesses)
{
    os::PowerSupply battery;
    battery.type = "Battery";
    battery.status = "Discharging";
    battery.energyNow = 40'000'000;
    battery.energyFull = 50'000'000;
    battery.powerNow = -8'000'000; // some firmware signs the draw
    EXPECT_EQ(batteryStatus({battery})->minutesToEmpty, 300);
    battery.timeToEmptyNow = 7260;
    EXPECT_EQ(batteryStatus({battery})->minutesToEmpty, 121);
    battery.timeToEmptyNow.reset();
    battery.powerNow = 1000; // 1 mW: a lid-shut trickle
    EXPECT_FALSE(batteryStatus({battery})->minutesToEmpty.has_value());
}

} // namespace
} // namespace vantrel::metrics
