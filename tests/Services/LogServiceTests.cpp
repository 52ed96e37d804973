/*
 * Tests the logging service end to end. Each scenario runs the log_probe program in a fresh
 * process, with XDG_DATA_HOME pointed at a temporary folder and the probe's system-log lines
 * appended to a file there. Each test then reads the log file below that folder and the system-log
 * file line by line and counts the lines holding given texts. The last test drives LogFile
 * directly, without a probe, to check rotation at its size limit.
 */
#include "Services/LogFile.h"
#include "support/CommandRun.h"
#include "support/TemporaryFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vantrel::testing::TemporaryFolder;

using ProbeRun = vantrel::testing::CommandRun;

// Runs the probe in a fresh process with its support folder below `data`.
ProbeRun runProbe(const std::filesystem::path& data, const std::filesystem::path& systemLog, const std::string& args)
{
    // Both environment values are single-quoted for the shell, and LOG_PROBE_PATH is pasted in as
    // an adjacent string literal. 2>&1 folds the probe's error output into the run's output, so a
    // failing assertion can print it.
    const std::string command = "XDG_DATA_HOME='" + data.string() + "' VANTREL_PROBE_SYSTEM_LOG='" +
                                systemLog.string() + "' '" LOG_PROBE_PATH "' " + args + " 2>&1";
    return vantrel::testing::runCommand(command);
}

std::vector<std::string> readLines(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

long countContaining(const std::vector<std::string>& lines, const std::string& text)
{
    // count_if returns the iterators' difference type, hence the long result.
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::filesystem::path logFileBelow(const std::filesystem::path& data)
{
    // The path the service is expected to use below the data folder, shared by every test so each
    // checks the same file.
    return data / "com.corvish.vantrel/Logs/com.corvish.vantrel.log";
}

} // namespace

TEST(LogService, FirstLaunchCreatesTheFileAndLaterLaunchesAppendAfterTheMarker)
{
    TemporaryFolder folder;
    // This folder does not exist yet, so the first run must create every folder on the way to the
    // file.
    const auto data = folder.path() / "fresh/share";
    ASSERT_EQ(runProbe(data, folder.path() / "syslog", "levels").exitCode, 0);

    const auto first = readLines(logFileBelow(data));
    ASSERT_FALSE(first.empty()) << "the first launch makes the folders and the file";
    // A first launch has no earlier content, so no relaunch marker is written.
    EXPECT_EQ(countContaining(first, "-- Relauched App --"), 0);
    EXPECT_EQ(countContaining(first, "started, pid"), 1) << "the details block, once per launch";

    ASSERT_EQ(runProbe(data, folder.path() / "syslog", "levels").exitCode, 0);
    const auto second = readLines(logFileBelow(data));
    ASSERT_GT(second.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin())) << "old lines stay as they were";
    // The marker is the very first line after the old content, ahead of the second launch's
    // details block.
    EXPECT_EQ(second[first.size()], "-- Relauched App --");
    EXPECT_EQ(countContaining(second, "started, pid"), 2);
}

TEST(LogService, LevelsReachTheirDestinationsAndEveryLineNamesItsWrapper)
{
    TemporaryFolder folder;
    ASSERT_EQ(runProbe(folder.path(), folder.path() / "syslog", "levels").exitCode, 0);
    const auto file = readLines(logFileBelow(folder.path()));
    const auto system = readLines(folder.path() / "syslog");

    // Debug lines reach the system log but never the file; info and error lines reach both.
    EXPECT_EQ(countContaining(system, "a debug line"), 1);
    EXPECT_EQ(countContaining(file, "a debug line"), 0) << "debug lines stay out of the file";
    // "- 42" is how logError(42) appears after its origin text.
    for (const auto* text : {"an info line", "- 42"}) {
        EXPECT_EQ(countContaining(system, text), 1) << text;
        EXPECT_EQ(countContaining(file, text), 1) << text;
    }

    // Each line's origin names the logging wrapper in LogService, not the probe's call site, and
    // the system log also names the thread ("[main]").
    const struct {
        const char* text;
        const char* origin;
    } origins[] = {{"a debug line", "Services/LogService:80 logDebug(_:)"},
                   {"an info line", "Services/LogService:84 logInfo(_:)"},
                   {"- 42", "Services/LogService:92 logError(_:)"}};
    for (const auto& expected : origins) {
        for (const auto& line : system) {
            if (line.find(expected.text) != std::string::npos) {
                EXPECT_NE(line.find(expected.origin), std::string::npos) << line;
                EXPECT_NE(line.find("[main]"), std::string::npos) << "the system log names the thread: " << line;
            }
        }
    }
    // std::map orders its keys, so the probe's {"objectId", "code", "nested"} prints as code,
    // nested, objectId on a single line.
    EXPECT_EQ(countContaining(file, R"({"code":201,"nested":{"a":1},"objectId":"x1"})"), 1)
        << "a map is printed on one line";
}

