/*
 * Checks that a usage-event record built by the agent takes its fields from a fake machine laid
 * out in a temporary folder: kernel release, firmware model, shared settings, the bundle's plist
 * and the installed applications' plists. The fixture writes the common files. roots() installs
 * ScopedRoots that point the system root, the environment and the main bundle at that folder, and
 * record() builds one event while those roots are alive. A test must hold the returned ScopedRoots
 * for as long as it reads records, and nested blocks choose which environment applies.
 */
#include "app/agent/UsageEventWiring.h"

#include "oslinux/files/OsRoot.h"
#include "reporting/EventTime.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

using vantrel::os::ScopedRoots;
using vantrel::testing::TemporaryFolder;

namespace {

// Entries are pasted in without escaping and with no XML header, so callers must pass ready-made
// key/string markup.
std::string infoPlist(const std::string& entries)
{
    return "<plist><dict>" + entries + "</dict></plist>";
}

// For example, shortVersion("9.4.1") gives a dictionary whose only pair is
// CFBundleShortVersionString with 9.4.1.
std::string shortVersion(const std::string& version)
{
    return infoPlist("<key>CFBundleShortVersionString</key><string>" + version + "</string>");
}

// A fixture machine: the shared settings, the firmware's model, the kernel, and
// the agent's own bundle naming the main application.
class AgentSources : public ::testing::Test {
protected:
    AgentSources()
    {
        // The release keeps its newline and build suffix so that the tests see how it is trimmed:
        // with no os-release file it shows up as Linux 6.1.0.
        machine_.write("proc/sys/kernel/osrelease", "6.1.0-18-amd64\n");
        machine_.write("sys/class/dmi/id/product_name", "Precision 5570\n");
        machine_.write("config/com.corvish.vantrel.UserDefaults.conf",
                       "[General]\ncom.corvish.vantrel.UserDefaults.UserIDKey=u-9\n");
        machine_.write("bundle/Info.plist",
                       infoPlist("<key>Host Bundle Identifier</key><string>com.corvish.vantrel</string>"));
    }

    // emplace never replaces a key the caller already passed, so a test's own value, such as
    // XDG_DATA_HOME in the second test, wins over these defaults.
    ScopedRoots roots(std::map<std::string, std::string> environment = {})
    {
        environment.emplace("XDG_CONFIG_HOME", (machine_.path() / "config").string());
        environment.emplace("HOME", (machine_.path() / "home").string());
        // Unset, whatever the process's own says: the data home follows HOME.
        environment.emplace("XDG_DATA_HOME", "");
        // Fixed so that the language field is checked against a known value rather than the host's
        // locale.
        environment.emplace("LANGUAGE", "de");
        return ScopedRoots({.system = machine_.path(),
                            .environment = std::move(environment),
                            .mainBundle = machine_.path() / "bundle"});
    }

    // Reads the machine through whichever ScopedRoots is alive at the call, for the
    // MenuAssistant:Open event with empty second and third arguments.
    static vantrel::reporting::EventParameters record()
    {
        return vantrel::reporting::usageEventRecord("MenuAssistant:Open", "", "", vantrel::agentUsageEventSources());
    }

    TemporaryFolder machine_;
};

} // namespace

TEST_F(AgentSources, AreTheMachinesAndTheSharedSettings)
{
    machine_.write("etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                                     "VERSION_ID=\"12\"\nID=debian\n");
    machine_.write("opt/vantrel/Info.plist", shortVersion("9.4.1"));
    // Held in a named variable: a temporary would restore the real roots before record() runs.
    const auto installed = roots();

    const auto record = AgentSources::record();

    EXPECT_EQ(record.at("version"), "9.4.1");
    // The agent's sources give no browser version, so the record holds the placeholder UnKnown, in
    // exactly that casing.
    EXPECT_EQ(record.at("browserVersion"), "UnKnown");
    EXPECT_EQ(record.at("userID"), "u-9");
    EXPECT_EQ(record.at("device"), "Precision 5570");
    EXPECT_EQ(record.at("os"), "Debian GNU/Linux");
    // Expected as NAME followed by VERSION_ID, with no codename from PRETTY_NAME.
    EXPECT_EQ(record.at("osVersion"), "Debian GNU/Linux 12");
    EXPECT_EQ(record.at("OperationType"), "Linux");
    EXPECT_EQ(record.at("language"), "de");
    EXPECT_EQ(record.at("userArea"), vantrel::reporting::currentTimeZoneIdentifier());
    // Only the length is compared, because the value is the current time.
    EXPECT_EQ(record.at("eventTime").size(), std::string("2025-03-14 09:05:007").size());
}

TEST_F(AgentSources, AUsersOwnInstallWinsAndTheKernelStandsInForAMissingOsRelease)
{
    // Three installs compete. XDG_DATA_HOME is empty, so the data home falls back to
    // HOME/.local/share, and its 9.6.0 beats the 9.4.1 under usr/share.
    machine_.write("usr/share/vantrel/Info.plist", shortVersion("9.4.1"));
    machine_.write("home/.local/share/vantrel/Info.plist", shortVersion("9.6.0"));
    // This copy counts only in the second block, where XDG_DATA_HOME points at data.
    machine_.write("data/vantrel/Info.plist", shortVersion("10.0"));
    {
        const auto installed = roots();
        const auto record = AgentSources::record();
        EXPECT_EQ(record.at("version"), "9.6.0");
        // With no etc/os-release here, os is the bare kernel name, and osVersion adds the release
        // cut at its first dash.
        EXPECT_EQ(record.at("os"), "Linux");
        EXPECT_EQ(record.at("osVersion"), "Linux 6.1.0");
    }
    {
        const auto installed = roots({{"XDG_DATA_HOME", (machine_.path() / "data").string()}});
        EXPECT_EQ(AgentSources::record().at("version"), "10.0");
    }
}
