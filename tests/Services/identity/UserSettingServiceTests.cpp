/*
 * Tests how the user-settings service picks its settings domain from the main bundle's Info.plist
 * and reads the user ID from the matching file below XDG_CONFIG_HOME. ScopedRoots points the
 * service at a temporary bundle and config folder for each case. The cases check the fallback
 * domain, reads done afresh on every call, and a domain name that would reach outside the config
 * folder.
 */
#include "Services/identity/UserSettingService.h"
#include "oslinux/files/OsRoot.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

using vantrel::UserSettingService;
using vantrel::os::ScopedRoots;
using vantrel::testing::TemporaryFolder;

namespace {

std::string infoWithHost(const std::string& hostValueElement)
{
    // An empty element leaves the host key out entirely, which gives the "no host key" case.
    return "<plist><dict><key>CFBundleIdentifier</key><string>com.corvish.vantrelmenu</string>" +
           (hostValueElement.empty() ? std::string() : "<key>Host Bundle Identifier</key>" + hostValueElement) +
           "</dict></plist>";
}

} // namespace

TEST(UserSettingService, DomainAndKeyFollowTheHostBundleIdentifier)
{
    // Only a string under "Host Bundle Identifier" changes the suite; a missing file, an empty
    // dictionary, malformed text, a missing key or a number all give the same fallback suite.
    const struct {
        const char* what;
        std::string info; // Info.plist contents; empty: no file
        const char* suiteName;
    } cases[] = {
        {"no bundle information", "", "com.corvish.vantrel.UserDefaults"},
        {"an empty dictionary", "<plist><dict/></plist>", "com.corvish.vantrel.UserDefaults"},
        {"a malformed file", "<plist><dict><key>Host", "com.corvish.vantrel.UserDefaults"},
        {"no host key", infoWithHost(""), "com.corvish.vantrel.UserDefaults"},
        {"a number instead of a text", infoWithHost("<integer>7</integer>"), "com.corvish.vantrel.UserDefaults"},
        {"a host identifier", infoWithHost("<string>org.example.host</string>"), "org.example.host.UserDefaults"},
    };
    for (const auto& testCase : cases) {
        TemporaryFolder folder;
        if (!testCase.info.empty()) {
            folder.write("bundle/Info.plist", testCase.info);
        }
        const std::string suite = testCase.suiteName;
        // The settings file and its key are both named after the expected suite, so reading
        // "user-42" shows that the file and the key name were both derived from it.
        folder.write("config/" + suite + ".conf", "[General]\n" + suite + ".UserIDKey=user-42\n");
        ScopedRoots roots({.environment = {{"XDG_CONFIG_HOME", (folder.path() / "config").string()}},
                           .mainBundle = folder.path() / "bundle"});

        EXPECT_EQ(UserSettingService::shared().suiteName(), suite) << testCase.what;
        EXPECT_EQ(UserSettingService::shared().userID(), "user-42") << testCase.what;
    }
}

TEST(UserSettingService, MissingIdentifierGivesAnEmptyTextAndANewOneIsSeenAtOnce)
{
    TemporaryFolder folder;
    folder.write("bundle/Info.plist", infoWithHost("<string>com.corvish.vantrel</string>"));
    ScopedRoots roots({.environment = {{"XDG_CONFIG_HOME", (folder.path() / "config").string()}},
                       .mainBundle = folder.path() / "bundle"});

    // Each step rewrites the file between calls on the same shared service, so a changed value
    // shows at once.
    EXPECT_EQ(UserSettingService::shared().userID(), "") << "no settings file at all";
    folder.write("config/com.corvish.vantrel.UserDefaults.conf", "[General]\nother=1\n");
    EXPECT_EQ(UserSettingService::shared().userID(), "") << "a file without the key";
    folder.write("config/com.corvish.vantrel.UserDefaults.conf",
                 "[General]\ncom.corvish.vantrel.UserDefaults.UserIDKey=u-1\n");
    EXPECT_EQ(UserSettingService::shared().userID(), "u-1") << "nothing is cached between calls";
}

TEST(UserSettingService, ADomainNameThatWouldLeaveTheConfigFolderIsRefused)
{
    TemporaryFolder folder;
    folder.write("bundle/Info.plist", infoWithHost("<string>../outside</string>"));
    // A domain file that the hostile name would reach, one folder above the config folder.
    folder.write("outside.UserDefaults.conf", "[..]\noutside.UserDefaults.UserIDKey=stolen\n");
    // This file lacks the ID key, so the empty result shows the file one folder above was not
    // read.
    folder.write("config/com.corvish.vantrelmenu.conf", "[General]\nunrelated=1\n");
    ScopedRoots roots({.environment = {{"XDG_CONFIG_HOME", (folder.path() / "config").string()}},
                       .mainBundle = folder.path() / "bundle"});

    // The suite name is still reported as derived; only the read that would leave the config
    // folder is refused.
    EXPECT_EQ(UserSettingService::shared().suiteName(), "../outside.UserDefaults");
    EXPECT_EQ(UserSettingService::shared().userID(), "") << "the standard settings are read instead";
}