TEST(LogService, EightThreadsAtFirstUseBuildOneConfiguration)
{
    TemporaryFolder folder;
    // "configurations: 1" means all eight threads saw the same LogFacility pointer after racing to
    // the first log call.
    const auto run = runProbe(folder.path(), folder.path() / "syslog", "threads 8");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("configurations: 1"), std::string::npos) << run.output;
    const auto file = readLines(logFileBelow(folder.path()));
    EXPECT_EQ(countContaining(file, "started, pid"), 1);
    // All eight lines are in the file after exit, and the details block appears once.
    EXPECT_EQ(countContaining(file, "logInfo(_:) - thread "), 8) << "every queued line reaches the file at exit";
}

TEST(LogService, AnUncreatableFolderLosesOnlyTheFileLines)
{
    TemporaryFolder folder;
    // A plain file sits where the application's folder belongs, so the folders cannot be created
    // and only the file destination is lost.
    folder.write("share/com.corvish.vantrel", "a file where the folder should be");
    const auto run = runProbe(folder.path() / "share", folder.path() / "syslog", "levels");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(std::filesystem::exists(logFileBelow(folder.path() / "share")));
    const auto system = readLines(folder.path() / "syslog");
    EXPECT_EQ(countContaining(system, "an info line"), 1);
    EXPECT_EQ(countContaining(system, "a debug line"), 1);
}

TEST(LogService, ARunThatLogsOnlyDebugLinesLeavesTheFileAlone)
{
    TemporaryFolder folder;
    const auto fresh = folder.path() / "fresh";
    ASSERT_EQ(runProbe(fresh, folder.path() / "syslog", "debug").exitCode, 0);
    // A debug-only run never opens the file, so not even the folders appear.
    EXPECT_FALSE(std::filesystem::exists(fresh / "com.corvish.vantrel/Logs")) << "no folder, no file, no header";

    const auto used = folder.path() / "used";
    ASSERT_EQ(runProbe(used, folder.path() / "syslog", "levels").exitCode, 0);
    const auto before = readLines(logFileBelow(used));
    ASSERT_EQ(runProbe(used, folder.path() / "syslog", "debug").exitCode, 0);
    EXPECT_EQ(readLines(logFileBelow(used)), before) << "no marker and no details block for a debug-only run";
    // The system-log file is appended by both debug runs, and each logs "another debug line" once,
    // hence two.
    EXPECT_EQ(countContaining(readLines(folder.path() / "syslog"), "another debug line"), 2);
}

TEST(LogService, AFailedWriteLosesOnlyItsLinesAndTheFileResumesWhenThereIsRoom)
{
    TemporaryFolder folder;
    const auto run = runProbe(folder.path(), folder.path() / "syslog", "full-disk");
    ASSERT_EQ(run.exitCode, 0) << "a failed write must not end the process: " << run.output;

    const auto file = readLines(logFileBelow(folder.path()));
    EXPECT_EQ(countContaining(file, "before the disk filled up"), 1);
    // The three lines written while the file could not grow are lost from the file, yet the
    // process goes on.
    EXPECT_EQ(countContaining(file, "lost line"), 0);
    EXPECT_EQ(countContaining(file, "after the disk had room again"), 1) << "a later batch writes again";

    const auto system = readLines(folder.path() / "syslog");
    EXPECT_EQ(countContaining(system, "lost line"), 3) << "the system log goes on";
    // The failure and the recovery are each reported once, however many batches fail.
    EXPECT_EQ(countContaining(system, "File logging failed"), 1) << "said once, not once per lost batch";
    EXPECT_EQ(countContaining(system, "File logging works again"), 1);
}

