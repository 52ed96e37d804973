/*
 * Checks how a bundle folder gives its Info.plist and the files under its Resources folder. A test
 * folder is either made the main bundle through ScopedRoots or handed straight to the Bundle
 * constructor. Lookups by name, extension and subfolder must land inside Resources or give no
 * answer. A last case reads the bundle the test run points at.
 */
#include "oslinux/files/Bundle.h"
#include "oslinux/files/OsRoot.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

using namespace vantrel::os;

TEST(Bundle, FindsResourcesAndInformationOfTheConfiguredMainBundle)
{
    vantrel::testing::TemporaryFolder folder;
    folder.write("Info.plist", "<plist><dict><key>CFBundleVersion</key><string>7</string></dict></plist>");
    folder.write("Resources/VantrelUI.plist", "<plist><dict/></plist>");
    // The main bundle is taken from the roots set here, so they must be in place before
    // Bundle::mainBundle is called.
    ScopedRoots roots({.mainBundle = folder.path()});

    auto bundle = Bundle::mainBundle();
    EXPECT_EQ(stringForKey(*bundle.infoDictionary(), "CFBundleVersion"), "7");
    EXPECT_EQ(bundle.pathForResource("VantrelUI", "plist"), folder.path() / "Resources/VantrelUI.plist");
    // A name with no file under Resources gives nullopt rather than a path to a file that does not
    // exist.
    EXPECT_EQ(bundle.pathForResource("VantrelUI_Dark", "plist"), std::nullopt);
    EXPECT_EQ(bundle.pathForResource("../Info", "plist"), std::nullopt) << "names never leave Resources";
}

TEST(Bundle, FindsResourcesInFoldersOfResourcesOnly)
{
    vantrel::testing::TemporaryFolder folder;
    folder.write("Info.plist", "<plist><dict/></plist>");
    folder.write("Resources/icons/hicolor/scalable/apps/logo.svg", "<svg/>");
    const Bundle bundle(folder.path());

    EXPECT_EQ(bundle.pathForResource("logo", "svg", "icons/hicolor/scalable/apps"),
              folder.path() / "Resources/icons/hicolor/scalable/apps/logo.svg");
    // The subfolder must be the file's own folder; a parent folder of it is not searched.
    EXPECT_EQ(bundle.pathForResource("logo", "svg", "icons"), std::nullopt);
    EXPECT_EQ(bundle.pathForResource("Info", "plist", ".."), std::nullopt);
    // This starts inside Resources and then climbs two levels out of it, so the whole subfolder is
    // refused.
    EXPECT_EQ(bundle.pathForResource("Info", "plist", "icons/../.."), std::nullopt);
    EXPECT_EQ(bundle.pathForResource("Info", "plist", folder.path().string()), std::nullopt) << "absolute";
}

TEST(Bundle, TheBuiltAgentBundleCarriesTheHostIdentifier)
{
    auto bundle = Bundle::mainBundle(); // the tests run with VANTREL_BUNDLE_DIR set to the build's bundle
    auto info = bundle.infoDictionary();
    ASSERT_TRUE(info) << bundle.root();
    EXPECT_EQ(stringForKey(*info, "Host Bundle Identifier"), "com.corvish.vantrel");
}
