/*
 * Runs a command through the shell with popen, gathering its whole standard output before pclose
 * reports how it ended.
 */
#include "support/CommandRun.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace vantrel::testing {

CommandRun runCommand(const std::string& shellCommand)
{
    CommandRun run;
    FILE* pipe = ::popen(shellCommand.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> chunk{};
    for (std::size_t count; (count = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) {
        run.output.append(chunk.data(), count);
    }
    const int status = ::pclose(pipe);
    // A command ended by a signal keeps exitCode at -1, like a failed popen.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace vantrel::testing