// A file that is not the user's own (a link planted at its place, another user's
// file) is never written; the folder and the file are private whatever the umask.
TEST(LogService, TheFileIsOnlyEverTheUsersOwnAndPrivate)
{
    TemporaryFolder folder;
    const auto data = folder.path() / "share";
    const auto path = logFileBelow(data);

    std::filesystem::create_directories(path.parent_path());
    const auto target = folder.write("target", "not a log\n");
    // A symbolic link stands where the log file belongs; the service must refuse it and leave the
    // target untouched.
    std::filesystem::create_symlink(target, path);
    ASSERT_EQ(runProbe(data, folder.path() / "syslog", "levels").exitCode, 0);
    EXPECT_EQ(readLines(target), std::vector<std::string>{"not a log"}) << "the link is not followed";
    EXPECT_EQ(countContaining(readLines(folder.path() / "syslog"), "the log file is a symbolic link"), 1);
    std::filesystem::remove(path);

    // Giving a file to another user needs chown, so this part runs only as root.
    if (::geteuid() == 0) {
        {
            std::ofstream(path) << "another user's\n";
        }
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        ASSERT_EQ(runProbe(data, folder.path() / "syslog", "levels").exitCode, 0);
        EXPECT_EQ(readLines(path), std::vector<std::string>{"another user's"});
        EXPECT_EQ(countContaining(readLines(folder.path() / "syslog"), "belongs to another user"), 1);
        std::filesystem::remove(path);
    }

    // The folder and the old file are opened to everyone first, so the checks below show that the
    // service narrows both modes.
    std::filesystem::permissions(path.parent_path(), std::filesystem::perms::all);
    {
        std::ofstream(path) << "an old line\n";
    }
    std::filesystem::permissions(path, std::filesystem::perms::all);
    // With umask 0 nothing would narrow newly created modes; a process started from here inherits
    // it, so the modes must come from the service itself. The old umask is restored at once.
    const mode_t previous = ::umask(0);
    const auto run = runProbe(data, folder.path() / "syslog", "levels");
    ::umask(previous);
    ASSERT_EQ(run.exitCode, 0);
    // The existing file is appended to, not replaced.
    EXPECT_EQ(readLines(path).front(), "an old line");
    // The file ends up owner read-write only, and its folder owner-only.
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(std::filesystem::status(path.parent_path()).permissions(), std::filesystem::perms::owner_all);
}

// The folder is refused where it is not the user's own private one: a link at
// its place (its target is neither written nor made private) or, for root,
// another user's folder even when it is closed to everyone else.
TEST(LogService, TheFolderIsNeverALinkNorAnotherUsersFolder)
{
    TemporaryFolder folder;
    const auto data = folder.path() / "share";
    const auto path = logFileBelow(data);
    // Only the application's folder is made, so the Logs folder can be placed as a link.
    std::filesystem::create_directories(path.parent_path().parent_path());

    const auto target = folder.path() / "elsewhere";
    std::filesystem::create_directory(target);
    // The target gets mode 0755, which the check below expects to survive the run unchanged.
    std::filesystem::permissions(target, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                             std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                             std::filesystem::perms::others_exec);
    std::filesystem::create_directory_symlink(target, path.parent_path());
    ASSERT_EQ(runProbe(data, folder.path() / "syslog", "levels").exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_empty(target)) << "nothing is written through the link";
    EXPECT_EQ(std::filesystem::status(target).permissions() & std::filesystem::perms::all, std::filesystem::perms(0755))
        << "the link's target keeps its mode";
    const auto system = readLines(folder.path() / "syslog");
    EXPECT_EQ(countContaining(system, "the log folder is a symbolic link"), 1) << "said once";
    EXPECT_EQ(countContaining(system, "an info line"), 1) << "the system log goes on";
    std::filesystem::remove(path.parent_path());

    // The remaining case needs chown, so a non-root run stops here after the link case has passed.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "another user's log folder needs root to make (chown)";
    }
    std::filesystem::create_directory(path.parent_path());
    // The folder is closed to everyone but its owner, yet it is still refused because its owner is
    // another user.
    std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all);
    ASSERT_EQ(::chown(path.parent_path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(runProbe(data, folder.path() / "syslog", "levels").exitCode, 0);
    EXPECT_TRUE(std::filesystem::is_empty(path.parent_path())) << "another user's folder is never written";
    EXPECT_EQ(countContaining(readLines(folder.path() / "syslog"), "the folder belongs to another user"), 1);
}

TEST(LogFile, StartsANewFileAtTheSizeLimitAndKeepsOneOldFile)
{
    TemporaryFolder folder;
    const auto path = folder.path() / "Logs/app.log";
    vantrel::LogFile file(path, 100);
    std::string reason;
    ASSERT_TRUE(file.open(reason)) << reason;
    // With a 100-byte limit: first (60) fills the file; second would make 120, so the file rotates
    // and holds second; third gives 90, which still fits; fourth would make 150, so second+third
    // becomes ".1" and replaces the old ".1" holding first. The current file holds only fourth.
    const std::string first(60, '1'), second(60, '2'), third(30, '3'), fourth(60, '4');
    for (const auto* bytes : {&first, &second, &third, &fourth}) {
        ASSERT_TRUE(file.append(*bytes, reason)) << reason;
    }
    EXPECT_EQ(readLines(path.string() + ".1"), std::vector<std::string>{second + third});
    EXPECT_EQ(readLines(path), std::vector<std::string>{fourth});
    // The folder holds the current file and one old file, nothing more.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 2) << "one old file only";
}
