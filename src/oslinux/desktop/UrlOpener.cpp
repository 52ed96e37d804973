/*
 * Starts xdg-open with posix_spawnp in the process environment with the roots' overrides applied.
 * It wraps the child's pid and a pidfd in a UrlOpening. That child is reaped either by collectExit
 * or, when the opening is destroyed unreaped, by a detached thread.
 */
#include "oslinux/desktop/UrlOpener.h"

#include "oslinux/files/OsRoot.h"

#include <spawn.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace vantrel::os {

// Two passes. Every inherited variable whose name the overrides hold is dropped, then each
// override is appended, so each name appears once: HOME=/a with an override HOME → /b yields
// HOME=/b. An entry without '=' takes its whole text as its name.
std::vector<std::string> childEnvironment()
{
    const auto& overrides = roots().environment;
    std::vector<std::string> variables;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        const auto equals = variable.find('=');
        const std::string name(variable.substr(0, equals));
        if (!overrides.contains(name)) {
            variables.emplace_back(variable);
        }
    }
    for (const auto& [name, value] : overrides) {
        variables.push_back(name + "=" + value);
    }
    return variables;
}

UrlOpening::~UrlOpening()
{
    // The child is already reaped; there is nothing left to wait for.
    if (collected_) {
        return;
    }
    // xdg-open may live as long as the application it starts.
    std::thread([child = child_] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool UrlOpening::collectExit()
{
    if (!collected_) {
        int status = 0;
        pid_t answer = 0;
        while ((answer = ::waitpid(child_, &status, WNOHANG)) < 0 && errno == EINTR) {
        }
        // waitpid returning 0 means the child is still running, so collected_ stays false for a
        // later call; ECHILD means the child can no longer be waited for and also counts as
        // collected.
        collected_ = answer == child_ || (answer < 0 && errno == ECHILD);
    }
    return collected_;
}

std::unique_ptr<UrlOpening> startOpeningURL(std::string_view url)
{
    std::string program = "xdg-open";
    std::string argument(url);
    // argv points into program and argument, which live until posix_spawnp returns; the p variant
    // searches PATH for xdg-open.
    char* argv[] = {program.data(), argument.data(), nullptr};

    auto variables = childEnvironment();
    // envp points into the strings of variables, so variables must outlive the spawn; the list
    // ends with a null pointer.
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    pid_t child = 0;
    if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        return nullptr;
    }
    // The child is not collected before this, so the pidfd names it even when it
    // has exited already (it is readable then).
    FileDescriptor exitDescriptor(static_cast<int>(::syscall(SYS_pidfd_open, child, 0)));
    return std::make_unique<UrlOpening>(child, std::move(exitDescriptor));
}

bool openURL(std::string_view url)
{
    return startOpeningURL(url) != nullptr;
}

} // namespace vantrel::os
