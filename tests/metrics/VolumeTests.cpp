// Mounted volumes: the storage distribution's arithmetic, and the volume list
// read from a fixture mount table.

#include "metrics/VolumeInfo.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/logging/SystemLog.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vantrel::metrics::FileDistribution;
using vantrel::metrics::FileTypeName;
using vantrel::metrics::VolumeInfo;

namespace {

VolumeInfo volumeOf(std::int64_t capacity, std::int64_t available)
{
    VolumeInfo volume;
    volume.capacity = capacity;
    volume.available = available;
    volume.fileDistribution = FileDistribution(capacity, available);
    return volume;
}

void expectEntry(const VolumeInfo& volume, std::size_t index, FileTypeName name, std::int64_t bytes, double percent)
{
    const auto& entry = volume.fileDistribution->distribution.at(index);
    EXPECT_EQ(entry.name, name) << index;
    EXPECT_EQ(entry.bytes, bytes) << index;
    EXPECT_DOUBLE_EQ(entry.percent, percent) << index;
}

} // namespace

TEST(FileDistribution, CategoriesOfAFiveHundredGigabyteVolume)
{
    VolumeInfo volume = volumeOf(500000000000, 125000000000);
    ASSERT_EQ(volume.fileDistribution->distribution.size(), 2u);
    expectEntry(volume, 0, FileTypeName::Calculating, 375000000000, 0.75);
    expectEntry(volume, 1, FileTypeName::Available, 125000000000, 0.25);

    volume.recordCategory(FileTypeName::Apps, 100000000000);
    expectEntry(volume, 0, FileTypeName::Calculating, 275000000000, 0.55); // three entries: still Calculating
    expectEntry(volume, 2, FileTypeName::Apps, 100000000000, 0.2);

    volume.recordCategory(FileTypeName::Music, 50000000000);
    expectEntry(volume, 0, FileTypeName::Other, 225000000000, 0.45); // four entries: the remainder is Other
    expectEntry(volume, 3, FileTypeName::Music, 50000000000, 0.1);

    // An existing category is only overwritten; the remainder is not recomputed.
    volume.recordCategory(FileTypeName::Apps, 150000000000);
    expectEntry(volume, 2, FileTypeName::Apps, 150000000000, 0.3);
    expectEntry(volume, 0, FileTypeName::Other, 225000000000, 0.45);
    EXPECT_EQ(volume.fileDistribution->distribution.size(), 4u);
}

TEST(FileDistribution, OtherShareHoldsWhatNoSettledCategoryCovers)
{
    const FileDistribution distribution(500000000000, 125000000000);
    const auto other = distribution.otherShare();
    EXPECT_EQ(other.name, FileTypeName::Other);
    EXPECT_EQ(other.bytes, 375000000000); // Available is settled, Calculating is not
    EXPECT_DOUBLE_EQ(other.percent, 0.75);

    FileDistribution empty;
    empty.capacity = 1000;
    EXPECT_EQ(empty.otherShare().bytes, 1000);
    EXPECT_DOUBLE_EQ(empty.otherShare().percent, 1.0);
}

TEST(FileTypeName, RawTexts)
{
    EXPECT_EQ(vantrel::metrics::rawValue(FileTypeName::IOS), "iOS Backup");
    EXPECT_EQ(vantrel::metrics::fileTypeNameFromRawValue("Calculating"), FileTypeName::Calculating);
    EXPECT_FALSE(vantrel::metrics::fileTypeNameFromRawValue("IOS").has_value());
}

TEST(MountedVolumes, ShownVolumesWithTheStartUpVolumeFirst)
{
    vantrel::os::ScopedRoots roots({.system = vantrel::testing::fixturePath("host")});
    const auto volumes = VolumeInfo::mountedVolumes();

    std::vector<std::string> names;
    for (const auto& volume : volumes) {
        names.push_back(volume->name.value_or("(none)"));
    }
    // Pseudo file systems, /proc, /sys, /dev and /run are hidden, and so are unreadable lines.
    EXPECT_EQ(names, (std::vector<std::string>{"/", "EFI", "USB STICK", "nas"}));

    const VolumeInfo& root = *volumes[0];
    EXPECT_GT(root.capacity, 0);
    EXPECT_LE(root.available, root.capacity);
    EXPECT_FALSE(root.removable);
    EXPECT_TRUE(root.isLocal);
    EXPECT_EQ(root.image->iconName, "drive-harddisk");
    ASSERT_TRUE(root.fileDistribution.has_value());
    EXPECT_EQ(root.fileDistribution->distribution[1].bytes, root.available);

    EXPECT_TRUE(volumes[2]->removable);
    EXPECT_EQ(volumes[2]->image->iconName, "drive-removable-media");
    EXPECT_FALSE(volumes[3]->isLocal);
}

TEST(MountedVolumes, AnUnreadableVolumeKeepsItsInitialValuesAndIsLogged)
{
    vantrel::testing::TemporaryFolder root;
    root.write("proc/self/mountinfo", "27 1 8:1 / /gone rw - ext4 /dev/sda1 rw\n");
    vantrel::os::ScopedRoots roots({.system = root.path(), .environment = {{"XDG_DATA_HOME", root.path() / "data"}}});
    std::vector<std::string> lines;
    vantrel::os::ScopedSystemLogWriter capture(
        [&](vantrel::os::SystemLogPriority, std::string_view line) { lines.emplace_back(line); });

    const auto volumes = VolumeInfo::mountedVolumes();
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_FALSE(volumes[0]->name.has_value());
    EXPECT_EQ(volumes[0]->capacity, 0);
    EXPECT_TRUE(volumes[0]->isLocal);
    EXPECT_FALSE(volumes[0]->fileDistribution.has_value());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Error in mount volumes"), std::string::npos);
}

TEST(MountedVolumes, FirstVolumeIsReadOnceAndKept)
{
    vantrel::testing::TemporaryFolder root;
    root.write("proc/self/mountinfo", "27 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
    vantrel::os::ScopedRoots roots({.system = root.path()});
    const auto first = VolumeInfo::firstVolume();
    ASSERT_NE(first, nullptr);
    root.write("proc/self/mountinfo",
               "27 1 8:1 / / rw - ext4 /dev/sda1 rw\n28 27 8:2 / /data rw - ext4 /dev/sda2 rw\n");
    EXPECT_EQ(VolumeInfo::firstVolume(), first);
}
