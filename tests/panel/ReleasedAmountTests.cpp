/*
 * Checks two text helpers against fixed cases: the kilobyte text reported for a released memory
 * amount, and the whole-degree temperature text.
 */
#include "panel/TemperatureText.h"
#include "panel/ReleasedAmount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace vantrel::panel {
namespace {

TEST(ReleasedAmount, KilobytesOfTheLibrarysAmountTexts)
{
    // 512.7 MB drops its fraction and gives 512 × 1000; texts with no readable amount and unit
    // give 0.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"300 KB", "300"},      {"2 MB", "2000"},
        {"1.5 GB", "1000000"}, // the fraction goes before the multiplication
        {"512.7 MB", "512000"}, {"0.4 GB", "0"},
        {"12 bytes", "0"},      {"300kb", "300kb"}, // without the blank the unit stays
        {"2mb", "0"},           {"12.5 KB", "12.5"},
        {"lots MB", "0"},       {"", "0"},
    };
    for (const auto& [amount, kilobytes] : cases) {
        EXPECT_EQ(kilobytesFromReleasedAmount(amount), kilobytes) << amount;
    }
}

TEST(TemperatureText, WholeDegreesOrTheUnitAlone)
{
    // 47.5 rounds up to 48; a NaN reading is shown like a missing one.
    EXPECT_EQ(temperatureText(47.5), "48°C");
    EXPECT_EQ(temperatureText(std::nullopt), "°C");
    EXPECT_EQ(temperatureText(std::nan("")), "°C");
}

} // namespace
} // namespace vantrel::panel
