/*
 * Tests the junk cleaner end to end on a throwaway home built by JunkHome. A scan records each
 * file with the device and inode of its folder chain and the file's own identity, and cleanFiles
 * or cleanJunkFile later deletes only files whose recorded identity still matches, walking folders
 * by handle rather than by path. The cases swap folders, links and mounts between the scan and the
 * clean or during it, and change files in ways only some timestamps show. Others stop the clean
 * part way and run it with many threads, as an unprivileged user and on odd names. The report's
 * counts are also checked in the message that describeClean builds.
 */
#include "JunkFixture.h"

#include "platform/Vigil/JunkCleaner.h"
#include "platform/Vigil/JunkFileScanService.h"
#include "platform/Vigil/JunkScanner.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <stop_token>
#include <thread>

using namespace vantrel;
using vantrel::testing::JunkHome;
using vigil::JunkFileScanService;
using Status = JunkFileScanService::DeleteStatus;
namespace fs = std::filesystem;

namespace {

// True when part occurs anywhere in text; used to check one sentence inside a longer clean
// message.
bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// A bind mount for one test, detached when it ends.
class BindMount {
public:
    BindMount(const fs::path& source, const fs::path& target) : target_(target)
    {
        // errno is saved right after the call so a skipped test can say why mounting failed; it
        // means something only when mounted_ is false.
        mounted_ = ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
        error_ = errno;
    }
    ~BindMount()
    {
        // MNT_DETACH unmounts lazily, so teardown does not fail while something still holds the
        // target open.
        if (mounted_) {
            ::umount2(target_.c_str(), MNT_DETACH);
        }
    }
    // Copies are deleted so that a given target is unmounted by one object only.
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;
    bool mounted() const { return mounted_; }
    int error() const { return error_; }

private:
    fs::path target_;
    bool mounted_ = false;
    int error_ = 0;
};

} // namespace

TEST(JunkClean, DeletesTheUnchangedFilesAndKeepsFoldersAndEverythingElse)
{
    JunkHome home;
    home.write("home/.cache/a.bin", std::string(1500, 'a'));
    home.write("home/.cache/sub/deep/b.bin", "b");
    home.write("home/.local/state/app/app.log", "log");
    home.write("home/.local/state/bash/history", "ls");

    // Three files are deleted, 1500 + 1 + 3 = 1504 bytes, shown as 2 KB; the history file under
    // state is not taken.
    const auto [status, message] = JunkFileScanService::cleanJunkFile(home.scan());
    EXPECT_EQ(status, Status::completed);
    EXPECT_EQ(message, "Deleted 3 files (2 KB).");
    EXPECT_FALSE(fs::exists(home.cache() / "a.bin"));
    EXPECT_FALSE(fs::exists(home.cache() / "sub/deep/b.bin"));
    EXPECT_FALSE(fs::exists(home.state() / "app/app.log"));
    // Deleting files leaves their folders in place, even ones now empty.
    EXPECT_TRUE(fs::is_directory(home.cache() / "sub/deep"));
    EXPECT_TRUE(fs::exists(home.state() / "bash/history"));

    // An empty list is a completed clean with a message of its own.
    EXPECT_EQ(JunkFileScanService::cleanJunkFile({}),
              std::make_pair(Status::completed, std::string("Nothing to clean.")));
}

TEST(JunkClean, NeverFollowsALinkToAFileOrAFolderOutside)
{
    JunkHome home;
    const auto secret = home.write("outside/secret.txt", "keep me");
    const auto secretLog = home.write("outside/secret.log", "keep me too");
    home.write("outside/folder/inner.bin", "and me");
    // Links to an outside file, an outside folder and an outside .log are all left out by the
    // scan, and the links themselves survive the clean.
    fs::create_symlink(secret, home.cache() / "file-link");
    fs::create_symlink(home.outside() / "folder", home.cache() / "folder-link");
    fs::create_symlink(secretLog, home.state() / "link.log");
    home.write("home/.cache/real.bin", "junk");

    const auto files = home.scan();
    EXPECT_EQ(home.relativePaths(files), std::set<std::string>{"home/.cache/real.bin"});
    EXPECT_EQ(JunkFileScanService::cleanJunkFile(files).first, Status::completed);
    EXPECT_TRUE(fs::exists(secret));
    EXPECT_TRUE(fs::exists(secretLog));
    EXPECT_TRUE(fs::exists(home.outside() / "folder/inner.bin"));
    EXPECT_TRUE(fs::is_symlink(home.cache() / "file-link"));
    EXPECT_TRUE(fs::is_symlink(home.cache() / "folder-link"));
}

