// The hwmon reader over small trees: which inputs count, their order, and that
// a kept reader reads its inputs afresh.

#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/HardwareMonitors.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vantrel::testing {
namespace {

TEST(HardwareMonitors, ReadsEveryReadableInputInTheChipsOrder)
{
    TemporaryFolder machine;
    machine.write("sys/class/hwmon/hwmon10/name", "nvme\n");
    machine.write("sys/class/hwmon/hwmon10/temp1_label", "Composite\n");
    machine.write("sys/class/hwmon/hwmon10/temp1_input", "38850\n");
    machine.write("sys/class/hwmon/hwmon10/temp1_crit", "84850\n");
    machine.write("sys/devices/nvme/nvme0/nvme0n1/size", "1000\n");
    machine.write("sys/devices/nvme/nvme0/nvme0c0n1x/size", "1000\n"); // no namespace of this name
    machine.write("sys/devices/nvme/nvme0/nvme0c0n2/size", "1000\n");  // a multipath kernel's path to nvme0n2
    std::filesystem::create_directory_symlink("../../../devices/nvme/nvme0",
                                              machine.path() / "sys/class/hwmon/hwmon10/device");
    machine.write("sys/class/hwmon/hwmon2/name", "thinkpad\n");
    machine.write("sys/class/hwmon/hwmon2/fan1_input", "2745\n");
    machine.write("sys/class/hwmon/hwmon2/fan2_input", "garbage\n");
    machine.write("sys/class/hwmon/hwmon2/temp3_label", "no input beside me\n");
    std::filesystem::create_directories(machine.path() / "sys/class/hwmon/hwmon2/temp1_input"); // refuses a read
    machine.write("sys/class/hwmon/hwmon2/temp12_input", "47000\n");
    machine.write("sys/class/hwmon/hwmon2/temp2_input", "45000\n");
    machine.write("sys/class/hwmon/hwmon3/name", "empty\n");
    machine.write("sys/class/hwmon/hwmon3/temp1_input", "\n");
    const os::ScopedRoots roots({.system = machine.path()});

    os::HardwareMonitorReader reader;
    auto chips = reader.read();
    ASSERT_EQ(chips.size(), 2u); // hwmon3 has no readable input
    EXPECT_EQ(chips[0].folder, "hwmon2");
    EXPECT_EQ(chips[0].name, "thinkpad");
    ASSERT_EQ(chips[0].temperatures.size(), 2u);
    EXPECT_EQ(chips[0].temperatures[0].index, 2); // by number: 2 before 12
    EXPECT_EQ(chips[0].temperatures[0].millidegrees, 45000);
    EXPECT_EQ(chips[0].temperatures[1].index, 12);
    ASSERT_EQ(chips[0].fans.size(), 1u);
    EXPECT_EQ(chips[0].fans[0].rpm, 2745);
    EXPECT_TRUE(chips[0].device.empty());
    EXPECT_EQ(chips[1].folder, "hwmon10");
    EXPECT_EQ(chips[1].device, "nvme0");
    EXPECT_EQ(chips[1].blockDevices, (std::vector<std::string>{"nvme0n1", "nvme0n2"}));
    EXPECT_EQ(chips[1].temperatures[0].label, "Composite");
    EXPECT_EQ(chips[1].temperatures[0].critical, 84850);

    // The kept reader reads the inputs again, and a sensor that stops answering drops out.
    machine.write("sys/class/hwmon/hwmon10/temp1_input", "41000\n");
    std::filesystem::remove(machine.path() / "sys/class/hwmon/hwmon2/fan1_input");
    chips = reader.read();
    EXPECT_EQ(chips[1].temperatures[0].millidegrees, 41000);
    EXPECT_TRUE(chips[0].fans.empty());
    EXPECT_TRUE(os::readHardwareMonitors().size() == 2u);
}

} // namespace
} // namespace vantrel::testing
