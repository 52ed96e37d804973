/*
 * Starts pkexec with a helper path, collects what it writes to standard error, and turns its exit
 * status into a HelperRun outcome. runPrivilegedHelper checks that both programs are executable.
 * It then spawns pkexec with standard error sent into a pipe, reads that pipe to its end, and only
 * then waits for the child. An early return that sets no outcome keeps the struct's default,
 * launchFailed, with the system's error text in diagnostics.
 */
#include "oslinux/privilege/PrivilegedHelper.h"

#include "oslinux/files/DirectoryWalk.h"
#include "oslinux/files/OsRoot.h"
#include "oslinux/text/KernelText.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

// The spawned pkexec inherits this process's environment as it stands.
extern char** environ;

namespace vantrel::os {
namespace {

// pkexec's documented exit codes when it did not run the program.
constexpr int pkexecDismissed = 126;
constexpr int pkexecNotAuthorized = 127;
// Enough of standard error to explain a failure; the rest is drained and dropped.
constexpr std::size_t diagnosticsLimit = 4096;

// Pairs init with destroy for one file-actions object; copying is deleted because a copy would
// destroy the same state twice.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

// Reads until end of file or any error other than EINTR, then returns what it kept.
std::string readAll(const FileDescriptor& pipe)
{
    std::string text;
    std::array<char, 1024> chunk{};
    for (;;) {
        const ssize_t count = ::read(pipe.get(), chunk.data(), chunk.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return text;
        }
        // Once the limit is reached no more chunks are kept, so the text can exceed it by less
        // than one chunk; reading still goes on to the end, so the child is not left blocked on a
        // full pipe.
        if (text.size() < diagnosticsLimit) {
            text.append(chunk.data(), static_cast<std::size_t>(count));
        }
    }
}

} // namespace

bool isAdministrator()
{
    return ::geteuid() == 0;
}

HelperRun runPrivilegedHelper(const std::filesystem::path& helperPath)
{
    HelperRun run;
    const auto launcher = systemPath("/usr/bin/pkexec");
    if (::access(launcher.c_str(), X_OK) != 0) {
        run.outcome = HelperRun::Outcome::launcherMissing;
        return run;
    }
    if (::access(helperPath.c_str(), X_OK) != 0) {
        run.outcome = HelperRun::Outcome::helperMissing;
        return run;
    }

    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        run.diagnostics = std::generic_category().message(errno);
        return run;
    }
    FileDescriptor readEnd(ends[0]);
    FileDescriptor writeEnd(ends[1]);

    SpawnActions actions;
    // Both pipe ends are close-on-exec, so pkexec keeps only the copy placed here on its standard
    // error, and neither original descriptor survives into the child.
    posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDERR_FILENO);
    std::string launcherText = launcher.string();
    std::string helperText = helperPath.string();
    std::array<char*, 3> arguments{launcherText.data(), helperText.data(), nullptr};
    pid_t child = 0;
    if (const int error = ::posix_spawn(&child, launcher.c_str(), actions.get(), nullptr, arguments.data(), environ);
        error != 0) {
        run.diagnostics = std::generic_category().message(error);
        return run;
    }
    // Closing the parent's write end lets readAll see end of file once pkexec and the helper have
    // closed theirs; if it stayed open, the read would wait forever.
    writeEnd = FileDescriptor();
    run.diagnostics = std::string(text::trimmed(readAll(readEnd)));

    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            run.diagnostics = std::generic_category().message(errno);
            return run;
        }
    }
    // A child ended by a signal has no exit code, so exitCode stays -1.
    if (!WIFEXITED(status)) {
        run.outcome = HelperRun::Outcome::helperFailed;
        return run;
    }
    run.exitCode = WEXITSTATUS(status);
    switch (run.exitCode) {
    case 0:
        run.outcome = HelperRun::Outcome::succeeded;
        break;
    case pkexecDismissed:
        run.outcome = HelperRun::Outcome::declined;
        break;
    case pkexecNotAuthorized:
        run.outcome = HelperRun::Outcome::notAuthorized;
        break;
    default:
        run.outcome = HelperRun::Outcome::helperFailed;
        break;
    }
    return run;
}

} // namespace vantrel::os