TEST(JunkClean, AFolderSwappedBetweenScanAndCleanIsNotEntered)
{
    enum class Swap { linkToTheMovedFolder, otherFolderOfTheSameName };
    for (const auto swap : {Swap::linkToTheMovedFolder, Swap::otherFolderOfTheSameName}) {
        SCOPED_TRACE(swap == Swap::linkToTheMovedFolder ? "link" : "other folder");
        JunkHome home;
        home.write("home/.cache/victim/one.bin", "1");
        home.write("home/.cache/victim/nested/two.bin", "22");
        home.write("home/.cache/other.bin", "3");
        const auto files = home.scan();
        ASSERT_EQ(files.size(), 3u);

        // The very files the scan found now live outside: only the walk by handles protects them.
        fs::rename(home.cache() / "victim", home.outside() / "victim");
        // In both swaps, a link where the folder was or a new real folder holding files of the
        // same names and sizes, the recorded folder identity no longer matches.
        if (swap == Swap::linkToTheMovedFolder) {
            fs::create_symlink(home.outside() / "victim", home.cache() / "victim");
        } else {
            home.write("home/.cache/victim/one.bin", "1");
            home.write("home/.cache/victim/nested/two.bin", "22");
        }

        const auto [status, message] = JunkFileScanService::cleanJunkFile(files);
        EXPECT_EQ(status, Status::completed);
        // Only other.bin, 1 byte, is deleted. The two files under victim count as changed, both at
        // their new place outside and as the same-named files in the new folder.
        EXPECT_EQ(message, "Deleted 1 file (1 byte). Kept 2 files that changed since the scan.");
        EXPECT_TRUE(fs::exists(home.outside() / "victim/one.bin"));
        EXPECT_TRUE(fs::exists(home.outside() / "victim/nested/two.bin"));
        EXPECT_TRUE(fs::exists(home.cache() / "victim/one.bin"));
        EXPECT_FALSE(fs::exists(home.cache() / "other.bin"));
    }
}

TEST(JunkClean, AFolderIsTheScannedOneOnlyWithTheSameDeviceAndInode)
{
    // Another folder's files are not judged at all: kept as changed, even one that is gone.
    struct Case {
        const char* name;
        std::uint64_t otherDevice;
        std::uint64_t otherInode;
        bool fileGone;
        std::size_t deleted;
        std::size_t keptChanged;
        std::size_t alreadyGone;
    };
    // The columns are the device and inode offsets added to the recorded sub folder, whether the
    // file is removed first, and the expected deleted, kept-changed and already-gone counts. With
    // both offsets 0 the record matches, so the file is deleted or, if gone, counted as already
    // gone. With any offset the folder is foreign, and its file is kept as changed even when it no
    // longer exists.
    const Case cases[] = {{"the scanned folder", 0, 0, false, 1, 0, 0},
                          {"the scanned folder, its file gone", 0, 0, true, 0, 0, 1},
                          {"a folder of the same inode on another device", 1, 0, false, 0, 1, 0},
                          {"a folder of the same inode on another device, the file gone", 1, 0, true, 0, 1, 0},
                          {"another folder on the same device, the file gone", 0, 1, true, 0, 1, 0}};
    for (const auto& [name, otherDevice, otherInode, fileGone, deleted, keptChanged, alreadyGone] : cases) {
        SCOPED_TRACE(name);
        JunkHome home;
        const auto file = home.write("home/.cache/sub/junk.bin", "junk");
        std::error_code error;
        const auto cache = os::openFolder(home.cache(), error);
        const auto cacheStatus = os::statusOf(cache, error);
        const auto subStatus = os::statusAt(cache, "sub", error);
        const auto fileStatus = os::statusAtPath(file, error);
        ASSERT_TRUE(cacheStatus && subStatus && fileStatus);
        // The scan's record of the folder, as if it had found a folder of another identity there.
        vigil::JunkFileList files;
        // The list is built by hand: the cache by its full path with noFolder as parent, sub named
        // relative to it, and the file named relative to sub with its real identity.
        const auto top = files.addFolder(vigil::noFolder, home.cache().string(), cacheStatus->identity.device,
                                         cacheStatus->identity.inode);
        const auto sub = files.addFolder(top, "sub", subStatus->identity.device + otherDevice,
                                         subStatus->identity.inode + otherInode);
        files.addFile(sub, "junk.bin", fileStatus->identity);
        if (fileGone) {
            fs::remove(file);
        }
        const auto report = vigil::cleanFiles(files);
        EXPECT_EQ(report.deletedFiles, deleted);
        EXPECT_EQ(report.keptChanged, keptChanged);
        EXPECT_EQ(report.alreadyGone, alreadyGone);
        // The file should still exist exactly when it was never removed and the clean deleted
        // nothing.
        EXPECT_EQ(fs::exists(file), !fileGone && deleted == 0);
    }
}

