// The figures model: the text rules the panels and the snapshot share, and
// samples taken from a fixture machine on a virtual clock.

#include "metrics/figures/DashboardFigures.h"
#include "metrics/figures/FigureTexts.h"
#include "metrics/figures/FiguresSampler.h"
#include "metrics/figures/SnapshotReport.h"
#include "oslinux/dispatch/VirtualDispatcher.h"
#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace vantrel::figures;
using vantrel::testing::TemporaryFolder;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// "cpu  user nice system idle" and nothing else the readers need.
std::string statFile(int user, int nice, int system, int idle)
{
    return "cpu  " + std::to_string(user) + " " + std::to_string(nice) + " " + std::to_string(system) + " " +
           std::to_string(idle) + " 0 0 0 0 0 0\nbtime 1\n";
}

// A machine with 15 GiB under the kernel's management, on memory blocks of
// 128 MiB: `online` of them online and two more offline.
void writeMachine(const TemporaryFolder& root, int online)
{
    root.write("proc/meminfo", "MemTotal: 15728640 kB\nMemFree: 4194304 kB\nMemAvailable: 8388608 kB\n"
                               "Buffers: 0 kB\nCached: 4194304 kB\nActive: 6291456 kB\nInactive: 2097152 kB\n"
                               "Active(file): 3145728 kB\nInactive(file): 1048576 kB\nSReclaimable: 0 kB\n");
    root.write("proc/stat", statFile(100, 0, 100, 800));
    if (online > 0) {
        root.write("sys/devices/system/memory/block_size_bytes", "8000000\n");
        for (int block = 0; block < online + 2; ++block) {
            root.write("sys/devices/system/memory/memory" + std::to_string(block) + "/online",
                       block < online ? "1\n" : "0\n");
        }
    }
}

} // namespace

TEST(FigureTexts, PanelAndOneShotRules)
{
    EXPECT_EQ(panelCPULoadText(12.9), "12%");
    EXPECT_EQ(panelCPULoadText(99.99), "99%");
    for (const double keep : {0.0, kNaN, 1e-320}) {
        EXPECT_FALSE(panelCPULoadText(keep).has_value()) << keep;
    }
    // A one-shot reading has no previous text to keep.
    EXPECT_EQ(cpuLoadText(0.0), "0%");
    EXPECT_EQ(cpuLoadText(kNaN), "–");
    EXPECT_EQ(cpuLoadText(99.99), "99%");

    EXPECT_EQ(usedMemoryText(4.8065185546875), "4.81 GB");
    EXPECT_EQ(usedMemoryText(kNaN), "–");
    EXPECT_EQ(memoryTotalText(6.256103515625), "(6GB)");
    EXPECT_EQ(memoryTotalText(16.2), "(16GB)");
    EXPECT_EQ(memoryTotalText(kNaN), "(–)");

    EXPECT_EQ(storageText(0), "Zero KB");
    EXPECT_EQ(storageText(123450000000), "123.45 GB");
    EXPECT_EQ(storageCapacityText(500068036608), "(500.07 GB)");

    EXPECT_EQ(rateText(1536), "1.5 KB/s");
    EXPECT_EQ(rateTextOrInitial(std::nullopt), "0 KB/s");
    EXPECT_EQ(rateTextOrInitial("3.0 MB/s"), "3.0 MB/s");

    const MemoryPercent percent = memoryPercent(0.456);
    EXPECT_EQ(percent.text, "46%");
    EXPECT_EQ(percent.gauge, 45);
    EXPECT_EQ(memoryPercent(1.0).text, "100%");
}

// One text for every percent and one for every rate, wherever they show: the
// dashboard, the card details, the tooltip and the snapshot command.
TEST(FigureTexts, OnePercentAndOneRateText)
{
    const std::pair<double, const char*> percents[] = {
        {0.0, "0%"}, {12.9, "12%"}, {99.99, "99%"}, {100.0, "100%"}, {kNaN, "–"}, {1e300, "–"},
    };
    for (const auto& [percent, text] : percents) {
        EXPECT_EQ(percentText(percent), text) << percent;
    }
    const std::pair<double, const char*> rates[] = {
        {0.0, "0.0 B/s"}, {1536.0, "1.5 KB/s"}, {1048576.0, "1.0 MB/s"}, {kNaN, "0 KB/s"}, // not measured yet
    };
    for (const auto& [rate, text] : rates) {
        EXPECT_EQ(rateText(rate), text) << rate;
    }
    EXPECT_EQ(unknownRates().downloadText, rateTextOrInitial(std::nullopt));
}

