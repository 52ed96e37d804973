// The battery reader: its arithmetic, its open and close states, and the
// properties read from a fixture power-supply class.

#include "metrics/Battery.h"
#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using vantrel::metrics::Battery;
using vantrel::metrics::TemperatureUnit;

// Percent of 4321 of 5000 is 86.42, kept as 86. Minutes become hours and zero-padded minutes: 125
// gives "2:05". Each temperature expectation is the next whole number above 30.12 °C in that unit:
// 31 °C, 86.216 °F gives 87 and 303.27 K gives 304.
TEST(Battery, ChargeTimeAndTemperatureArithmetic)
{
    EXPECT_EQ(Battery::chargePercent(4321, 5000), 86.0);
    EXPECT_EQ(Battery::timeRemainingText(59), "0:59");
    EXPECT_EQ(Battery::timeRemainingText(60), "1:00");
    EXPECT_EQ(Battery::timeRemainingText(125), "2:05");
    EXPECT_EQ(Battery::temperatureIn(TemperatureUnit::Celsius, 3012), 31.0);
    EXPECT_EQ(Battery::temperatureIn(TemperatureUnit::Fahrenheit, 3012), 87.0);
    EXPECT_EQ(Battery::temperatureIn(TemperatureUnit::Kelvin, 3012), 304.0);
}

// A second open while open reports kIOReturnStillOpen and keeps the service handle nonzero; close
// resets the handle to 0, and only after that does open report success again.
TEST(Battery, OpenTwiceIsStillOpenAndReopensAfterClose)
{
    vantrel::os::ScopedRoots roots({.system = vantrel::testing::fixturePath("host")});
    Battery battery;
    EXPECT_EQ(battery.openBattery(), vantrel::metrics::kIOReturnSuccess);
    EXPECT_EQ(battery.openBattery(), vantrel::metrics::kIOReturnStillOpen);
    EXPECT_NE(battery.service, 0u);
    EXPECT_EQ(battery.closeBattery(), vantrel::metrics::kIOReturnSuccess);
    EXPECT_EQ(battery.service, 0u);
    EXPECT_EQ(battery.openBattery(), vantrel::metrics::kIOReturnSuccess);
}

// All figures come from the "host" fixture's power-supply class: 4321 of 5000 gives the 86
// percent, and the 125 minutes left print as "2:05".
TEST(Battery, ReadsTheSystemBatteryNotAPeripheralOne)
{
    vantrel::os::ScopedRoots roots({.system = vantrel::testing::fixturePath("host")});
    Battery battery;
    ASSERT_EQ(battery.openBattery(), vantrel::metrics::kIOReturnSuccess);
    EXPECT_EQ(battery.readCurrentCapacity(), 4321); // mWh
    EXPECT_EQ(battery.readMaxCapacity(), 5000);
    EXPECT_EQ(battery.readDesignCapacity(), 5700);
    EXPECT_EQ(battery.chargePercent(), 86.0);
    EXPECT_EQ(battery.readCycleCount(), 123);
    EXPECT_EQ(battery.readDesignCycleCount(), 0);
    EXPECT_TRUE(battery.readExternalConnected());
    EXPECT_TRUE(battery.readIsCharging());
    EXPECT_FALSE(battery.readFullyCharged());
    EXPECT_EQ(battery.readTimeRemaining(), 125);
    EXPECT_EQ(battery.timeRemainingText(), "2:05");
    EXPECT_EQ(battery.temperatureIn(TemperatureUnit::Celsius), 31.0); // 30.1 degrees
}

