#include "oslinux/desktop/UrlOpener.h"

#include "oslinux/files/OsRoot.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace vantrel::os {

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

bool openURL(std::string_view url)
{
    std::string program = "xdg-open";
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};

    auto variables = childEnvironment();
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    pid_t child = 0;
    if (::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        return false;
    }
    // xdg-open may live as long as the application it starts; a small thread of
    // its own collects the exit, so the caller never waits and no zombie stays.
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace vantrel::os
