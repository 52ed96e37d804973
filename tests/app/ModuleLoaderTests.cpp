// The program loads its modules only where no one but their owner, root or the
// user running it, could have changed them.

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>

using vantrel::testing::TemporaryFolder;
namespace fs = std::filesystem;

namespace {

// A user id that is not root, used only as the owner in the "owned by another user" case; giving a
// file to it needs root, so that case is skipped for anyone else.
constexpr uid_t nobody = 65534;

// What a command printed, standard error included, and how it ended; exitCode stays -1 when the
// pipe cannot be opened or the command did not exit normally.
struct ModuleRun {
    int exitCode = -1;
    std::string output;
};

ModuleRun run(const std::string& command)
{
    ModuleRun result;
    // Appending 2>&1 merges standard error into the pipe, so the program's "cannot load" message
    // is captured along with its output.
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 4096> chunk{};
    // Reads until fread returns 0, at end of output or on an error, appending exactly the bytes
    // each read returned.
    for (std::size_t count; (count = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) {
        result.output.append(chunk.data(), count);
    }
    const int status = ::pclose(pipe);
    // WEXITSTATUS is only meaningful after WIFEXITED; a process ended by a signal reports -1 and
    // so never counts as loaded.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

TEST(ModuleLoader, RefusesAModuleSomeoneElseCouldHaveChanged)
{
    // A copy of the program with its commands module, laid out as installed.
    const fs::path program = VANTREL_AGENT_BINARY;
    // The module is looked up two levels above the binary, e.g. <prefix>/bin/vantrelmenu finds
    // <prefix>/lib/vantrelmenu/vantrelmenu-commands.so, and the copies below keep that layout.
    const auto module = program.parent_path().parent_path() / "lib/vantrelmenu/vantrelmenu-commands.so";
    struct Case {
        const char* name;
        fs::perms permissions;
        std::optional<uid_t> owner; // another user's, where root can give it one
        bool loads;
    };
    // rwxr-xr-x: only the owner may write; each refusing case adds one write bit or changes the
    // owner.
    const auto ownerOnly = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec;
    const Case cases[] = {
        {"writable by its owner alone", ownerOnly, std::nullopt, true},
        {"writable by its group", ownerOnly | fs::perms::group_write, std::nullopt, false},
        {"writable by everyone", ownerOnly | fs::perms::others_write, std::nullopt, false},
        {"owned by another user", ownerOnly, nobody, false},
    };
    for (const auto& [name, permissions, owner, loads] : cases) {
        SCOPED_TRACE(name);
        // Only root can chown a file to another user, so for anyone else that case is reported as
        // skipped and not run.
        if (owner && ::geteuid() != 0) {
            std::printf("skipped '%s': only root can give a file to another user\n", name);
            continue;
        }
        // A fresh folder per case, so one case's permissions or owner never carry over to the
        // next.
        TemporaryFolder root;
        fs::create_directories(root.path() / "bin");
        fs::create_directories(root.path() / "lib/vantrelmenu");
        const auto copiedProgram = root.path() / "bin/vantrelmenu";
        const auto copiedModule = root.path() / "lib/vantrelmenu/vantrelmenu-commands.so";
        fs::copy_file(program, copiedProgram);
        fs::copy_file(module, copiedModule);
        fs::permissions(copiedModule, permissions);
        if (owner) {
            ASSERT_EQ(::chown(copiedModule.c_str(), *owner, *owner), 0);
        }
        // HOME and XDG_CACHE_HOME point inside the temporary folder, so the scan writes nothing
        // into the real user's home or cache.
        const auto result =
            run("env HOME='" + (root.path() / "home").string() + "' XDG_CACHE_HOME='" +
                (root.path() / "home/.cache").string() + "' '" + copiedProgram.string() + "' junk scan --json");
        // A case that loads must exit 0 and print no "cannot load" line for its own copy; a
        // refused case must fail and print it.
        EXPECT_EQ(result.exitCode == 0, loads) << result.output;
        EXPECT_EQ(result.output.find("cannot load " + copiedModule.string()) == std::string::npos, loads)
            << result.output;
    }
}
