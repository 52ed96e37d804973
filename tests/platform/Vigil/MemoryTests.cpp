/*
 * Tests reading memory use from meminfo text, formatting the amount released, and releasing memory
 * either by writing the kernel's vm controls directly or through a release helper started by
 * pkexec. Most tests install os::ScopedRoots so that proc and usr/bin paths resolve under a
 * temporary folder built by ReleaseRoot, and install scripts there in place of pkexec and the
 * helper. Tests that would touch the real machine's controls skip unless run as root.
 */
#include "platform/Vigil/MemoryUse.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/dispatch/VirtualDispatcher.h"
#include "platform/Vigil/MemoryRelease.h"
#include "platform/Vigil/RAMService.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vantrel;
using vantrel::testing::fixturePath;
using vantrel::testing::TemporaryFolder;

namespace {

// Reads the whole file as text so a test can check exactly what was written to a control.
std::string contentsOf(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Holds only the three fields memoryUseOf needs; the release tests expect an amount of "0 KB"
// while reading this unchanging file.
constexpr const char* meminfo = "MemTotal: 1000 kB\nMemFree: 200 kB\nMemAvailable: 600 kB\n";

// A system root with meminfo and, unless told otherwise, the kernel's two control files.
struct ReleaseRoot {
    TemporaryFolder folder;
    // Passing false leaves drop_caches and compact_memory absent, so the direct route has nothing
    // to write to.
    explicit ReleaseRoot(bool withControls = true)
    {
        folder.write("proc/meminfo", meminfo);
        if (withControls) {
            folder.write("proc/sys/vm/drop_caches", "");
            folder.write("proc/sys/vm/compact_memory", "");
        }
    }
    std::filesystem::path path(const char* relative) const { return folder.path() / relative; }
    // An executable shell script at a path under this root.
    static void script(const std::filesystem::path& file, const std::string& body)
    {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
};

} // namespace

TEST(RamPercent, AgreesWithTotalAndAvailableOfTheSameReading)
{
    // The live fixture holds MemTotal 16303428 kB and MemAvailable 6523480 kB, so the share in use
    // is 9779948 / 16303428, about 0.600.
    os::ScopedRoots roots({.system = fixturePath("meminfo-live")});
    const auto percent = vigil::RAMService::getRamPercent();
    ASSERT_TRUE(percent.has_value());
    EXPECT_DOUBLE_EQ(*percent, (16303428.0 - 6523480.0) / 16303428.0);
}

TEST(RamPercent, IsAbsentForAMissingOrGarbledMeminfo)
{
    {
        // Both a garbled meminfo and a root with no meminfo at all must give no value, not zero.
        os::ScopedRoots roots({.system = fixturePath("meminfo-garbled")});
        EXPECT_FALSE(vigil::RAMService::getRamPercent().has_value());
    }
    {
        os::ScopedRoots roots({.system = fixturePath("no-such-root")});
        EXPECT_FALSE(vigil::RAMService::getRamPercent().has_value());
    }
}

TEST(RamPercent, IsWithinZeroAndOneOnThisMachine)
{
    // Without ScopedRoots this reads the real machine's meminfo.
    const auto percent = vigil::RAMService::getRamPercent();
    ASSERT_TRUE(percent.has_value());
    EXPECT_GE(*percent, 0.0);
    EXPECT_LE(*percent, 1.0);
}

TEST(MemoryUse, RejectsEveryKindOfGarbledText)
{
    const char* cases[] = {
        "",
        "MemTotal: 1000 kB\nMemFree: 10 kB\n",                                           // no MemAvailable
        "MemTotal: 0 kB\nMemFree: 0 kB\nMemAvailable: 0 kB\n",                           // zero total
        "MemTotal: 1000 kB\nMemFree: 10 kB\nMemAvailable: 2000 kB\n",                    // available above total
        "MemTotal: 1000 kB\nMemFree: 10 kB\nMemAvailable: -5 kB\n",                      // negative
        "MemTotal: 1000 kB\nMemFree: 10 kB\nMemAvailable: 5 MB\n",                       // wrong unit
        "MemTotal: 1000 kB\nMemFree: 10 kB\nMemAvailable: 99999999999999999999999 kB\n", // overflow
        "MemTotal: 1000 kB\nMemTotal: 900 kB\nMemFree: 10 kB\nMemAvailable: 5 kB\n",     // twice
        "MemTotal 1000 kB\nMemFree: 10 kB\nMemAvailable: 5 kB\n",                        // no colon
    };
    // Parsing and checking are separate steps; every case must fail in one of them, so memoryUseOf
    // gets no usable reading.
    for (const char* text : cases) {
        EXPECT_FALSE(vigil::memoryUseOf(os::parseMeminfo(text)).has_value()) << text;
    }
    // The last line here has no trailing newline and must still be read.
    const auto good = vigil::memoryUseOf(os::parseMeminfo("MemTotal: 1000 kB\nMemFree: 10 kB\nMemAvailable: 5 kB"));
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->totalKiB, 1000u);
    EXPECT_EQ(good->freeKiB, 10u);
    EXPECT_EQ(good->availableKiB, 5u);
}

TEST(ReleasedAmount, UsesOneOfThreeUnitsInPowersOf1024)
{
    // Amounts are in KiB: below 1024 they print as whole KB, 1024 gives "1.0 MB", 524600 / 1024 =
    // 512.30 gives "512.3 MB", and 1572864 / 1048576 = 1.5 gives "1.50 GB" with two decimals.
    EXPECT_EQ(vigil::releasedAmountText(0), "0 KB");
    EXPECT_EQ(vigil::releasedAmountText(1023), "1023 KB");
    EXPECT_EQ(vigil::releasedAmountText(1024), "1.0 MB");
    EXPECT_EQ(vigil::releasedAmountText(524600), "512.3 MB");
    EXPECT_EQ(vigil::releasedAmountText(1572864), "1.50 GB");
}

TEST(MemoryRelease, DirectRouteWritesTheFixedValuesToTheKernelsControls)
{
    ReleaseRoot root;
    os::ScopedRoots roots({.system = root.folder.path()});
    // The direct route must write "3\n" to drop_caches and "1\n" to compact_memory under the
    // installed root.
    const auto outcome = vigil::releaseMemory(vigil::ReleaseRoute::direct);
    EXPECT_TRUE(outcome.released);
    EXPECT_EQ(outcome.amount, "0 KB");
    EXPECT_FALSE(outcome.error.has_value());
    EXPECT_EQ(contentsOf(root.path("proc/sys/vm/drop_caches")), "3\n");
    EXPECT_EQ(contentsOf(root.path("proc/sys/vm/compact_memory")), "1\n");
}

TEST(MemoryRelease, FailsWithItsReasonWhenTheControlsCannotBeWritten)
{
    ReleaseRoot root(false);
    os::ScopedRoots roots({.system = root.folder.path()});
    const auto outcome = vigil::releaseMemory(vigil::ReleaseRoute::direct);
    EXPECT_FALSE(outcome.released);
    ASSERT_TRUE(outcome.error.has_value());
    // The error text has to name the control that failed, here drop_caches.
    EXPECT_NE(outcome.error->find("drop_caches"), std::string::npos) << *outcome.error;
    // Never creates a control file the kernel does not offer.
    EXPECT_FALSE(std::filesystem::exists(root.path("proc/sys/vm/drop_caches")));
}

TEST(MemoryRelease, HelperRouteExplainsEveryWayItCanFail)
{
    // launcher and helper say whether a pkexec script and a helper script are installed under the
    // root, and launcherBody is the body of the pkexec script; the helper script always prints "no
    // rights" to stderr and exits with 1.
    struct Case {
        const char* name;
        bool launcher;
        bool helper;
        const char* launcherBody;
        const char* expected;
    };
    // Exit code 126 from pkexec must read as dismissal and 127 as refusal quoting pkexec's stderr,
    // while a pkexec that runs the helper passes the helper's exit code and stderr into the error.
    const Case cases[] = {
        {"no pkexec", false, true, "", "pkexec (polkit) is not installed"},
        {"no helper", true, false, "exec \"$1\"", "release helper is not installed"},
        {"dismissed", true, true, "exit 126", "authentication was dismissed"},
        {"refused", true, true, "echo 'Not authorized' >&2; exit 127", "polkit did not grant (Not authorized)"},
        {"helper fails", true, true, "exec \"$1\"", "failed with exit code 1 (no rights)"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Without controls on the root, only the helper route can be tried, so each message comes
        // from that route.
        ReleaseRoot root(false);
        os::ScopedRoots roots({.system = root.folder.path()});
        if (test.launcher) {
            root.script(root.path("usr/bin/pkexec"), test.launcherBody);
        }
        if (test.helper) {
            // The helper is written to the very path releaseMemory uses, after the roots are
            // installed.
            root.script(vigil::releaseHelperPath(), "echo 'no rights' >&2; exit 1");
        }
        const auto outcome = vigil::releaseMemory(vigil::ReleaseRoute::helper);
        EXPECT_FALSE(outcome.released);
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_NE(outcome.error->find(test.expected), std::string::npos) << *outcome.error;
    }
}

TEST(MemoryRelease, HelperRouteSucceedsWhenTheHelperDoes)
{
    ReleaseRoot root(false);
    os::ScopedRoots roots({.system = root.folder.path()});
    // pkexec runs its argument only when given exactly one, and the helper fails when given any,
    // so success shows that releaseMemory hands pkexec just the helper's path and the helper no
    // arguments.
    root.script(root.path("usr/bin/pkexec"), "[ $# -eq 1 ] && exec \"$1\"; exit 99");
    root.script(vigil::releaseHelperPath(), "[ $# -eq 0 ] || exit 98");
    const auto outcome = vigil::releaseMemory(vigil::ReleaseRoute::helper);
    EXPECT_TRUE(outcome.released) << outcome.error.value_or("");
    EXPECT_EQ(outcome.amount, "0 KB");
}

TEST(FreeUpRam, CallsFinishExactlyOnceWhetherItWorksOrNot)
{
    // Runs once with the controls present and once without; released starts at the opposite of the
    // expected outcome so a callback that never sets it is caught.
    for (const bool withControls : {true, false}) {
        SCOPED_TRACE(withControls ? "controls present" : "controls missing");
        ReleaseRoot root(withControls);
        os::ScopedRoots roots({.system = root.folder.path()});
        // The dispatcher is installed for this block only; runUntilIdle drains the queued work so
        // the callback has run before the checks.
        dispatch::VirtualDispatcher dispatcher;
        dispatch::ScopedDispatcher installed(dispatcher);
        int calls = 0;
        bool released = !withControls;
        std::optional<std::string> error;
        vigil::RAMService::freeUpRam([&](bool ok, const std::string&, const std::optional<std::string>& text) {
            ++calls;
            released = ok;
            error = text;
        });
        dispatcher.runUntilIdle();
        EXPECT_EQ(calls, 1);
        if (::geteuid() != 0) {
            // An ordinary user takes the helper route, which the fixture root does not offer.
            EXPECT_FALSE(released);
            continue;
        }
        EXPECT_EQ(released, withControls);
        EXPECT_EQ(error.has_value(), !withControls);
    }
}

TEST(FreeUpRam, ReallyReleasesAsRootOnThisMachine)
{
    // Skips unless running as root with a writable drop_caches, because this test writes the real
    // kernel controls.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "releasing memory needs root";
    }
    if (::access("/proc/sys/vm/drop_caches", W_OK) != 0) {
        GTEST_SKIP() << "this machine's kernel controls are read-only here";
    }
    const auto outcome = vigil::releaseMemory(vigil::ReleaseRoute::direct);
    ASSERT_TRUE(outcome.released) << outcome.error.value_or("");
    // The amount must be a number, one space, then KB, MB or GB in any letter case.
    const auto blank = outcome.amount.find(' ');
    ASSERT_NE(blank, std::string::npos);
    std::string unit = outcome.amount.substr(blank + 1);
    std::transform(unit.begin(), unit.end(), unit.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_TRUE(unit == "kb" || unit == "mb" || unit == "gb") << outcome.amount;
    EXPECT_NO_THROW((void)std::stod(outcome.amount.substr(0, blank)));
}

TEST(ReleaseHelper, RefusesAnyArgument)
{
    // The helper binary comes from the build; it is given one argument with stderr discarded and
    // must exit with code 2.
    const std::string command = std::string(VANTREL_RELEASE_HELPER_BINARY) + " /etc/passwd 2>/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
