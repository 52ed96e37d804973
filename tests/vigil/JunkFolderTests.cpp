// Which folders the scan and the clean may work in: only the user's own cache,
// state and log folders, whatever the XDG variables name.

#include "JunkFixture.h"

#include "platform/Vigil/JunkCleaner.h"
#include "platform/Vigil/JunkFileScanService.h"
#include "platform/Vigil/JunkScanner.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

using namespace vantrel;
using vantrel::testing::JunkHome;
using vigil::JunkFileScanService;
namespace fs = std::filesystem;

namespace {

// Owner and group given to folders in the root-only cases, so they belong to someone other than
// the test's user.
constexpr uid_t nobody = 65534;

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// The home's variables with some of them pointing elsewhere.
os::Roots rootsOf(const JunkHome& home, std::map<std::string, std::string> changed)
{
    // Starts from the fixture home's own folders, so each case differs only in the entries it
    // names.
    std::map<std::string, std::string> environment{{"HOME", home.home().string()},
                                                   {"XDG_CACHE_HOME", home.cache().string()},
                                                   {"XDG_STATE_HOME", home.state().string()},
                                                   {"XDG_DATA_HOME", (home.home() / ".local/share").string()}};
    // Entries in changed replace or add to these; changed is a copy, so its values can be moved
    // out.
    for (auto& [name, value] : changed) {
        environment[name] = std::move(value);
    }
    return os::Roots{.environment = std::move(environment)};
}

} // namespace

TEST(JunkFolders, FoldersThatAreNotTheUsersOwnCacheAreRefusedWithTheReason)
{
    JunkHome home;
    // The ownership cases need chown to another user, which only root can do, so they run only
    // when the effective user is root.
    const bool root = ::geteuid() == 0;
    const auto folder = [&](const char* name, fs::perms permissions) {
        const auto path = home.outside() / name;
        // The file is written before the permissions change, while the folder is still writable;
        // it gives the scan something to report if the refusal failed.
        home.write(fs::path("outside") / name / "file.bin", "junk");
        fs::permissions(path, permissions);
        return path;
    };
    const auto groupWritable = folder("group-writable", fs::perms::owner_all | fs::perms::group_all);
    const auto worldWritable = folder("world-writable", fs::perms::all);
    const auto othersFolder = folder("others", fs::perms::owner_all);
    fs::create_symlink(home.home(), home.outside() / "link-to-home");
    fs::create_symlink("/etc", home.outside() / "link-to-etc");
    // A link whose target is itself a link, expected to be refused for that reason rather than for
    // the /etc it leads to.
    fs::create_symlink(home.outside() / "link-to-etc", home.outside() / "link-to-link");
    fs::create_symlink(worldWritable, home.outside() / "others-link");
    if (root) {
        // The private group of root is root's; a group of others makes the write permission a risk.
        ASSERT_EQ(::chown(groupWritable.c_str(), 0, nobody), 0);
        ASSERT_EQ(::chown(othersFolder.c_str(), nobody, nobody), 0);
        ASSERT_EQ(::lchown((home.outside() / "others-link").c_str(), nobody, nobody), 0);
    }
    // A file a scan of the home would list if the home were accepted; the empty file list below
    // shows it was not.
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
    };
    // Cases marked onlyAsRoot are skipped for other users, whose folders could not be given away.
    for (const auto& [path, reason, onlyAsRoot] : cases) {
        if (onlyAsRoot && !root) {
            continue;
        }
        SCOPED_TRACE(path);
        // everyFile takes any file, so an accepted folder would show up in report.files.
        const auto report = vigil::scanFolders({{path, vigil::JunkRule::everyFile}});
        EXPECT_TRUE(report.files.empty()) << report.files.size() << " files";
        // Exactly one refusal, naming the path as given: a link is reported by its own path, not
        // by its target's.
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
        // Kept in a block so the cache override ends before the moved-cache part below.
        os::ScopedRoots roots(rootsOf(home, {{"XDG_CACHE_HOME", (home.outside() / "tmp-cache").string()}}));
        EXPECT_EQ(home.relativePaths(home.scan()), std::set<std::string>{"outside/tmp-cache/a.bin"});
    }

    // The cache moved to another disk, the user's link left in its place.
    fs::remove_all(home.cache());
    home.write("outside/disk/cache/b.bin", "bbb");
    home.write("outside/disk/cache/sub/c.bin", "c");
    fs::create_symlink(home.outside() / "disk/cache", home.cache());
    const auto files = home.scan();
    // Files are reported by their path through the link, under home/.cache, not under the target
    // folder.
    EXPECT_EQ(home.relativePaths(files), (std::set<std::string>{"home/.cache/b.bin", "home/.cache/sub/c.bin"}));
    const auto [status, message] = JunkFileScanService::cleanJunkFile(files);
    EXPECT_EQ(status, JunkFileScanService::DeleteStatus::completed) << message;
    // The two files, b.bin with 3 bytes and c.bin with 1, make the 4 bytes.
    EXPECT_EQ(message, "Deleted 2 files (4 bytes).");
    // The clean removes the files through the link but leaves the link itself in place.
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
    // Four ways of pointing the cache at the home: the same folder, a link to it, the folder that
    // holds it, and the real home as cache while HOME names the link.
    const std::pair<fs::path, fs::path> homeAndCache[] = {
        {home.home(), home.home()}, {home.home(), link}, {home.home(), home.root()}, {link, home.home()}};
    for (const auto& [homeFolder, cache] : homeAndCache) {
        SCOPED_TRACE(homeFolder.string() + " " + cache.string());
        os::ScopedRoots roots(rootsOf(home, {{"HOME", homeFolder.string()}, {"XDG_CACHE_HOME", cache.string()}}));
        // notes.txt never appears, and of the state folder's two files only app.log does, so the
        // state folder keeps its own rule when the cache is refused.
        EXPECT_EQ(home.relativePaths(home.scan()), std::set<std::string>{"home/.local/state/app.log"});
    }
}

