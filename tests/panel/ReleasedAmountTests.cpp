#include "panel/FigureTexts.h"
#include "panel/ReleasedAmount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace vantrel::panel {
namespace {

TEST(ReleasedAmount, KilobytesOfTheLibrarysAmountTexts)
{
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

TEST(FigureTexts, CpuLoadMemoryAndStorageTexts)
{
    EXPECT_EQ(cpuLoadText(12.9), "12%");
    EXPECT_EQ(cpuLoadText(99.99), "99%");
    EXPECT_FALSE(cpuLoadText(0.0));
    EXPECT_FALSE(cpuLoadText(std::nan("")));
    EXPECT_FALSE(cpuLoadText(INFINITY));
    EXPECT_EQ(usedMemoryText(4.8065185546875), "4.81 GB");
    metrics::MemoryFigures memory;
    memory.free = 0.30517578125;
    memory.active = 1.52587890625;
    memory.inactive = 1.373291015625;
    memory.wired = 2.288818359375;
    memory.compressed = 0.762939453125;
    memory.speculative = 100.0; // not part of the total
    EXPECT_EQ(memoryTotalText(memory), "(6GB)");
    EXPECT_EQ(storageText(0), "Zero KB");
    EXPECT_EQ(capacityText(500068036608), "(500.07 GB)");
    EXPECT_EQ(temperatureText(std::nullopt), "°C");
}

} // namespace
} // namespace vantrel::panel
