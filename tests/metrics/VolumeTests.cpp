// Mounted volumes: the volume list read from a fixture mount table, and which volume is shown and how it is asked.

#include "metrics/VolumeInfo.h"
#include "metrics/VolumeList.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/logging/SystemLog.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using vantrel::metrics::VolumeInfo;
using vantrel::metrics::VolumeList;

// Expects the "host" fixture's mount table to list exactly "/", "EFI", "USB STICK" and "nas", in
// that order. The later checks reach the volumes by index, so they rely on this order.
TEST(MountedVolumes, ShownVolumesWithTheStartUpVolumeFirst)
{
    // Points system file reads at the fixture folder, so the volume list comes from the fixture's
    // mount table and not from the running machine.
    vantrel::os::ScopedRoots roots({.system = vantrel::testing::fixturePath("host")});
    const auto volumes = VolumeInfo::mountedVolumes();

    std::vector<std::string> names;
    for (const auto& volume : volumes) {
        // A volume whose name could not be read becomes "(none)", so it still takes its place in
        // the compared list.
        names.push_back(volume->name.value_or("(none)"));
    }
    // Pseudo file systems, /proc, /sys, /dev and /run are hidden, and so are unreadable lines.
    EXPECT_EQ(names, (std::vector<std::string>{"/", "EFI", "USB STICK", "nas"}));

    // The root volume's figures were read: capacity is positive and available never exceeds it.
    const VolumeInfo& root = *volumes[0];
    EXPECT_GT(root.capacity, 0);
    EXPECT_LE(root.available, root.capacity);
    EXPECT_FALSE(root.removable);
    EXPECT_TRUE(root.isLocal);
    EXPECT_EQ(root.image->iconName, "drive-harddisk");

    // Index 2 is "USB STICK" and index 3 is "nas", going by the order expected above.
    EXPECT_TRUE(volumes[2]->removable);
    EXPECT_EQ(volumes[2]->image->iconName, "drive-removable-media");
    EXPECT_FALSE(volumes[3]->isLocal);
}

// The table lists one ext4 mount on /gone, but no such folder is created under the temporary root,
// so its figures cannot be read. The volume must still be listed, with no name, zero capacity and
// isLocal still true, and an error line must be logged.
TEST(MountedVolumes, AnUnreadableVolumeKeepsItsInitialValuesAndIsLogged)
{
    vantrel::testing::TemporaryFolder root;
    root.write("proc/self/mountinfo", "27 1 8:1 / /gone rw - ext4 /dev/sda1 rw\n");
    vantrel::os::ScopedRoots roots({.system = root.path(), .environment = {{"XDG_DATA_HOME", root.path() / "data"}}});
    std::vector<std::string> lines;
    // Sends system log lines into `lines` so the test can inspect the last one written.
    vantrel::os::ScopedSystemLogWriter capture(
        [&](vantrel::os::SystemLogPriority, std::string_view line) { lines.emplace_back(line); });

    const auto volumes = VolumeInfo::mountedVolumes();
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_FALSE(volumes[0]->name.has_value());
    EXPECT_EQ(volumes[0]->capacity, 0);
    EXPECT_TRUE(volumes[0]->isLocal);
    ASSERT_FALSE(lines.empty());
    // Only the last captured line is checked, so any earlier log output does not affect the
    // result.
    EXPECT_NE(lines.back().find("Error in mount volumes"), std::string::npos);
}

// After a list's first volume is taken, the mount table is rewritten with a second mount. The same
// list must then hand back the same pointer, and the static firstVolume must return one pointer on
// both calls.
TEST(MountedVolumes, FirstVolumeIsReadOnceAndKept)
{
    vantrel::testing::TemporaryFolder root;
    root.write("proc/self/mountinfo", "27 1 8:1 / / rw - ext4 /dev/sda1 rw\n");
    // HOME is "/", so the folder to show lies on the only mount, the root.
    vantrel::os::ScopedRoots roots({.system = root.path(), .environment = {{"HOME", "/"}}});
    VolumeList list;
    const auto first = list.firstVolume();
    ASSERT_NE(first, nullptr);
    root.write("proc/self/mountinfo",
               "27 1 8:1 / / rw - ext4 /dev/sda1 rw\n28 27 8:2 / /data rw - ext4 /dev/sda2 rw\n");
    EXPECT_EQ(list.firstVolume(), first);
    EXPECT_EQ(VolumeInfo::firstVolume(), VolumeInfo::firstVolume());
}

