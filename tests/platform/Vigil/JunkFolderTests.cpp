// Which folders the scan and the clean may work in: only the user's own cache,
// state and log folders, whatever the XDG variables name.

#include "JunkFixture.h"
#include "support/CommandRun.h"

#include "platform/Vigil/JunkCleaner.h"
#include "platform/Vigil/JunkFileScanService.h"
#include "platform/Vigil/JunkFolderCheck.h"
#include "platform/Vigil/JunkScanner.h"

#include <gtest/gtest.h>

#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

using namespace vantrel;
using vantrel::testing::JunkHome;
using vigil::JunkFileScanService;
namespace fs = std::filesystem;

namespace {

constexpr uid_t nobody = 65534;

bool mentions(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// The home's variables with some of them pointing elsewhere.
os::Roots rootsOf(const JunkHome& home, std::map<std::string, std::string> changed)
{
    std::map<std::string, std::string> environment{{"HOME", home.home().string()},
                                                   {"XDG_CACHE_HOME", home.cache().string()},
                                                   {"XDG_STATE_HOME", home.state().string()},
                                                   {"XDG_DATA_HOME", (home.home() / ".local/share").string()}};
    for (auto& [name, value] : changed) {
        environment[name] = std::move(value);
    }
    return os::Roots{.environment = std::move(environment)};
}

} // namespace

TEST(JunkFolders, FoldersThatAreNotTheUsersOwnCacheAreRefusedWithTheReason)
{
    JunkHome home;
    const bool root = ::geteuid() == 0;
    const auto folder = [&](const char* name, fs::perms permissions) {
        const auto path = home.outside() / name;
        home.write(fs::path("outside") / name / "file.bin", "junk");
        fs::permissions(path, permissions);
        return path;
    };
    const auto groupWritable = folder("group-writable", fs::perms::owner_all | fs::perms::group_all);
    const auto worldWritable = folder("world-writable", fs::perms::all);
    const auto othersFolder = folder("others", fs::perms::owner_all);
    fs::create_symlink(home.home(), home.outside() / "link-to-home");
    fs::create_symlink("/etc", home.outside() / "link-to-etc");
    fs::create_symlink(home.outside() / "link-to-etc", home.outside() / "link-to-link");
    fs::create_symlink(worldWritable, home.outside() / "others-link");
    // Another user's link on the way to a folder of the user's, directly or in an own link's target.
    home.write("outside/own/cache/file.bin", "junk");
    fs::create_symlink(home.outside() / "own", home.outside() / "others-mid");
    fs::create_symlink(home.outside() / "others-mid", home.outside() / "own-link-via-others");
    fs::create_symlink(home.outside() / "others-mid/cache", home.outside() / "own-link-through-others");
    if (root) {
        ASSERT_EQ(::lchown((home.outside() / "others-mid").c_str(), nobody, nobody), 0);
        // The private group of root is root's; a group of others makes the write permission a risk.
        ASSERT_EQ(::chown(groupWritable.c_str(), 0, nobody), 0);
        ASSERT_EQ(::chown(othersFolder.c_str(), nobody, nobody), 0);
        ASSERT_EQ(::lchown((home.outside() / "others-link").c_str(), nobody, nobody), 0);
    }
    home.write("home/notes.txt", "precious");

    struct Case {
        fs::path folder;
        const char* reason;
        bool onlyAsRoot = false;
    };
    const Case cases[] = {
        {"/", "a system folder"},
        {"/etc", "a system folder"},
        {"/etc/ssl", "inside a system folder"},
        {"/usr", "a system folder"},
        {"/var/lib", "inside a system folder"},
        {"/tmp", "a system folder"},
        {"/var/tmp", "a system folder"},
        {home.home(), "the home folder"},
        {home.root(), "holds the home folder"},
        {home.outside() / "link-to-home", "the home folder"},
        {home.outside() / "link-to-etc", "a system folder"},
        {home.outside() / "link-to-link", "a link to a link"},
        {worldWritable, "writable by every user"},
        {groupWritable, "writable by its group", true},
        {othersFolder, "owned by another user", true},
        {home.outside() / "others-link", "a link owned by another user", true},
        {"/root", "a system folder", true},
        {home.outside() / "others-mid/cache", "a link owned by another user", true},
        {home.outside() / "own-link-via-others/cache", "a link owned by another user", true},
        {home.outside() / "own-link-through-others", "a link owned by another user", true},
    };
    for (const auto& [path, reason, onlyAsRoot] : cases) {
        if (onlyAsRoot && !root) {
            continue;
        }
        SCOPED_TRACE(path);
        const auto report = vigil::scanFolders({{path, vigil::JunkRule::everyFile}});
        EXPECT_TRUE(report.files.empty()) << report.files.size() << " files";
        ASSERT_EQ(report.refusedFolders.size(), 1u);
        EXPECT_EQ(report.refusedFolders.front().folder, path);
        EXPECT_EQ(report.refusedFolders.front().reason, reason);
    }
}

TEST(JunkFolders, TheUsersOwnFoldersOutsideTheHomeAndAMovedCacheAreScannedAndCleaned)
{
    JunkHome home;
    home.write("outside/tmp-cache/a.bin", "aa");
    {
        os::ScopedRoots roots(rootsOf(home, {{"XDG_CACHE_HOME", (home.outside() / "tmp-cache").string()}}));
        EXPECT_EQ(home.relativePaths(home.scan()), std::set<std::string>{"outside/tmp-cache/a.bin"});
    }
    // The user's own links on the way are followed.
    fs::create_symlink(home.outside(), home.outside() / "own-mid");
    fs::create_symlink("own-mid/tmp-cache", home.outside() / "own-link");
    for (const auto& cache : {home.outside() / "own-mid/tmp-cache", home.outside() / "own-link"}) {
        SCOPED_TRACE(cache);
        const auto report = vigil::scanFolders({{cache, vigil::JunkRule::everyFile}});
        EXPECT_TRUE(report.refusedFolders.empty()) << report.refusedFolders.front().reason;
        EXPECT_EQ(report.files.size(), 1u);
    }

    // The cache moved to another disk, the user's link left in its place.
    fs::remove_all(home.cache());
    home.write("outside/disk/cache/b.bin", "bbb");
    home.write("outside/disk/cache/sub/c.bin", "c");
    fs::create_symlink(home.outside() / "disk/cache", home.cache());
    const auto files = home.scan();
    EXPECT_EQ(home.relativePaths(files), (std::set<std::string>{"home/.cache/b.bin", "home/.cache/sub/c.bin"}));
    const auto [status, message] = JunkFileScanService::cleanJunkFile(files);
    EXPECT_EQ(status, JunkFileScanService::DeleteStatus::completed) << message;
    EXPECT_EQ(message, "Deleted 2 files (4 bytes).");
    EXPECT_TRUE(fs::is_symlink(home.cache()));
    EXPECT_FALSE(fs::exists(home.outside() / "disk/cache/b.bin"));
}

TEST(JunkFolders, ACacheNamingTheHomeIsNoCacheAndTheStateFolderKeepsItsRule)
{
    JunkHome home;
    home.write("home/notes.txt", "precious");
    home.write("home/.local/state/history", "precious");
    home.write("home/.local/state/app.log", "log");
    const auto link = home.outside() / "home-link";
    fs::create_symlink(home.home(), link);
    const std::pair<fs::path, fs::path> homeAndCache[] = {
        {home.home(), home.home()}, {home.home(), link}, {home.home(), home.root()}, {link, home.home()}};
    for (const auto& [homeFolder, cache] : homeAndCache) {
        SCOPED_TRACE(homeFolder.string() + " " + cache.string());
        os::ScopedRoots roots(rootsOf(home, {{"HOME", homeFolder.string()}, {"XDG_CACHE_HOME", cache.string()}}));
        EXPECT_EQ(home.relativePaths(home.scan()), std::set<std::string>{"home/.local/state/app.log"});
    }
}

TEST(JunkFolders, OverlappingFoldersAreScannedOnce)
{
    JunkHome home;
    home.write("home/.cache/a.bin", "a");
    home.write("home/.cache/state/app.log", "log");
    home.write("home/.cache/state/other.bin", "other");
    for (const auto& state : {home.cache() / "state", home.cache()}) {
        SCOPED_TRACE(state);
        os::ScopedRoots roots(rootsOf(home, {{"XDG_STATE_HOME", state.string()}}));
        const auto files = home.scan();
        EXPECT_EQ(files.size(), 3u);
        EXPECT_EQ(home.relativePaths(files).size(), 3u);
    }
}

TEST(JunkFolders, TheCleanChecksTheFolderAgain)
{
    JunkHome home;
    home.write("home/.cache/a.bin", "a");
    const auto files = home.scan();
    ASSERT_EQ(files.size(), 1u);
    fs::permissions(home.cache(), fs::perms::all);

    const auto [status, message] = JunkFileScanService::cleanJunkFile(files);
    EXPECT_EQ(status, JunkFileScanService::DeleteStatus::failed);
    EXPECT_EQ(message, "Deleted 0 files (Zero KB). Kept 1 file in folders that are not your own cache or log folders.");
    EXPECT_TRUE(fs::exists(home.cache() / "a.bin"));
}

TEST(JunkFolders, TheCommandCleansNothingInASystemFolderMountedElsewhere)
{
    if (::geteuid() != 0 || std::system("command -v unshare >/dev/null") != 0) {
        GTEST_SKIP() << "needs root and unshare for a private mount";
    }
    // Read-only, or a file system of its own, in a mount namespace of its own: even a broken check could delete
    // nothing of the system's. The last is /boot/efi's shape: a file system mounted inside a system tree, a
    // subfolder of it bound elsewhere.
    constexpr const char* bindReadOnly = "mount -o bind,ro \"$3\" \"$0\"";
    constexpr const char* bindSubfolderOfMount =
        "mount -t tmpfs tmpfs \"$3\" && mkdir \"$3/sub\" && touch \"$3/sub/f1\" \"$3/sub/f2\" \"$3/sub/f3\" && "
        "mount --bind \"$3/sub\" \"$0\"";
    struct Case {
        const char* mount;
        const char* systemFolder;
        const char* reason;
    };
    const Case cases[] = {{bindReadOnly, "/etc", "a system folder"},
                          {bindReadOnly, "/etc/ssl", "inside a system folder"},
                          {bindReadOnly, "/usr/share/doc", "inside a system folder"},
                          {bindSubfolderOfMount, "/var/cache", "inside a system folder"}};
    for (const auto& [mount, systemFolder, reason] : cases) {
        SCOPED_TRACE(systemFolder);
        JunkHome home;
        const auto bound = home.outside() / "bound";
        fs::create_directories(bound);
        const std::string command = "unshare --mount sh -c 'mount --make-rprivate / && " + std::string(mount) +
                                    " && exec env HOME=\"$1\" XDG_CACHE_HOME=\"$0\" \"$2\" junk clean --yes' '" +
                                    bound.string() + "' '" + home.home().string() + "' '" + VANTREL_AGENT_BINARY +
                                    "' '" + systemFolder + "' 2>&1";
        const auto [exitCode, output] = vantrel::testing::runCommand(command);
        if (mentions(output, "mount:") || mentions(output, "unshare:")) {
            GTEST_SKIP() << "mounting is not permitted here: " << output;
        }
        EXPECT_EQ(exitCode, 0) << output;
        EXPECT_TRUE(mentions(output, bound.string() + ": not scanned: " + reason)) << output;
        EXPECT_TRUE(mentions(output, "Nothing to clean.")) << output;
    }
}

TEST(JunkFolders, WhereABindMountComesFromDecidesWhetherItIsASystemFolder)
{
    // A plain layout, and an ostree one whose users' homes live in /var/home, bound to /home.
    const auto plain = os::mountEntriesOfMountTable("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                                    "2 1 8:2 / /home rw - ext4 /dev/sda2 rw\n"
                                                    "3 1 0:30 / /tmp rw - tmpfs tmpfs rw\n"
                                                    "4 3 8:1 /usr/share/doc/bash /tmp/bound rw - ext4 /dev/sda1 rw\n"
                                                    "5 3 8:2 /alice /tmp/alice rw - ext4 /dev/sda2 rw\n"
                                                    "6 3 8:1 /etc/with\\040blank /tmp/blank rw - ext4 /dev/sda1 rw\n");
    const auto ostree = os::mountEntriesOfMountTable(
        "10 1 259:3 /ostree/deploy/fedora/deploy/abc.0 / rw - xfs /dev/nvme0n1p3 rw\n"
        "11 10 259:3 /ostree/deploy/fedora/deploy/abc.0/usr /usr ro - xfs /dev/nvme0n1p3 rw\n"
        "12 10 259:3 /ostree/deploy/fedora/var /var rw - xfs /dev/nvme0n1p3 rw\n"
        "13 10 259:3 /ostree/deploy/fedora/var/home /home rw - xfs /dev/nvme0n1p3 rw\n"
        "14 10 259:3 /ostree/deploy/fedora/deploy/abc.0/etc/ssh /srv/ssh rw - xfs /dev/nvme0n1p3 rw\n");
    const auto placeOf = [](const std::vector<os::MountEntry>& mounts, std::uint64_t id, const char* path) {
        const auto place = vigil::fileSystemPlace(mounts, id, path);
        EXPECT_TRUE(place) << path;
        return place.value_or(vigil::FileSystemPlace{});
    };
    const std::vector<vigil::FileSystemPlace> plainTrees{placeOf(plain, 1, "/etc"), placeOf(plain, 1, "/usr"),
                                                         placeOf(plain, 1, "/var")};
    const std::vector<vigil::FileSystemPlace> plainOpen{placeOf(plain, 1, "/var/tmp"), placeOf(plain, 1, "/var/home")};
    const std::vector<vigil::FileSystemPlace> ostreeTrees{placeOf(ostree, 10, "/etc"), placeOf(ostree, 11, "/usr"),
                                                          placeOf(ostree, 12, "/var")};
    const std::vector<vigil::FileSystemPlace> ostreeOpen{placeOf(ostree, 12, "/var/tmp"),
                                                         placeOf(ostree, 12, "/var/home")};
    struct Case {
        bool ostreeLayout;
        std::uint64_t mountId;
        const char* folder;
        bool system;
    };
    const Case cases[] = {
        {false, 4, "/tmp/bound/cache", true},
        {false, 6, "/tmp/blank", true},
        {false, 5, "/tmp/alice/.cache", false},
        {false, 2, "/home/alice/.cache", false},
        {false, 3, "/tmp/mine", false},
        {false, 1, "/var/lib/x", true},
        {false, 1, "/var/home/alice", false},
        {true, 13, "/home/alice/.cache", false},
        {true, 12, "/var/home/alice/.cache", false},
        {true, 12, "/var/tmp/mine", false},
        {true, 12, "/var/lib/x", true},
        {true, 14, "/srv/ssh", true},
    };
    for (const auto& [ostreeLayout, mountId, folder, system] : cases) {
        SCOPED_TRACE(folder);
        const auto place = placeOf(ostreeLayout ? ostree : plain, mountId, folder);
        EXPECT_EQ(vigil::liesInsideSystemTree(place, ostreeLayout ? ostreeTrees : plainTrees,
                                              ostreeLayout ? ostreeOpen : plainOpen),
                  system);
    }
    EXPECT_FALSE(vigil::fileSystemPlace(plain, 99, "/tmp/x"));
    EXPECT_FALSE(vigil::fileSystemPlace(plain, 2, "/tmp/x"));
}

TEST(JunkFolders, AFileSystemMountedInsideASystemTreeIsOneWhereverItIsBound)
{
    const auto mounts = os::mountEntriesOfMountTable("1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                                     "2 1 8:3 / /boot/efi rw - vfat /dev/sda3 rw\n"
                                                     "3 1 0:40 / /opt/x rw - tmpfs tmpfs rw\n"
                                                     "4 1 0:41 / /var/tmp rw - tmpfs tmpfs rw\n"
                                                     "5 1 8:4 / /var/home rw - ext4 /dev/sda4 rw\n"
                                                     "6 1 8:5 / /srv rw - ext4 /dev/sda5 rw\n"
                                                     "7 1 8:6 / /home rw - ext4 /dev/sda6 rw\n"
                                                     "8 1 8:3 /EFI /root/efi rw - vfat /dev/sda3 rw\n"
                                                     "9 1 0:40 /sub /root/c3 rw - tmpfs tmpfs rw\n"
                                                     "10 1 0:41 /mine /root/t rw - tmpfs tmpfs rw\n"
                                                     "11 1 8:4 /alice /root/a rw - ext4 /dev/sda4 rw\n"
                                                     "12 1 8:5 /data /root/d rw - ext4 /dev/sda5 rw\n"
                                                     "13 1 8:6 /alice /root/h rw - ext4 /dev/sda6 rw\n");
    const auto trees = vigil::placesMountedInSystemTrees(mounts);
    struct Case {
        std::uint64_t mountId;
        const char* folder;
        bool system;
    };
    const Case cases[] = {
        {8, "/root/efi", true}, {8, "/root/efi/cache", true}, {9, "/root/c3", true},  {12, "/root/d", true},
        {10, "/root/t", false}, {11, "/root/a", false},       {13, "/root/h", false}, {1, "/root/.cache", false},
    };
    for (const auto& [mountId, folder, system] : cases) {
        SCOPED_TRACE(folder);
        const auto place = vigil::fileSystemPlace(mounts, mountId, folder);
        ASSERT_TRUE(place);
        EXPECT_EQ(vigil::liesInsideSystemTree(*place, trees, {}), system);
    }
}

TEST(JunkFolders, ACacheOnAFileSystemThatTheMountTableShowsInsideASystemTreeIsRefused)
{
    JunkHome home;
    std::error_code error;
    const auto cache = os::openFolder(home.cache(), error);
    const auto status = os::statusOf(cache, error);
    const auto path = os::kernelPathOf(cache, error);
    std::ifstream mountTable("/proc/self/mountinfo");
    const std::string table((std::istreambuf_iterator<char>(mountTable)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(status && path && !table.empty());
    const auto place = vigil::fileSystemPlace(os::mountEntriesOfMountTable(table), status->mountId, *path);
    if (!place) {
        GTEST_SKIP() << "the mount table does not show where " << home.cache() << " lies";
    }
    // The same file system, its folder holding the cache also mounted at /boot/efi: the cache is a subfolder of it.
    std::ostringstream alsoInBoot;
    alsoInBoot << "999999 1 " << major(place->device) << ':' << minor(place->device) << ' '
               << place->path.parent_path().string() << " /boot/efi rw - vfat /dev/sda3 rw\n";
    for (const bool mountedInBoot : {false, true}) {
        SCOPED_TRACE(mountedInBoot);
        vantrel::testing::TemporaryFolder systemRoot;
        systemRoot.write("proc/self/mountinfo", mountedInBoot ? table + alsoInBoot.str() : table);
        const os::ScopedRoots roots(os::Roots{.system = systemRoot.path(), .environment = os::roots().environment});
        const auto access = vigil::JunkFolderCheck().open(home.cache());
        EXPECT_EQ(access.allowed(), !mountedInBoot) << access.refusal;
        EXPECT_EQ(access.refusal, mountedInBoot ? "inside a system folder" : "");
    }
}

TEST(JunkFolders, RootCleansOnlyInItsHomeAndTheTemporaryFolders)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "the rule is root's";
    }
    JunkHome home;
    // A root-owned 0755 folder neither in root's home nor in a temporary folder nor in a
    // system tree. Not the build tree: a clone in /root puts that inside root's home.
    fs::path elsewhere;
    for (const char* parent : {"/mnt", "/media", "/run"}) {
        std::string pattern = std::string(parent) + "/junk-root-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            elsewhere = pattern;
            break;
        }
    }
    if (elsewhere.empty()) {
        GTEST_SKIP() << "no folder could be made in /mnt, /media or /run";
    }
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> removal(&elsewhere, [](const fs::path* path) {
        std::error_code error;
        fs::remove_all(*path, error);
    });
    fs::permissions(elsewhere, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
    const auto file = elsewhere / "junk.bin";
    std::ofstream(file) << "junk";

    const auto report = vigil::scanFolders({{elsewhere, vigil::JunkRule::everyFile}});
    ASSERT_EQ(report.refusedFolders.size(), 1u);
    EXPECT_EQ(report.refusedFolders.front().reason, "outside root's home and the temporary folders");

    // A scan record of the file, as if an earlier check had let it through: the clean checks again.
    std::error_code error;
    const auto folder = os::openFolder(elsewhere, error);
    const auto folderStatus = os::statusOf(folder, error);
    const auto fileStatus = os::statusAt(folder, "junk.bin", error);
    ASSERT_TRUE(folderStatus && fileStatus);
    vigil::JunkFileList files;
    const auto top = files.addFolder(vigil::noFolder, elsewhere.string(), folderStatus->identity.device,
                                     folderStatus->identity.inode);
    files.addFile(top, "junk.bin", fileStatus->identity);
    EXPECT_EQ(vigil::cleanFiles(files).keptRefused, 1u);
    EXPECT_TRUE(fs::exists(file));
}
