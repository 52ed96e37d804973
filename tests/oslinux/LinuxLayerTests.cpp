// Two pieces of the Linux layer the dashboard uses: the CPU package sensor and
// opening a URL with the desktop's handler.

#include "oslinux/desktop/UrlOpener.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/kernel/CpuTemperature.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace vantrel::testing {
namespace {

// One machine for the sensor search: the files written under the system root, the input file the
// sensor must settle on, and what it reads. A nullopt inputPath means no sensor is found.
struct SensorCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;
    std::optional<std::string> inputPath;
    std::optional<std::int64_t> millidegrees;
};

TEST(CpuTemperatureSensor, FindsThePackageSensorOfTheCpuDriverElseACpuThermalZone)
{
    // The cases set the order of choice. A "Package id" label on coretemp wins over acpitz and the
    // core labels, and on k10temp Tdie beats Tctl. Without a CPU driver, the x86_pkg_temp zone is
    // taken over acpitz. A reading of 0 gives a sensor but no value, and a lone acpitz zone gives
    // no sensor.
    const std::vector<SensorCase> cases{
        {"coretemp package label",
         {{"sys/class/hwmon/hwmon0/name", "acpitz\n"},
          {"sys/class/hwmon/hwmon0/temp1_input", "27800\n"},
          {"sys/class/hwmon/hwmon4/name", "coretemp\n"},
          {"sys/class/hwmon/hwmon4/temp1_label", "Core 0\n"},
          {"sys/class/hwmon/hwmon4/temp1_input", "51000\n"},
          {"sys/class/hwmon/hwmon4/temp2_label", "Package id 0\n"},
          {"sys/class/hwmon/hwmon4/temp2_input", "53000\n"}},
         "/sys/class/hwmon/hwmon4/temp2_input",
         53000},
        {"k10temp die before control",
         {{"sys/class/hwmon/hwmon2/name", "k10temp\n"},
          {"sys/class/hwmon/hwmon2/temp1_label", "Tctl\n"},
          {"sys/class/hwmon/hwmon2/temp1_input", "61250\n"},
          {"sys/class/hwmon/hwmon2/temp2_label", "Tdie\n"},
          {"sys/class/hwmon/hwmon2/temp2_input", "41250\n"}},
         "/sys/class/hwmon/hwmon2/temp2_input",
         41250},
        {"thermal zone",
         {{"sys/class/thermal/thermal_zone0/type", "acpitz\n"},
          {"sys/class/thermal/thermal_zone0/temp", "30000\n"},
          {"sys/class/thermal/thermal_zone1/type", "x86_pkg_temp\n"},
          {"sys/class/thermal/thermal_zone1/temp", "45000\n"}},
         "/sys/class/thermal/thermal_zone1/temp",
         45000},
        {"sensor not ready",
         {{"sys/class/hwmon/hwmon1/name", "zenpower\n"}, {"sys/class/hwmon/hwmon1/temp1_input", "0\n"}},
         "/sys/class/hwmon/hwmon1/temp1_input",
         std::nullopt},
        {"virtual machine", {{"sys/class/thermal/thermal_zone0/type", "acpitz\n"}}, std::nullopt, std::nullopt},
    };
    for (const auto& sensorCase : cases) {
        SCOPED_TRACE(sensorCase.name);
        TemporaryFolder machine;
        for (const auto& [path, contents] : sensorCase.files) {
            machine.write(path, contents);
        }
        // Starts from the current roots and swaps only the system root, so the environment stays
        // as it was. The ScopedRoots lives for one loop pass, so each case sees only its own
        // folder.
        os::Roots roots = os::roots();
        roots.system = machine.path();
        const os::ScopedRoots onMachine(roots);
        const auto sensor = os::CpuTemperatureSensor::find();
        ASSERT_EQ(sensor.has_value(), sensorCase.inputPath.has_value());
        if (sensor) {
            // The expected path is as the machine sees it, starting at /sys, not inside the
            // temporary folder.
            EXPECT_EQ(sensor->inputPath(), *sensorCase.inputPath);
            EXPECT_EQ(sensor->readMillidegrees(), sensorCase.millidegrees);
        }
    }
}

// xdg-open with no desktop detected asks the MIME database for the scheme's
// handler, here a .desktop file in a private XDG_DATA_HOME that writes the URL
// it got into a file.
TEST(UrlOpener, XdgOpenHandsTheUrlToTheSchemesHandler)
{
    TemporaryFolder home;
    const auto received = home.path() / "received";
    // The script writes a .part file and then renames it, so the file the test waits for only
    // appears whole and the loop below never reads a half-written URL.
    const auto handler =
        home.write("bin/cvsvtl-handler", "#!/bin/sh\nprintf '%s' \"$1\" > \"" + received.string() + ".part\" && mv \"" +
                                             received.string() + ".part\" \"" + received.string() + "\"\n");
    // owner_all makes the script executable, so the Exec line of the .desktop file can run it.
    std::filesystem::permissions(handler, std::filesystem::perms::owner_all);
    home.write("data/applications/cvsvtl-handler.desktop",
               "[Desktop Entry]\nType=Application\nName=Handler\nExec=" + handler.string() +
                   " %u\nMimeType=x-scheme-handler/cvsvtl;\nNoDisplay=true\n");
    // Maps the cvsvtl scheme to the handler's .desktop file, which xdg-open finds under
    // XDG_CONFIG_HOME.
    home.write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/cvsvtl=cvsvtl-handler.desktop\n");

    os::Roots roots = os::roots();
    roots.environment["HOME"] = home.path().string();
    roots.environment["XDG_DATA_HOME"] = (home.path() / "data").string();
    roots.environment["XDG_CONFIG_HOME"] = (home.path() / "config").string();
    // The system-wide XDG folders point at a folder that does not exist, so only the files written
    // here can supply a handler.
    roots.environment["XDG_DATA_DIRS"] = (home.path() / "none").string();
    roots.environment["XDG_CONFIG_DIRS"] = (home.path() / "none").string();
    roots.environment["XDG_CURRENT_DESKTOP"] = "X-Generic";
    roots.environment["DE"] = "generic";
    // BROWSER names the false command, so a fallback to a browser fails instead of opening the URL
    // somewhere else.
    roots.environment["BROWSER"] = "false";
    roots.environment["DISPLAY"] = ":0"; // xdg-open asks scheme handlers only where a display is named
    const os::ScopedRoots desktop(roots);

    ASSERT_TRUE(os::openURL("cvsvtl://run?about"));
    // The handler runs on its own; wait for its file, with a generous bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(received) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // If the deadline passes without the file, the stream reads nothing and the comparison fails
    // with an empty text.
    std::ifstream file(received);
    std::stringstream contents;
    contents << file.rdbuf();
    EXPECT_EQ(contents.str(), "cvsvtl://run?about");
}

TEST(UrlOpener, ChildEnvironmentTakesTheRootsOverrides)
{
    os::Roots roots = os::roots();
    roots.environment["XDG_DATA_HOME"] = "/elsewhere";
    const os::ScopedRoots overridden(roots);
    // Each entry is NAME=value. The override must appear once, replacing the process's own
    // XDG_DATA_HOME rather than sitting beside it.
    const auto variables = os::childEnvironment();
    EXPECT_EQ(std::count(variables.begin(), variables.end(), "XDG_DATA_HOME=/elsewhere"), 1);
    EXPECT_EQ(std::count_if(variables.begin(), variables.end(),
                            [](const std::string& variable) { return variable.starts_with("XDG_DATA_HOME="); }),
              1);
}

} // namespace
} // namespace vantrel::testing
