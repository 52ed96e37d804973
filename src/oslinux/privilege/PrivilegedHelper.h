#pragma once
// Running one of the project's privileged helper programs for an ordinary user:
// through pkexec, which asks polkit (and, through the desktop's agent, the user)
// for the right. The helper gets no arguments; its own path is all pkexec sees.

#include <filesystem>
#include <string>

namespace vantrel::os {

// True when the process runs with administrator rights (effective user id 0).
bool isAdministrator();

struct HelperRun {
    enum class Outcome {
        succeeded,       // the helper ran and exited 0
        helperFailed,    // the helper ran and reported a failure
        declined,        // the user dismissed the authentication dialog
        notAuthorized,   // polkit refused, has no agent to ask with, or is not running
        launcherMissing, // pkexec is not installed
        helperMissing,   // the helper is not installed
        launchFailed,    // the process could not be started or waited for
    };
    Outcome outcome = Outcome::launchFailed;
    int exitCode = -1;
    std::string diagnostics; // what pkexec and the helper wrote to standard error, trimmed
};

// Runs systemPath("/usr/bin/pkexec") with the helper's path as its only argument and
// waits for it. The helper path is an absolute path under systemPath() as well.
HelperRun runPrivilegedHelper(const std::filesystem::path& helperPath);

} // namespace vantrel::os