TEST(JunkClean, KeepsEveryFileChangedSinceTheScan)
{
    JunkHome home;
    const auto file = [&](const char* name) { return home.write(fs::path("home/.cache") / name, "original"); };
    const auto appended = file("appended");
    const auto rewritten = file("rewritten");
    const auto restamped = file("restamped");
    const auto replaced = file("replaced");
    const auto linked = file("linked");
    const auto folder = file("folder");
    const auto removed = file("removed");
    const auto unchanged = file("unchanged");
    const auto outsideFile = home.write("outside/target", "original");
    const auto files = home.scan();
    ASSERT_EQ(files.size(), 8u);

    // The appended file changes size, the plainest change.
    std::ofstream(appended, std::ios::app) << "more";
    // Same size, and the modification time put back: only the status-change time tells.
    const auto restampedTime = fs::last_write_time(restamped);
    std::ofstream(restamped) << "ORIGINAL";
    fs::last_write_time(restamped, restampedTime);
    std::ofstream(rewritten) << "ORIGINAL"; // same size, new content and time
    fs::last_write_time(rewritten, fs::last_write_time(rewritten) + std::chrono::seconds(10));
    const auto replacedTime = fs::last_write_time(replaced);
    const auto replacement = home.write("home/.cache/replacement", "original"); // a new inode, same size and time
    fs::last_write_time(replacement, replacedTime);
    fs::rename(replacement, replaced);
    // linked becomes a symlink to an outside file with the same content, and folder becomes a
    // directory, so the kind of entry changes.
    fs::remove(linked);
    fs::create_symlink(outsideFile, linked);
    fs::remove(folder);
    fs::create_directory(folder);
    // A removed file counts as already gone, not as changed.
    fs::remove(removed);

    const auto report = vigil::cleanFiles(files);
    // Of the eight scanned files only unchanged is deleted, 8 bytes, the length of "original"; six
    // are kept as changed and one is already gone.
    EXPECT_EQ(report.deletedFiles, 1u);
    EXPECT_EQ(report.keptChanged, 6u);
    EXPECT_EQ(report.alreadyGone, 1u);
    EXPECT_EQ(report.failures(), 0u);
    for (const auto& kept : {appended, rewritten, restamped, replaced, linked, folder, outsideFile}) {
        // symlink_status checks the link itself, so a kept link counts even if its target were
        // gone.
        EXPECT_TRUE(fs::exists(fs::symlink_status(kept))) << kept;
    }
    EXPECT_FALSE(fs::exists(unchanged));
    EXPECT_EQ(vigil::describeClean(report),
              "Deleted 1 file (8 bytes). Kept 6 files that changed since the scan. 1 file already gone.");
}

