/*
 * Tests the junk scanner: which files under a home folder count as junk, how log file names and
 * folder URLs are read, and that a scan gives the same result on any number of threads. Most tests
 * build a JunkHome, write files at paths relative to it, scan, and compare the found files as a
 * set of relative paths, so the order of the scan's results never matters.
 */
#include "JunkFixture.h"

#include "platform/Vigil/JunkFileScanService.h"
#include "platform/Vigil/JunkRules.h"
#include "platform/Vigil/JunkScanner.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace vantrel;
using vantrel::testing::JunkHome;
using Paths = std::set<std::string>;

// The expected set takes every file under .cache, empty and nested ones included, but from
// .local/state only the names the log rule accepts; Xorg.0.log under .local/share is also expected
// while the .xbel file beside it and .bash_history are not.
TEST(JunkScan, CountsEveryCacheFileButOnlyTheLogFilesOfTheStateFolder)
{
    JunkHome home;
    home.write("home/.cache/a.bin", std::string(10, 'a'));
    home.write("home/.cache/sub/b.bin", std::string(20, 'b'));
    home.write("home/.cache/sub/deep/c", std::string(30, 'c'));
    home.write("home/.cache/empty", "");
    home.write("home/.local/state/app/app.log", "12345");
    home.write("home/.local/state/app/app.log.1", "123456");
    home.write("home/.local/state/app/app.log.2.gz", "1234567");
    home.write("home/.local/state/app/old.log.old", "12345678");
    home.write("home/.local/state/bash/history", "ls -la");
    home.write("home/.local/state/recently-used.xbel", "<xbel/>");
    home.write("home/.local/state/wireplumber/restore-stream", "state");
    home.write("home/.local/state/app.logger", "not a log");
    home.write("home/.local/state/.log", "no name");
    home.write("home/.local/share/xorg/Xorg.0.log", "xorg");
    home.write("home/.local/share/recently-used.xbel", "<xbel/>");
    home.write("home/.bash_history", "history");

    const auto files = home.scan();
    EXPECT_EQ(
        home.relativePaths(files),
        (Paths{"home/.cache/a.bin", "home/.cache/sub/b.bin", "home/.cache/sub/deep/c", "home/.cache/empty",
               "home/.local/state/app/app.log", "home/.local/state/app/app.log.1", "home/.local/state/app/app.log.2.gz",
               "home/.local/state/app/old.log.old", "home/.local/share/xorg/Xorg.0.log"}));
    // Sums fileSize over the found files to check that sizes are reported as well as paths.
    const auto total =
        std::accumulate(files.begin(), files.end(), std::int64_t{0},
                        [](std::int64_t sum, const vigil::FileModel& file) { return sum + file.fileSize; });
    // Cache files give 10+20+30+0 = 60, the four state logs 5+6+7+8 = 26 and "xorg" 4 bytes, so
    // the total is 90.
    EXPECT_EQ(total, 10 + 20 + 30 + 0 + 5 + 6 + 7 + 8 + 4);
}

TEST(JunkRules, LogFileNames)
{
    // Accepted forms are a non-empty name ending in ".log", optionally followed by one of: a
    // number, a number then ".gz", ".gz" alone, or ".old"; other suffixes, suffixes in another
    // order and other letter case are rejected.
    const std::pair<const char*, bool> cases[] = {
        {"app.log", true},     {"app.log.1", true},     {"app.log.12.gz", true},  {"app.log.gz", true},
        {"app.log.old", true}, {".hidden.log", true},   {".log", false},          {"log", false},
        {"app.logger", false}, {"app.log.x", false},    {"app.log.1.bz2", false}, {"history", false},
        {"catalog", false},    {"app.log.gz.1", false}, {"app.LOG", false},       {"app.log.old.gz", false},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(vigil::isLogFileName(name), expected) << name;
    }
}

