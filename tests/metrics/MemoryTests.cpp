// Memory figures: the used arithmetic, and the /proc/meminfo mapping.

#include "metrics/System.h"
#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>

using vantrel::metrics::MemoryFigures;
using vantrel::metrics::System;
using vantrel::metrics::Unit;

namespace {

// A gigabyte here is 2^30 bytes.
constexpr double kGigabyte = 1073741824.0;

double gigabytesOfKilobytes(double kilobytes)
{
    // Meminfo kilobytes are 1024 bytes each: 1048576 kB gives exactly 1.0.
    return kilobytes * 1024.0 / kGigabyte;
}

// These five figures add up to the total; the meminfo test checks the sum against MemTotal.
double panelTotal(const MemoryFigures& figures)
{
    return figures.free + figures.active + figures.inactive + figures.wired + figures.compressed;
}

} // namespace

// Used is active + inactive + speculative + wired + compressed - purgeable - external: 400000 -
// 5000 - 80000 = 315000 pages. The total is free + active + inactive + wired + compressed, 410000
// pages, which is 6.256103515625 GiB.
TEST(MemoryStatistics, SixteenKilobytePageExample)
{
    // Pages of 16384 bytes, in gigabytes.
    const auto pages = [](double count) { return count * 16384 / kGigabyte; };
    MemoryFigures figures;
    figures.free = pages(20000);
    figures.active = pages(100000);
    figures.inactive = pages(90000);
    figures.speculative = pages(10000);
    figures.wired = pages(150000);
    figures.compressed = pages(50000);
    figures.purgeable = pages(5000);
    figures.external = pages(80000);
    figures.used = vantrel::metrics::usedMemory(figures);

    EXPECT_DOUBLE_EQ(figures.used, 4.8065185546875); // 315000 pages
    EXPECT_DOUBLE_EQ(panelTotal(figures), 6.256103515625);
    EXPECT_DOUBLE_EQ(figures.speculative, 10000 * 16384 / kGigabyte);

    // More deductible pages than used ones: the negative figure comes back unchanged.
    figures.external = pages(900000);
    // With external at 900000, used is 400000 - 5000 - 900000 = -505000 pages; the function does
    // not clamp it at zero.
    EXPECT_LT(vantrel::metrics::usedMemory(figures), 0.0);
}

TEST(MemoryStatistics, MeminfoMapsToTotalAndABandedUsedFigure)
{
    vantrel::os::ScopedRoots roots({.system = vantrel::testing::fixturePath("host")});
    const MemoryFigures figures = System::memoryStatistics();

    // Free, active, inactive, wired and compressed together come to exactly MemTotal's 16384000
    // kB.
    EXPECT_DOUBLE_EQ(panelTotal(figures), gigabytesOfKilobytes(16384000)); // MemTotal
    EXPECT_DOUBLE_EQ(figures.free, gigabytesOfKilobytes(4096000));
    EXPECT_DOUBLE_EQ(figures.active, gigabytesOfKilobytes(6144000));
    // Zswap is reported as the compressed figure, and speculative has no meminfo source, so it
    // stays at 0.
    EXPECT_DOUBLE_EQ(figures.compressed, gigabytesOfKilobytes(128000)); // Zswap
    EXPECT_DOUBLE_EQ(figures.speculative, 0.0);
    // htop's used (16384000 - 4096000 - 256000 - 5120000 - 512000) and free's (16384000 - 9216000) kB.
    EXPECT_GE(figures.used, gigabytesOfKilobytes(6400000));
    // The band runs from htop's rule (MemTotal less MemFree, Buffers, Cached and SReclaimable) up
    // to free's rule (MemTotal less MemAvailable).
    EXPECT_LE(figures.used, gigabytesOfKilobytes(7168000));
    // Exactly free's used, MemTotal less MemAvailable: the classic card's percent is the same share.
    EXPECT_DOUBLE_EQ(figures.used, gigabytesOfKilobytes(16384000 - 9216000));
}

// The same totals are written twice, with tiny and then huge Active(file) and Inactive(file)
// values. Used must land in the band both times, so the file-backed counts cannot push it outside.
TEST(MemoryStatistics, UsedStaysInTheBandWhateverTheFileCacheSays)
{
    vantrel::testing::TemporaryFolder root;
    vantrel::os::ScopedRoots roots({.system = root.path()});
    // File-backed pages far below, then far above, what MemAvailable implies.
    for (const char* file : {"Active(file):       64 kB\nInactive(file):      0 kB\n",
                             "Active(file):  9000000 kB\nInactive(file): 9000000 kB\n"}) {
        root.write("proc/meminfo", std::string("MemTotal: 8000000 kB\nMemFree: 1000000 kB\n"
                                               "MemAvailable: 5000000 kB\nBuffers: 100000 kB\n"
                                               "Cached: 3000000 kB\nSReclaimable: 200000 kB\n"
                                               "Active: 3000000 kB\nInactive: 2000000 kB\n") +
                                       file);
        // Here free's used (3000000 kB) lies below htop's (3700000 kB).
        const double used = System::memoryStatistics().used;
        // Lower edge: 8000000 - 5000000 = 3000000 kB.
        EXPECT_GE(used, gigabytesOfKilobytes(8000000 - 5000000)) << file;
        // Upper edge: 8000000 - 1000000 - 100000 - 3000000 - 200000 = 3700000 kB.
        EXPECT_LE(used, gigabytesOfKilobytes(8000000 - 1000000 - 100000 - 3000000 - 200000)) << file;
    }
}

// The host fixture holds 16 GiB, which is 16 × 2^30 = 17179869184 bytes.
TEST(InstalledMemory, InTheAskedUnit)
{
    vantrel::os::ScopedRoots roots({.system = vantrel::testing::fixturePath("host")});
    EXPECT_DOUBLE_EQ(System::installedMemory(Unit::gigabyte), 16.0);
    EXPECT_DOUBLE_EQ(System::installedMemory(Unit::byte), 17179869184.0);
}

// No memory-block files are written here, so installed memory falls back to MemTotal: 1048576 kB ×
// 1024 bytes is exactly 1 GiB.
TEST(InstalledMemory, FallsBackToMemTotalWithoutMemoryBlocks)
{
    vantrel::testing::TemporaryFolder root;
    root.write("proc/meminfo", "MemTotal: 1048576 kB\nMemFree: 1024 kB\n");
    root.write("sys/devices/system/cpu/online", "0\n");
    vantrel::os::ScopedRoots roots({.system = root.path()});
    EXPECT_DOUBLE_EQ(System::installedMemory(Unit::gigabyte), 1.0);
}
