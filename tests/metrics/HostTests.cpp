// The host's model from a fixture machine.

#include "metrics/System.h"
#include "oslinux/files/OsRoot.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>

using vantrel::metrics::System;

namespace {

// The ScopedRoots is returned by value, and each test keeps it in a local, so the fixture root
// stays installed until that test ends.
vantrel::os::ScopedRoots hostFixture()
{
    return vantrel::os::ScopedRoots({.system = vantrel::testing::fixturePath("host")});
}

} // namespace

TEST(HostInformation, ModelFromTheFirmware)
{
    auto roots = hostFixture();
    EXPECT_EQ(System::hardwareModel(), "ThinkPad X1 Carbon Gen 11");
}

// The firmware's product name wins over the device-tree model once both exist. A name of 128
// characters, one past what fits with its NUL, gives "" even though the device-tree model is still
// on disk.
TEST(HostInformation, ModelFallsBackToTheDeviceTreeAndKeepsThe128ByteLimit)
{
    vantrel::testing::TemporaryFolder root;
    vantrel::os::ScopedRoots roots({.system = root.path()});
    EXPECT_EQ(System::hardwareModel(), "");

    root.write("proc/device-tree/model", std::string("Raspberry Pi 4 Model B Rev 1.4\0", 32));
    EXPECT_EQ(System::hardwareModel(), "Raspberry Pi 4 Model B Rev 1.4");

    root.write("sys/class/dmi/id/product_name", std::string(127, 'x') + "\n"); // 127 + NUL fits
    EXPECT_EQ(System::hardwareModel(), std::string(127, 'x'));
    root.write("sys/class/dmi/id/product_name", std::string(128, 'x') + "\n");
    EXPECT_EQ(System::hardwareModel(), "");
}