TEST(JunkRules, FolderURLs)
{
    // Accepted inputs are file URLs with an empty or "localhost" host and plain absolute paths;
    // escapes are decoded byte for byte, even into bytes that are not UTF-8, a trailing slash is
    // dropped and "." and ".." are resolved; other hosts, schemes, relative paths, broken or NUL
    // escapes, a query part and the empty string give no folder.
    const std::pair<const char*, const char*> cases[] = {
        {"file:///home/ada/.cache", "/home/ada/.cache"},
        {"file:///home/ada/.cache/", "/home/ada/.cache"},
        {"file://localhost/home/ada/My%20Logs/", "/home/ada/My Logs"},
        {"file:///home/ada/%E2%82%AC%ff", "/home/ada/\xE2\x82\xAC\xff"},
        {"/home/ada/./x/../.cache", "/home/ada/.cache"},
        {"file:///", "/"},
        {"/", "/"},
        {"file://server/share", nullptr},
        {"http://example.com/x", nullptr},
        {"relative/folder", nullptr},
        {"file:///a%2", nullptr},
        {"file:///a%zz", nullptr},
        {"file:///a%00b", nullptr},
        {"file:///a?b", nullptr},
        {"", nullptr},
    };
    // An absent result is checked with has_value; a present one must equal the expected path
    // exactly.
    for (const auto& [url, expected] : cases) {
        const auto folder = vigil::folderOfURL(url);
        if (expected == nullptr) {
            EXPECT_FALSE(folder.has_value()) << url;
        } else {
            EXPECT_EQ(folder, std::filesystem::path(expected)) << url;
        }
    }
    // What the service hands out reads back as the same folder.
    const std::filesystem::path odd = "/tmp/a b/%\xff\n";
    EXPECT_EQ(vigil::folderOfURL(vigil::fileURL(odd)), odd);
}

TEST(JunkScan, ManyThreadsFindWhatOneThreadFinds)
{
    JunkHome home;
    // Counts each file as it is written so the one-thread result can be checked against a known
    // total, 300 + 150 + 400 = 850.
    std::size_t expected = 0;
    // Wide: more subfolders than the shared queue takes at once.
    for (int i = 0; i < 300; ++i) {
        home.write("home/.cache/wide/f" + std::to_string(i) + "/x.bin", "x");
        ++expected;
    }
    // Deep: further than one thread recurses on its own.
    std::filesystem::path deep = "home/.cache/deep";
    for (int level = 0; level < 150; ++level) {
        deep /= "d";
        // Each level holds one file, so every one of the 150 nested folders is found only by
        // descending through all the ones above it.
        home.write(deep / "y.bin", "yy");
        ++expected;
    }
    for (int top = 0; top < 20; ++top) {
        for (int file = 0; file < 20; ++file) {
            home.write("home/.cache/top" + std::to_string(top) + "/s/" + std::to_string(file), "z");
            ++expected;
        }
    }
    // Only the cache folder is scanned, with the rule that takes every file, so the expected count
    // is exactly the number of files written.
    const std::vector<vigil::JunkFolder> folders{{home.cache(), vigil::JunkRule::everyFile}};
    const auto one = vigil::scanFolders(folders, {.threads = 1});
    const auto many = vigil::scanFolders(folders, {.threads = 8});
    EXPECT_EQ(one.files.size(), expected);
    // Threads may finish in any order, so the two scans are compared as sets of relative paths
    // rather than as ordered lists.
    EXPECT_EQ(home.relativePaths(one.files), home.relativePaths(many.files));
    EXPECT_EQ(one.unreadableFolders, 0u);
    EXPECT_EQ(many.unreadableFolders, 0u);
}

TEST(JunkScan, MissingFoldersAndNoFoldersFindNothing)
{
    JunkHome home;
    // With the cache folder removed, the scan must return an empty result for the missing folder;
    // an empty folder list must too.
    std::filesystem::remove_all(home.cache());
    EXPECT_TRUE(home.scan().empty());
    EXPECT_TRUE(vigil::scanFolders({}).files.empty());
}
