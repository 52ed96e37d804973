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

std::optional<BatteryStatus> statusOf(const char* machine)
{
    os::ScopedRoots roots({.system = testing::fixturePath(std::string("batteries/") + machine)});
    return readBatteryStatus();
}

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

} // namespace
} // namespace vantrel::metrics
