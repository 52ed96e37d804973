/*
 * Finds and starts the programs that the front hands a command to. Both path functions start from
 * the folder of /proc/self/exe and return an empty path when that cannot be read; runPart turns an
 * empty path into exit code 127. partFor chooses the part from the request's alternative at
 * compile time, and runPart replaces the process with the chosen program.
 */
#include "app/commandline/ProgramParts.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace vantrel::cli {
namespace {

// The running program's own file, as the kernel started it: not a fixture, so
// not under the fixture root.
std::filesystem::path ownFolder()
{
    std::error_code error;
    // The kernel's link to the running executable; a read error or a relative result gives an
    // empty path, which every caller passes on.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) {
        return {};
    }
    return program.parent_path();
}

} // namespace

std::string_view partName(Part part)
{
    switch (part) {
    case Part::agent:
        return "vantrelmenu-agent";
    case Part::commands:
        return "vantrelmenu-commands";
    case Part::events:
        return "vantrelmenu-events";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

std::optional<Part> partFor(const CommandRequest& request)
{
    // The if-constexpr chain is resolved for each alternative of the variant. Any alternative not
    // listed, such as SnapshotRequest, gives nullopt, so the front carries it out itself.
    return std::visit(
        [](const auto& command) -> std::optional<Part> {
            using Command = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<Command, UIKitChoice>) {
                return Part::agent;
            } else if constexpr (std::is_same_v<Command, EventRequest>) {
                return Part::events;
            } else if constexpr (std::is_same_v<Command, JunkRequest> || std::is_same_v<Command, RamRequest>) {
                return Part::commands;
            } else {
                return std::nullopt;
            }
        },
        request);
}

std::filesystem::path partPath(Part part)
{
    const auto folder = ownFolder();
    // lexically_normal folds '.' and '..' steps from the parts folder into the path as text,
    // without touching the file system.
    return folder.empty() ? folder : (folder / VANTREL_PARTS_FOLDER / partName(part)).lexically_normal();
}

std::filesystem::path siblingPartPath(Part part)
{
    const auto folder = ownFolder();
    return folder.empty() ? folder : folder / partName(part);
}

int runPart(const std::filesystem::path& program, const char* const* argv)
{
    if (program.empty()) {
        std::fputs("vantrelmenu: cannot find its own file, and so not its parts\n", stderr);
        return 127;
    }
    // execv's argument vector is not const for C's sake; it changes nothing in it.
    ::execv(program.c_str(), const_cast<char* const*>(argv));
    // errno is saved before fprintf and strerror, which may change it.
    const int failure = errno;
    std::fprintf(stderr, "vantrelmenu: cannot run %s: %s\n", program.c_str(), std::strerror(failure));
    // Matches a shell's convention: a missing file or a non-folder in the path gives 127, and any
    // other exec failure, such as a missing permission, gives 126.
    return failure == ENOENT || failure == ENOTDIR ? 127 : 126;
}

int refuseOthersCommand(Part here)
{
    std::fprintf(stderr, "%s: this command is not carried out here; run it as vantrelmenu\n",
                 std::string(partName(here)).c_str());
    return 2;
}

} // namespace vantrel::cli
