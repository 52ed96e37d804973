// The front program. Without a command it starts the desktop agent; with one
// it parses the command line, answers help, the version and the snapshot
// itself and hands every other command to the part that carries it out
// (ProgramParts.h), so that none of them loads a library it does not use.

#include "app/commandline/CommandLine.h"
#include "app/commandline/ProgramParts.h"
#include "app/commandline/SnapshotCommand.h"
#include "oslinux/files/FileSizeLimit.h"

#include <variant>

int main(int argc, char** argv)
{
    using namespace vantrel::cli;
    // Before any thread: a write past `ulimit -f` then fails like one on a full disk.
    vantrel::os::ignoreFileSizeLimitSignal();
    if (argc <= 1) {
        return runPart(partPath(Part::agent), argv);
    }
    const auto parsed = parseCommandLine(argc, argv);
    if (const auto* exitCode = std::get_if<int>(&parsed)) {
        return *exitCode;
    }
    const auto& request = std::get<CommandRequest>(parsed);
    if (const auto part = partFor(request)) {
        return runPart(partPath(*part), argv);
    }
    return runSnapshot(std::get<SnapshotRequest>(request));
}
