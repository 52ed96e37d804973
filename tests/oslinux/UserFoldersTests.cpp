/*
 * Checks folder and path lookups under a ScopedRoots override. Its environment map stands in for
 * the process environment and its system root is put in front of system paths, as long as the
 * ScopedRoots object lives.
 */
#include "oslinux/files/OsRoot.h"
#include "oslinux/files/UserFolders.h"

#include <gtest/gtest.h>

using namespace vantrel::os;

TEST(UserFolders, XdgVariablesWinAndRelativeOrEmptyOnesFallBackToTheHomeDefaults)
{
    {
        ScopedRoots roots({.environment = {{"HOME", "/home/ada"},
                                           {"XDG_DATA_HOME", "/data"},
                                           {"XDG_CACHE_HOME", "relative/cache"},
                                           {"XDG_CONFIG_HOME", ""}}});
        // An absolute XDG_DATA_HOME is used as given; a relative XDG_CACHE_HOME and an empty
        // XDG_CONFIG_HOME both fall back to folders under HOME.
        EXPECT_EQ(applicationSupportFolder(), "/data");
        EXPECT_EQ(cachesFolder(), "/home/ada/.cache");
        EXPECT_EQ(configFolder(), "/home/ada/.config");
    }
    {
        ScopedRoots roots({.environment = {{"HOME", "/home/bo"}, {"XDG_DATA_HOME", ""}}});
        EXPECT_EQ(applicationSupportFolder(), "/home/bo/.local/share");
    }
}

TEST(OsRoot, SystemPathsLieUnderTheRoot)
{
    EXPECT_EQ(systemPath("/proc/stat"), "/proc/stat");
    ScopedRoots roots({.system = "/fixtures/one"});
    // The root is joined in front of the absolute path rather than replacing it.
    EXPECT_EQ(systemPath("/proc/stat"), "/fixtures/one/proc/stat");
}

TEST(UserFolders, LoginNameIsNeverEmptyOnARealSystem)
{
    EXPECT_FALSE(loginName().empty());
}