TEST(FigureTexts, NicedWorkCountsAsLoad)
{
    EXPECT_DOUBLE_EQ(cpuLoad({.system = 5.0, .user = 15.0, .idle = 20.0, .nice = 60.0}), 80.0);
}

TEST(FiguresSampler, LoadOverTheIntervalIdleAndUnknownIntervals)
{
    TemporaryFolder root;
    writeMachine(root, 0);
    vantrel::os::ScopedRoots roots({.system = root.path()});
    vantrel::dispatch::VirtualDispatcher dispatcher;
    FiguresSampler sampler([&] { return dispatcher.now(); });
    sampler.takeBaseReadings();

    // A machine busy with niced jobs only.
    root.write("proc/stat", statFile(100, 90, 100, 810));
    dispatcher.advance(2.0);
    EXPECT_EQ(sampler.sample().cpu.text, "90%");

    // Wholly idle: "0%", not the panel's placeholder.
    root.write("proc/stat", statFile(100, 90, 100, 900));
    dispatcher.advance(2.0);
    const auto idle = sampler.sample();
    EXPECT_EQ(idle.cpu.text, "0%");
    EXPECT_EQ(snapshotJSON(idle, 2.0)["percentage"], 0);

    // No tick between two samples: unknown, in the line and in the JSON.
    const auto unknown = sampler.sample();
    EXPECT_TRUE(std::isnan(unknown.cpu.load));
    EXPECT_TRUE(snapshotLine(unknown).starts_with("CPU –  RAM ")) << snapshotLine(unknown);
    const auto json = snapshotJSON(unknown, 2.0);
    EXPECT_TRUE(json["cpu"]["percent"].is_null());
    EXPECT_FALSE(json.contains("percentage"));
}

TEST(FiguresSampler, MemoryTotalIsTheInstalledMemoryWhereTheKernelListsIt)
{
    const std::pair<int, const char*> cases[] = {
        {128, "(16GB)"}, // 128 online blocks of 128 MiB
        {0, "(15GB)"},   // no block list: MemTotal
    };
    for (const auto& [online, text] : cases) {
        TemporaryFolder root;
        writeMachine(root, online);
        vantrel::os::ScopedRoots roots({.system = root.path()});
        vantrel::dispatch::VirtualDispatcher dispatcher;
        FiguresSampler sampler([&] { return dispatcher.now(); });
        sampler.takeBaseReadings();
        const auto figures = sampler.sample();
        EXPECT_EQ(figures.ram.totalText, text) << online;
        // Used keeps its meaning: MemTotal less MemAvailable.
        EXPECT_EQ(figures.ram.usedText, "7.00 GB");
    }
}

TEST(FiguresSampler, NoVolumeGivesNullBytesAndTheInitialTexts)
{
    TemporaryFolder root;
    writeMachine(root, 0);
    vantrel::os::ScopedRoots roots({.system = root.path()});
    FiguresSampler sampler;
    sampler.takeBaseReadings();
    const auto figures = sampler.sample();
    EXPECT_EQ(figures.storage.freeText, "GB");
    const auto json = snapshotJSON(figures, 1.0);
    EXPECT_TRUE(json["storage"]["freeBytes"].is_null());
    EXPECT_TRUE(json["storage"]["capacityBytes"].is_null());
}

TEST(NetworkFigures, RatesOverTheElapsedTime)
{
    const auto rates = networkFigures(3072.0, 0.0, 2.0);
    EXPECT_DOUBLE_EQ(rates.downloadRate, 1536.0);
    EXPECT_EQ(rates.downloadText, "1.5 KB/s");
    EXPECT_EQ(rates.uploadText, "0.0 B/s");
    EXPECT_TRUE(std::isnan(networkFigures(1.0, 1.0, 0.0).downloadRate));
}
