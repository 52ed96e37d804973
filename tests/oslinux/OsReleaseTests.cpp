/*
 * Checks reading the os-release file under the system root and listing the places where installed
 * bundles are looked for. readOsRelease gets its answers from the debian and fedora fixtures and
 * gives nullopt when an empty root has no file. parseOsRelease reads values as the shell does and
 * falls back to the name Linux. installedBundlePlaces builds its list from XDG_DATA_HOME or HOME,
 * then XDG_DATA_DIRS or its defaults, then an opt folder under the system root.
 */
#include "oslinux/files/InstalledBundles.h"
#include "oslinux/files/OsRelease.h"
#include "oslinux/files/OsRoot.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vantrel::os;

namespace {

std::filesystem::path fixture(const char* machine)
{
    // The tests need VANTREL_FIXTURES set, because std::getenv returns null when it is not and no
    // path can be built from null.
    return std::filesystem::path(std::getenv("VANTREL_FIXTURES")) / "os-release" / machine;
}

} // namespace

TEST(OsRelease, EtcComesFirstThenUsrLibAndNoFileIsNoAnswer)
{
    {
        ScopedRoots roots({.system = fixture("debian")});
        const auto release = readOsRelease();
        ASSERT_TRUE(release);
        EXPECT_EQ(release->name, "Debian GNU/Linux");
        EXPECT_EQ(release->versionId, "12");
    }
    {
        ScopedRoots roots({.system = fixture("fedora")});
        const auto release = readOsRelease();
        ASSERT_TRUE(release);
        EXPECT_EQ(release->name, "Fedora Linux");
        EXPECT_EQ(release->versionId, "40");
    }
    vantrel::testing::TemporaryFolder empty;
    ScopedRoots roots({.system = empty.path()});
    EXPECT_EQ(readOsRelease(), std::nullopt);
}

TEST(OsRelease, ValuesAreReadAsTheShellReadsThem)
{
    // Single and double quotes both unquote, and inside double quotes a backslash escapes a quote,
    // a backslash and $. An unquoted value stops at its first blank, and an empty or missing NAME
    // gives Linux. A line without "=" is skipped, and an unterminated quote keeps the rest of its
    // line.
    const struct {
        const char* contents;
        const char* name;
        const char* versionId;
    } cases[] = {
        {"NAME='Arch Linux'\nBUILD_ID=rolling\n", "Arch Linux", ""},
        {"# NAME=commented\n\n  NAME=\"Say \\\"hi\\\" \\\\ \\$x\"  \nVERSION_ID=1.2\n", "Say \"hi\" \\ $x", "1.2"},
        {"NAME=Plain trailing words\r\nVERSION_ID=\"3\"\r\n", "Plain", "3"},
        {"NAME=\nVERSION_ID=7\n", "Linux", "7"},
        {"garbage without an equals sign\nNAME=\"unterminated\n", "unterminated", ""},
        {"", "Linux", ""},
    };
    for (const auto& testCase : cases) {
        const auto release = parseOsRelease(testCase.contents);
        EXPECT_EQ(release.name, testCase.name) << testCase.contents;
        EXPECT_EQ(release.versionId, testCase.versionId) << testCase.contents;
    }
}

TEST(InstalledBundles, DataHomeThenDataDirsThenOpt)
{
    {
        // An empty XDG_DATA_HOME counts as unset, whatever the process's own says.
        ScopedRoots roots({.system = "/m", .environment = {{"HOME", "/home/ada"}, {"XDG_DATA_HOME", ""}}});
        // With no XDG_DATA_DIRS, usr/local/share and usr/share are used under the system root /m,
        // while the home place stays outside that root.
        EXPECT_EQ(installedBundlePlaces("vantrel"),
                  (std::vector<std::filesystem::path>{"/home/ada/.local/share/vantrel", "/m/usr/local/share/vantrel",
                                                      "/m/usr/share/vantrel", "/m/opt/vantrel"}));
    }
    ScopedRoots roots({.system = "/m",
                       .environment = {{"HOME", "/home/ada"},
                                       {"XDG_DATA_HOME", "/data"},
                                       {"XDG_DATA_DIRS", "relative/share:/flatpak/exports/share::/usr/share"}}});
    // A relative entry and an empty entry of XDG_DATA_DIRS are dropped, so only two of its four
    // entries become places; opt under the system root still comes last.
    EXPECT_EQ(installedBundlePlaces("vantrel"),
              (std::vector<std::filesystem::path>{"/data/vantrel", "/flatpak/exports/share/vantrel",
                                                  "/usr/share/vantrel", "/m/opt/vantrel"}));
}