// The only supply is of type Mains, so open reports kIOReturnNotFound and leaves the service at 0.
// Each reader must still answer with its no-figure value, 0 or NaN, rather than fail.
TEST(Battery, WithoutABatteryNothingOpensAndReadersGiveNoFigure)
{
    vantrel::testing::TemporaryFolder root;
    root.write("sys/class/power_supply/AC/type", "Mains\n");
    vantrel::os::ScopedRoots roots({.system = root.path()});
    Battery battery;
    EXPECT_EQ(battery.openBattery(), vantrel::metrics::kIOReturnNotFound);
    EXPECT_EQ(battery.service, 0u);
    EXPECT_EQ(battery.readCurrentCapacity(), 0);
    EXPECT_TRUE(std::isnan(battery.chargePercent()));
    EXPECT_TRUE(std::isnan(battery.temperatureIn(TemperatureUnit::Kelvin)));
}

// The uevent has no kernel estimate of time left, so the time comes from energy over draw: 20 Wh
// at 8 W is 2.5 hours, printed "2:30". There is no mains supply, so external power reads false.
TEST(Battery, TimeRemainingFromThePresentDrawWhenTheKernelGivesNoEstimate)
{
    vantrel::testing::TemporaryFolder root;
    root.write("sys/class/power_supply/BAT1/uevent", "POWER_SUPPLY_TYPE=Battery\n"
                                                     "POWER_SUPPLY_STATUS=Discharging\n"
                                                     "POWER_SUPPLY_ENERGY_NOW=20000000\n" // 20 Wh
                                                     "POWER_SUPPLY_POWER_NOW=8000000\n"); // 8 W
    vantrel::os::ScopedRoots roots({.system = root.path()});
    Battery battery;
    ASSERT_EQ(battery.openBattery(), vantrel::metrics::kIOReturnSuccess);
    EXPECT_EQ(battery.timeRemainingText(), "2:30");
    EXPECT_FALSE(battery.readExternalConnected());
}

// Percent truncates rather than rounds, so 4999 of 5000 shows 99 and not 100.
TEST(Battery, PercentRoundsDownAndTheTimeHoldsForSignedDrawsAndOverfullCharges)
{
    EXPECT_EQ(Battery::chargePercent(4399, 5000), 87.0); // 87.98
    EXPECT_EQ(Battery::chargePercent(4999, 5000), 99.0);
    struct Case {
        const char* name;
        const char* uevent;
        const char* timeRemaining;
    };
    // Each case gives the expected time: a negative draw counts by its size (20 Wh at 8 W gives
    // "2:30"), a charge above full gives "0:00" rather than a negative time, and 2.0 Ah missing at
    // 1.0 A gives "2:00".
    const Case cases[] = {
        {"a draw signed negative",
         "POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_ENERGY_NOW=20000000\n"
         "POWER_SUPPLY_POWER_NOW=-8000000\n",
         "2:30"},
        {"charged past its full capacity",
         "POWER_SUPPLY_STATUS=Charging\nPOWER_SUPPLY_CHARGE_NOW=2100000\n"
         "POWER_SUPPLY_CHARGE_FULL=2000000\nPOWER_SUPPLY_CURRENT_NOW=1000000\n",
         "0:00"},
        {"charging 2.0 Ah at 1.0 A",
         "POWER_SUPPLY_STATUS=Charging\nPOWER_SUPPLY_CHARGE_NOW=1000000\n"
         "POWER_SUPPLY_CHARGE_FULL=3000000\nPOWER_SUPPLY_CURRENT_NOW=1000000\n",
         "2:00"},
    };
    for (const auto& [name, uevent, timeRemaining] : cases) {
        SCOPED_TRACE(name);
        vantrel::testing::TemporaryFolder root;
        // The type line is prepended to every case, so open finds the supply as a battery; with
        // only Mains, the earlier test shows open reports not found.
        root.write("sys/class/power_supply/BAT1/uevent", std::string("POWER_SUPPLY_TYPE=Battery\n") + uevent);
        vantrel::os::ScopedRoots roots({.system = root.path()});
        Battery battery;
        ASSERT_EQ(battery.openBattery(), vantrel::metrics::kIOReturnSuccess);
        EXPECT_EQ(battery.timeRemainingText(), timeRemaining);
    }
}