namespace {

// A fixture machine: a mount table, the mount points as folders, and a home folder.
struct Machine {
    // `home.substr(1)` drops the leading slash: "/home/alice" becomes "home/alice". Joining an
    // absolute path with `/` would replace the temporary root rather than extend it.
    explicit Machine(const std::string& mountinfo, const std::string& home = "/home/alice")
    {
        root.write("proc/self/mountinfo", mountinfo);
        // A folder always exists for a /mnt/nas mount point, so a table that lists it has
        // somewhere to ask figures of.
        std::filesystem::create_directories(root.path() / "mnt/nas");
        std::filesystem::create_directories(root.path() / home.substr(1));
    }
    vantrel::testing::TemporaryFolder root;
};

std::vector<std::string> namesOf(const std::vector<std::shared_ptr<VolumeInfo>>& volumes)
{
    std::vector<std::string> names;
    for (const auto& volume : volumes) {
        names.push_back(volume->name.value_or("(none)"));
    }
    return names;
}

} // namespace

// The shown volume is expected to be the mount that holds HOME. A later mount on the same point
// wins, and "/homework" does not count as above "/home/alice" because matching is by whole path
// parts. With no mount above HOME at all, the name is the home folder's own last part, "alice".
TEST(MountedVolumes, TheShownVolumeHoldsTheHomeFolder)
{
    const std::string root = "27 1 8:1 / / rw - ext4 /dev/sda1 rw\n";
    struct Case {
        const char* what;
        std::string mountinfo;
        std::string home;
        std::string shown;
    };
    const Case cases[] = {
        {"home on the root volume", root, "/home/alice", "/"},
        {"a separate /home", root + "28 27 8:2 / /home rw - ext4 /dev/sda2 rw\n", "/home/alice", "home"},
        {"a later mount on /home hides the earlier",
         root + "28 27 8:2 / /home rw - ext4 /dev/sda2 rw\n29 28 8:3 / /home rw - xfs /dev/sda3 rw\n", "/home/alice",
         "home"},
        {"/homework is not above /home", root + "28 27 8:2 / /homework rw - ext4 /dev/sda2 rw\n", "/home/alice", "/"},
        {"a chroot lists no mount above its root: the folder itself", "28 27 8:2 / /srv rw - ext4 /dev/sda2 rw\n",
         "/home/alice", "alice"},
    };
    for (const auto& c : cases) {
        // Each case builds its own Machine in a fresh temporary folder, so no case sees another
        // case's table or folders.
        Machine machine(c.mountinfo, c.home);
        vantrel::os::ScopedRoots roots({.system = machine.root.path(), .environment = {{"HOME", c.home}}});
        VolumeList list;
        const auto shown = list.firstVolume();
        ASSERT_NE(shown, nullptr) << c.what;
        EXPECT_EQ(shown->name, c.shown) << c.what;
        // The shown volume's figures must come from the temporary folder. An unread volume would
        // keep capacity 0 and figuresRead false.
        EXPECT_TRUE(shown->figuresRead) << c.what;
        EXPECT_GT(shown->capacity, 0) << c.what;
    }
}

TEST(MountedVolumes, ALinkedHomeIsShownOnTheVolumeOfItsTarget)
{
    // The real home folder is created at /var/home/alice, and /var is its own btrfs mount.
    Machine machine("27 1 8:1 / / rw - ext4 /dev/sda1 rw\n28 27 8:2 / /var rw - btrfs /dev/sda2 rw\n",
                    "/var/home/alice");
    // The link target is relative, "var/home", so it resolves inside the temporary root and not on
    // the host's /var. HOME "/home/alice" therefore leads to /var/home/alice.
    std::filesystem::create_directory_symlink("var/home", machine.root.path() / "home");
    vantrel::os::ScopedRoots roots({.system = machine.root.path(), .environment = {{"HOME", "/home/alice"}}});
    EXPECT_EQ(VolumeList().shownVolume()->name, "var");
}