TEST(JunkFolders, OverlappingFoldersAreScannedOnce)
{
    JunkHome home;
    home.write("home/.cache/a.bin", "a");
    home.write("home/.cache/state/app.log", "log");
    home.write("home/.cache/state/other.bin", "other");
    // The state folder is set first inside the cache, then to the cache itself; both overlap the
    // cache's tree.
    for (const auto& state : {home.cache() / "state", home.cache()}) {
        SCOPED_TRACE(state);
        os::ScopedRoots roots(rootsOf(home, {{"XDG_STATE_HOME", state.string()}}));
        const auto files = home.scan();
        // A second pass over the overlap would make files.size() larger than the count of distinct
        // paths checked next.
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
    // Made writable by every user after the scan, so only a check at clean time can catch it.
    fs::permissions(home.cache(), fs::perms::all);

    const auto [status, message] = JunkFileScanService::cleanJunkFile(files);
    EXPECT_EQ(status, JunkFileScanService::DeleteStatus::failed);
    EXPECT_EQ(message, "Deleted 0 files (Zero KB). Kept 1 file in folders that are not your own cache or log folders.");
    EXPECT_TRUE(fs::exists(home.cache() / "a.bin"));
}

TEST(JunkFolders, TheCommandCleansNothingInASystemFolderMountedElsewhere)
{
    // Needs root for mount and needs the unshare tool; without either the test is skipped.
    if (::geteuid() != 0 || std::system("command -v unshare >/dev/null") != 0) {
        GTEST_SKIP() << "needs root and unshare for a private mount";
    }
    JunkHome home;
    fs::create_directories(home.outside() / "etc");
    // /etc itself, read-only, in a mount namespace of its own: even a broken check could delete nothing.
    const std::string command = "unshare --mount sh -c 'mount --make-rprivate / && mount -o bind,ro /etc \"$0\" && "
                                "exec env HOME=\"$1\" XDG_CACHE_HOME=\"$0\" \"$2\" junk clean --yes' '" +
                                (home.outside() / "etc").string() + "' '" + home.home().string() + "' '" +
                                VANTREL_AGENT_BINARY + "' 2>&1";
    // In the script, $0, $1 and $2 are the three quoted words after it: the mount point, the home
    // and the agent binary. Making / rprivate first keeps the bind mount inside the new namespace,
    // and 2>&1 brings the agent's errors into output.
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 4096> chunk{};
    for (std::size_t count; (count = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) {
        output.append(chunk.data(), count);
    }
    const int status = ::pclose(pipe);
    // Messages from mount or unshare mean the private mount could not be set up, which says
    // nothing about the agent, so the test is skipped.
    if (contains(output, "mount:") || contains(output, "unshare:")) {
        GTEST_SKIP() << "mounting is not permitted here: " << output;
    }
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    // The mount point lies under the test's outside folder, yet it must be refused as a system
    // folder, as /etc itself is.
    EXPECT_TRUE(contains(output, (home.outside() / "etc").string() + ": not scanned: a system folder")) << output;
    EXPECT_TRUE(contains(output, "Nothing to clean.")) << output;
}