namespace {

// Counts the regular files below a folder, stopping quietly at the first error, including a folder
// that does not exist, which gives 0.
std::size_t filesBelow(const fs::path& folder)
{
    std::size_t count = 0;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        count += it->is_regular_file() ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(JunkClean, AFolderMovedOutOfTheCacheIsNotEmptiedAtItsNewPlace)
{
    struct Case {
        const char* moved; // below the home, as the scan saw it
        bool duringTheClean;
    };
    // Each of the three depths is moved either before the clean or from the hook before the third
    // removal. One thread makes the third call come at a fixed point.
    const Case cases[] = {
        {".cache/mid/deep", false}, {".cache/mid", false}, {".cache", false},
        {".cache/mid/deep", true},  {".cache/mid", true},  {".cache", true},
    };
    for (const auto& [moved, duringTheClean] : cases) {
        SCOPED_TRACE(std::string(moved) + (duringTheClean ? " during the clean" : " before the clean"));
        JunkHome home;
        for (int i = 0; i < 20; ++i) {
            home.write("home/.cache/mid/deep/f" + std::to_string(i) + ".bin", "x");
        }
        home.write("home/.cache/a.bin", "a");
        const auto files = home.scan();
        ASSERT_EQ(files.size(), 21u);

        const auto source = home.home() / moved;
        const auto destination = home.outside() / "Documents/moved";
        fs::create_directories(destination.parent_path());
        std::size_t filesWhenMoved = 0;
        // The count at the new place is taken right after the rename, so any file the clean
        // removes later shows up as a drop.
        const auto move = [&] {
            fs::rename(source, destination);
            filesWhenMoved = filesBelow(destination);
        };
        int calls = 0;
        vigil::CleanOptions options{.threads = 1};
        if (duringTheClean) {
            options.beforeRemoving = [&](const vigil::FileModel&) {
                if (++calls == 3) {
                    move();
                }
            };
        } else {
            move();
        }
        const auto report = vigil::cleanFiles(files, options);
        EXPECT_GT(filesWhenMoved, 0u);
        // No file may be deleted from the moved folder after the move, at any of the depths.
        EXPECT_EQ(filesBelow(destination), filesWhenMoved);
        // Each of the 21 files falls into exactly one of the four counts, and refusals are the
        // only failures allowed.
        EXPECT_EQ(report.deletedFiles + report.keptChanged + report.alreadyGone + report.keptRefused, 21u);
        EXPECT_EQ(report.failures() - report.keptRefused, 0u);
    }
}

TEST(JunkClean, AFolderMovedOutWhileTheCleanRunsLosesAtMostTheFileEachThreadIsDeleting)
{
    // No rename can be kept from landing between the last check and the unlink: each
    // thread may lose the one file it is deleting then, never the rest of the folder.
    constexpr unsigned threads = 4;
    constexpr int rounds = 12;
    int caughtMidClean = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        JunkHome home;
        for (int folder = 0; folder < 4; ++folder) {
            // Four folders of 1500 files give 6000, enough work for the move to land in the middle
            // of the clean.
            for (int i = 0; i < 1500; ++i) {
                home.write("home/.cache/big/d" + std::to_string(folder) + "/f" + std::to_string(i), "x");
            }
        }
        const auto files = home.scan();
        ASSERT_EQ(files.size(), 6000u);
        const auto destination = home.outside() / "Documents/big";
        fs::create_directories(destination.parent_path());

        // The move is let go once the clean has reached a file further in at each
        // round, so that it lands while the threads delete, however fast or slow
        // the machine (or a sanitizer) makes them; it then races them freely.
        std::size_t filesWhenMoved = 0;
        std::atomic<int> reached{0};
        std::atomic<bool> letGo{false};
        // The move is released after 50 removals in round 0, 450 in round 1, and so on up to 4450
        // in round 11.
        const int moveAt = 50 + 400 * round;
        std::jthread mover([&] {
            // The mover blocks on the atomic until either the hook or the code after the clean
            // sets it.
            letGo.wait(false);
            fs::rename(home.cache() / "big", destination);
            filesWhenMoved = filesBelow(destination);
        });
        vigil::CleanOptions options{.threads = threads};
        options.beforeRemoving = [&](const vigil::FileModel&) {
            if (++reached == moveAt) {
                letGo = true;
                letGo.notify_one();
            }
        };
        const auto report = vigil::cleanFiles(files, options);
        letGo = true; // a clean that ended before the mark still lets the mover finish
        letGo.notify_one();
        mover.join();
        // Files kept as changed show the folder vanished under a running clean, so this round
        // really raced.
        if (report.keptChanged > 0) {
            ++caughtMidClean;
        }
        // At most one file per thread, 4 here, may vanish from the moved folder after the move.
        EXPECT_LE(filesWhenMoved - filesBelow(destination), threads)
            << "deleted " << report.deletedFiles << ", kept " << report.keptChanged;
    }
    // Most rounds must have moved the folder while the clean ran, or the test shows nothing.
    EXPECT_GE(caughtMidClean, rounds / 2);
}

TEST(JunkClean, AStopEndsTheCleanBetweenTwoFilesAndCountsWhatIsLeft)
{
    JunkHome home;
    for (int i = 0; i < 30; ++i) {
        // 30 files of 2 bytes each, spread over three folders.
        home.write("home/.cache/sub" + std::to_string(i % 3) + "/f" + std::to_string(i), "xx");
    }
    const auto files = home.scan();
    ASSERT_EQ(files.size(), 30u);
    std::stop_source stop;
    int calls = 0;
    // With one thread the hook runs before each removal. The stop asked for on the eighth call
    // spares that file, so 7 are deleted (14 bytes) and 23 remain.
    const auto report = vigil::cleanFiles(
        files, {.threads = 1, .stop = stop.get_token(), .beforeRemoving = [&](const vigil::FileModel&) {
                    if (++calls == 8) {
                        stop.request_stop();
                    }
                }});
    EXPECT_EQ(report.deletedFiles, 7u);
    EXPECT_EQ(report.left, 23u);
    EXPECT_EQ(filesBelow(home.cache()), 23u);
    EXPECT_EQ(vigil::describeClean(report), "Deleted 7 files (14 bytes). Stopped with 23 files left.");

    std::stop_source stopped;
    stopped.request_stop();
    // A token that is already stopped deletes nothing and reports all 30 files as left, with Zero
    // KB as the size.
    const auto [status, message] = JunkFileScanService::cleanJunkFile(files, stopped.get_token());
    EXPECT_EQ(status, Status::stopped);
    EXPECT_EQ(message, "Deleted 0 files (Zero KB). Stopped with 30 files left.");
    // A stopped scan returns no files either.
    EXPECT_EQ(
        vigil::scanFolders({{home.cache(), vigil::JunkRule::everyFile}}, {.stop = stopped.get_token()}).files.size(),
        0u);
}

TEST(JunkClean, NeverCrossesIntoAFileSystemMountedInsideTheCache)
{
    JunkHome home;
    home.write("outside/mounted/precious.bin", "precious");
    home.write("outside/decoy/kept.bin", "kept");
    home.write("outside/single.bin", "single");
    home.write("home/.cache/file-mount.bin", "placeholder");
    fs::create_directories(home.cache() / "mnt");
    home.write("home/.cache/later/kept.bin", "kept");
    home.write("home/.cache/plain.bin", "plain");

    // If the first bind mount fails, for lack of privilege for example, the whole test is skipped
    // instead of failed.
    BindMount before(home.outside() / "mounted", home.cache() / "mnt");
    if (!before.mounted()) {
        GTEST_SKIP() << "mounting is not permitted here (errno " << before.error() << ")";
    }
    // A bind mount of the same file system keeps the device number: only the mount root shows it.
    BindMount file(home.outside() / "single.bin", home.cache() / "file-mount.bin");
    ASSERT_TRUE(file.mounted());
    const auto files = home.scan();
    // Neither the file under the mounted folder nor the file mount point is listed.
    EXPECT_EQ(home.relativePaths(files),
              (std::set<std::string>{"home/.cache/later/kept.bin", "home/.cache/plain.bin"}));

    // A mount laid over a scanned folder after the scan, showing a file of the same name and size.
    BindMount after(home.outside() / "decoy", home.cache() / "later");
    ASSERT_TRUE(after.mounted());
    const auto [status, message] = JunkFileScanService::cleanJunkFile(files);
    EXPECT_EQ(status, Status::completed);
    // The decoy mounted over later hides the scanned kept.bin, so that file counts as changed,
    // while plain.bin outside any mount is deleted.
    EXPECT_TRUE(contains(message, "Kept 1 file that changed since the scan.")) << message;
    EXPECT_TRUE(fs::exists(home.outside() / "mounted/precious.bin"));
    EXPECT_TRUE(fs::exists(home.outside() / "decoy/kept.bin"));
    EXPECT_TRUE(fs::exists(home.outside() / "single.bin"));
    EXPECT_FALSE(fs::exists(home.cache() / "plain.bin"));
}

TEST(JunkClean, ManyThreadsDeleteWhatOneThreadWouldOnAWideAndDeepTree)
{
    for (const unsigned threads : {1u, 8u}) {
        SCOPED_TRACE(threads);
        JunkHome home;
        std::size_t expected = 0;
        for (int i = 0; i < 300; ++i) {
            home.write("home/.cache/wide/f" + std::to_string(i) + "/x.bin", "x");
            ++expected;
        }
        fs::path deep = "home/.cache/deep";
        // A chain 150 folders deep with one 1-byte file at each level, beside 300 single-file
        // folders.
        for (int level = 0; level < 150; ++level) {
            deep /= "d";
            home.write(deep / "y.bin", "y");
            ++expected;
        }
        // changed.bin is scanned, then appended to, so each thread count must keep it alone. Every
        // other file is 1 byte, so the bytes deleted equal the files deleted.
        home.write("home/.cache/wide/f7/changed.bin", "before");
        const auto files = vigil::scanFolders({{home.cache(), vigil::JunkRule::everyFile}}, {.threads = threads});
        ASSERT_EQ(files.files.size(), expected + 1);
        std::ofstream(home.cache() / "wide/f7/changed.bin", std::ios::app) << " and after";

        const auto report = vigil::cleanFiles(files.files, {.threads = threads});
        EXPECT_EQ(report.deletedFiles, expected);
        EXPECT_EQ(report.deletedBytes, static_cast<std::int64_t>(expected));
        EXPECT_EQ(report.keptChanged, 1u);
        EXPECT_EQ(report.failures(), 0u);
        EXPECT_TRUE(fs::exists(home.cache() / "wide/f7/changed.bin"));
        // The deepest folder survives, so even an emptied chain of folders is never removed.
        EXPECT_TRUE(fs::is_directory(home.cache() / deep.lexically_relative("home/.cache")));
    }
}

TEST(JunkClean, OddNamesAreFoundAndDeletedAsThemselves)
{
    JunkHome home;
    // The name holds a newline, a space and raw high bytes, and serves as both a folder and a file
    // name, so paths must match byte for byte.
    const std::string odd = "new\nline \xff\xfe name";
    home.write(fs::path("home/.cache") / odd / (odd + ".bin"), "odd");
    home.write(fs::path("home/.local/state") / ("x\n\xff" + std::string(".log")), "log");
    home.write(fs::path("home/.cache") / "plain", "keep the folder walk honest");

    const auto files = home.scan();
    EXPECT_EQ(home.relativePaths(files), (std::set<std::string>{"home/.cache/" + odd + "/" + odd + ".bin",
                                                                "home/.local/state/x\n\xff.log", "home/.cache/plain"}));
    const auto [status, message] = JunkFileScanService::cleanJunkFile(files);
    EXPECT_EQ(status, Status::completed) << message;
    EXPECT_FALSE(fs::exists(home.cache() / odd / (odd + ".bin")));
    EXPECT_FALSE(fs::exists(home.state() / "x\n\xff.log"));
    EXPECT_TRUE(fs::is_directory(home.cache() / odd));
}

namespace {

// Runs as an ordinary user: what it finds wrong comes back as text.
std::string checkUnreadableAndUndeletable(const JunkHome& home)
{
    std::string problems;
    // As the unprivileged user, locked cannot be read and counts once, and read-only can be listed
    // but not changed. So stuck.bin is found but refused, and only free.bin (4 bytes) is deleted.
    const auto report = vigil::scanFolders({{home.cache(), vigil::JunkRule::everyFile}});
    if (report.unreadableFolders != 1) {
        problems += "unreadable folders: " + std::to_string(report.unreadableFolders) + "; ";
    }
    const auto found = home.relativePaths(report.files);
    if (found != std::set<std::string>{"home/.cache/read-only/stuck.bin", "home/.cache/free.bin"}) {
        problems += "found " + std::to_string(found.size()) + " files; ";
    }
    const auto [status, message] = JunkFileScanService::cleanJunkFile(report.files);
    // A clean with a refused file ends as partiallyFailed, not completed.
    if (status != Status::partiallyFailed) {
        problems += "status " + std::string(vigil::caseName(status)) + "; ";
    }
    if (message != "Deleted 1 file (4 bytes). Could not delete 1 file: permission denied.") {
        problems += "message: " + message + "; ";
    }
    if (!fs::exists(home.cache() / "read-only/stuck.bin") || fs::exists(home.cache() / "free.bin")) {
        problems += "wrong files deleted; ";
    }
    return problems;
}

// lchown changes links themselves, not their targets. An ASSERT inside this void helper returns
// only from the helper, so the test goes on after a failure.
void changeOwner(const fs::path& top, uid_t user, gid_t group)
{
    ASSERT_EQ(::lchown(top.c_str(), user, group), 0);
    for (const auto& entry : fs::recursive_directory_iterator(top)) {
        ASSERT_EQ(::lchown(entry.path().c_str(), user, group), 0) << entry.path();
    }
}

} // namespace

TEST(JunkClean, UnreadableFoldersAndUndeletableFilesAreCountedNotThrown)
{
    JunkHome home;
    home.write("home/.cache/locked/hidden.bin", "hidden");
    home.write("home/.cache/read-only/stuck.bin", "stuck");
    home.write("home/.cache/free.bin", "free");

    // An ordinary user runs the check directly. The modes are cut after the files are written,
    // since writing needs the folders open.
    if (::geteuid() != 0) {
        fs::permissions(home.cache() / "locked", fs::perms::none);
        fs::permissions(home.cache() / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(checkUnreadableAndUndeletable(home), "");
        return;
    }
    // Root passes every permission check; an ordinary user in a child process does not.
    constexpr uid_t nobody = 65534;
    // The tree is given to nobody before the modes are cut, so the child, running as that user,
    // meets the same owner permissions.
    changeOwner(home.root(), nobody, nobody);
    fs::permissions(home.cache() / "locked", fs::perms::none);
    fs::permissions(home.cache() / "read-only", fs::perms::owner_read | fs::perms::owner_exec);

    std::array<int, 2> pipe{};
    ASSERT_EQ(::pipe(pipe.data()), 0);
    // Only the forked child drops to nobody, and the parent keeps its root rights.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        // Supplementary groups go first and setgid comes before setuid, since after setuid the
        // process could no longer change its groups; exit code 3 marks a failed drop.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
            ::_exit(3);
        }
        // Problems travel back as text through the pipe, because a gtest failure raised in the
        // child would not reach the parent's report.
        const auto problems = checkUnreadableAndUndeletable(home);
        // _exit skips the child's copy of exit handlers and gtest teardown; code 4 marks a short
        // write.
        const bool written =
            ::write(pipe[1], problems.data(), problems.size()) == static_cast<ssize_t>(problems.size());
        ::_exit(written ? 0 : 4);
    }
    ::close(pipe[1]);
    std::string problems;
    std::array<char, 512> chunk{};
    // Reads until end of file, which comes once the child exits and its write end closes. The
    // parent closed its own write end above, or the read would never end.
    for (ssize_t count; (count = ::read(pipe[0], chunk.data(), chunk.size())) > 0;) {
        problems.append(chunk.data(), static_cast<std::size_t>(count));
    }
    ::close(pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have exited normally with 0 and sent no problems.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(problems, "");
}