// The figures function passed to VolumeList records every path it is asked for. Only the root
// mount must be asked; the nas mount, which does not hold HOME, must never be queried.
TEST(MountedVolumes, OnlyTheShownVolumeIsAskedForItsFigures)
{
    Machine machine("27 1 8:1 / / rw - ext4 /dev/sda1 rw\n34 27 0:40 / /mnt/nas rw - nfs4 server:/export rw\n");
    vantrel::os::ScopedRoots roots({.system = machine.root.path(), .environment = {{"HOME", "/home/alice"}}});
    std::vector<std::filesystem::path> asked;
    VolumeList list([&](const std::filesystem::path& path) {
        asked.push_back(path);
        return vantrel::os::fileSystemFigures(path);
    });
    list.firstVolume();
    // Appending "" gives the root path a trailing separator, which is how the "/" mount point is
    // expected to appear under the system root.
    EXPECT_EQ(asked, (std::vector<std::filesystem::path>{machine.root.path() / ""}));
}

// HOME is on the nfs4 mount, whose figures call blocks until the test sets the promise. The list
// is given a 250 ms deadline for each figures call.
TEST(MountedVolumes, AHungNetworkServerCostsOneDeadlineAndOneThread)
{
    Machine machine("27 1 8:1 / / rw - ext4 /dev/sda1 rw\n34 27 0:40 / /mnt/nas rw - nfs4 server:/export rw\n",
                    "/mnt/nas/alice");
    vantrel::os::ScopedRoots roots({.system = machine.root.path(), .environment = {{"HOME", "/mnt/nas/alice"}}});
    // The server answers only when the test lets it.
    auto server = std::make_shared<std::promise<void>>();
    // The lambda holds a shared_future and a shared_ptr counter by value. Both stay valid on
    // whatever thread runs it, even one still blocked after this scope's locals are gone.
    std::shared_future<void> answers = server->get_future().share();
    auto askedOfServer = std::make_shared<std::atomic<int>>(0);
    VolumeList list(
        [answers, askedOfServer](const std::filesystem::path& path) {
            // Only the nas path blocks. The root's path ends in a separator, so its filename is
            // empty and it goes straight to the real figures.
            if (path.filename() == "nas") {
                ++*askedOfServer;
                answers.wait();
            }
            return vantrel::os::fileSystemFigures(path);
        },
        std::chrono::milliseconds(250)); // long enough for a local statvfs on a loaded machine

    const auto names = namesOf(list.mountedVolumes());
    // The hung volume is still listed, but with no name, so it reads "(none)".
    EXPECT_EQ(names, (std::vector<std::string>{"/", "(none)"})); // the hung one without figures
    const auto shown = list.firstVolume();
    EXPECT_FALSE(shown->figuresRead); // unknown, not a full disk
    EXPECT_EQ(list.firstVolume()->figuresRead, false);
    // One mountedVolumes call and two firstVolume calls must start only one figures call on the
    // hung server.
    EXPECT_EQ(askedOfServer->load(), 1); // later calls do not pile up threads on the dead server

    server->set_value();
    // Once the server is back, its figures come at the next read.
    std::shared_ptr<VolumeInfo> later;
    // Polls every 5 ms, at most 1000 times (about 5 s), until a read after the server answers
    // brings figures.
    for (int attempt = 0; attempt < 1000 && !(later && later->figuresRead); ++attempt) {
        later = list.firstVolume();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(later->figuresRead);
    EXPECT_EQ(later->name, "nas");
    EXPECT_FALSE(later->isLocal);
}

// Snap squashfs images, overlay layers and fuse.lxcfs and fuse.portal views must all be left out,
// while the nfs4 mount stays. No HOME is set here; only the listing is checked.
TEST(MountedVolumes, SnapsContainerLayersAndFuseViewsAreNoDrives)
{
    Machine machine("27 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                    "40 27 7:3 / /snap/core22/1234 ro - squashfs /dev/loop3 ro\n"
                    "41 27 0:50 / /var/lib/docker/overlay2/abc/merged rw - overlay overlay rw\n"
                    "42 27 0:51 / /var/lib/lxcfs rw - fuse.lxcfs lxcfs rw\n"
                    "43 27 0:52 / /home/alice/.cache/doc rw - fuse.portal portal rw\n"
                    "44 27 0:53 / /mnt/nas rw - nfs4 server:/export rw\n");
    vantrel::os::ScopedRoots roots({.system = machine.root.path()});
    EXPECT_EQ(namesOf(VolumeList().mountedVolumes()), (std::vector<std::string>{"/", "nas"}));
}
