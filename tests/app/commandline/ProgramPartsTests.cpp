// The front program hands a command to its part in the parts folder beside it,
// found from its own file: a part that is not there or cannot run gives a
// message and a shell's exit status, and no other copy (the current folder,
// PATH) stands in for it.

#include "support/CommandRun.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>

using vantrel::testing::TemporaryFolder;
namespace fs = std::filesystem;

namespace {

using PartRun = vantrel::testing::CommandRun;

// Folds standard error into the output so that the tests can search the front's error messages.
PartRun run(const std::string& command)
{
    return vantrel::testing::runCommand(command + " 2>&1");
}

// Single quotes keep spaces in temporary paths as one shell word.
std::string quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// `junk scan --json` with a home below `root`, from `folder`, with `path` as PATH.
PartRun junkScan(const fs::path& root, const fs::path& program, const fs::path& folder, const fs::path& path)
{
    // The folder is both the current folder and the first PATH entry, so a copy there is exactly
    // what a current-folder or PATH lookup would find; /usr/bin and /bin stay on PATH for env and
    // the shell.
    return run("cd " + quoted(folder) + " && env HOME=" + quoted(root / "home") +
               " XDG_CACHE_HOME=" + quoted(root / "home/.cache") + " PATH=" + quoted(path) + ":/usr/bin:/bin " +
               quoted(program) + " junk scan --json");
}

} // namespace

TEST(ProgramParts, TheFrontRunsOnlyThePartBesideItself)
{
    // These paths come from macros given at compilation and name the built front program and its
    // parts.
    const fs::path program = VANTREL_AGENT_BINARY;
    const fs::path commandsPart = VANTREL_COMMANDS_PART;
    // The relative path from the program's folder to the parts folder is rebuilt under the copy's
    // bin, so the copy keeps the build's layout.
    const auto partsFolder = fs::relative(commandsPart.parent_path(), program.parent_path());
    enum class Layout { installed, missing, notExecutable, throughLink };
    struct Case {
        const char* name;
        Layout layout;
        int exitCode;
        const char* message; // empty: none
    };
    // 127 and 126 are the shell's exit statuses for a command that is not found and one that
    // cannot be executed.
    const Case cases[] = {
        {"the part is there", Layout::installed, 0, ""},
        {"started through a symbolic link elsewhere", Layout::throughLink, 0, ""},
        {"the part is missing (a copy in the current folder and on PATH is not used)", Layout::missing, 127,
         "No such file or directory"},
        {"the part cannot be run", Layout::notExecutable, 126, "Permission denied"},
    };
    for (const auto& [name, layout, exitCode, message] : cases) {
        SCOPED_TRACE(name);
        TemporaryFolder root;
        const auto copiedProgram = root.path() / "bin/vantrelmenu";
        // lexically_normal folds a leading .. when the parts folder is not below bin.
        const auto copiedPart = (root.path() / "bin" / partsFolder / commandsPart.filename()).lexically_normal();
        fs::create_directories(copiedProgram.parent_path());
        fs::create_directories(copiedPart.parent_path());
        fs::copy_file(program, copiedProgram);
        // Where a search would look: the current folder and a folder on PATH.
        const auto elsewhere = root.path() / "elsewhere";
        fs::create_directories(elsewhere);
        // If the front searched the current folder or PATH, the missing case would find this copy
        // and succeed instead of giving 127.
        fs::copy_file(commandsPart, elsewhere / commandsPart.filename());
        auto started = copiedProgram;
        switch (layout) {
        case Layout::installed:
            fs::copy_file(commandsPart, copiedPart);
            break;
        case Layout::throughLink:
            fs::copy_file(commandsPart, copiedPart);
            started = elsewhere / "vantrelmenu";
            // Started from elsewhere through the link, the front has to locate the part from the
            // link's target in bin, not from the folder that holds the link.
            fs::create_symlink(copiedProgram, started);
            break;
        case Layout::missing:
            break;
        case Layout::notExecutable:
            fs::copy_file(commandsPart, copiedPart);
            // Mode 0644 leaves the copy readable but without any execute bit, which gives the 126
            // case.
            fs::permissions(copiedPart, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                            fs::perms::others_read);
            break;
        }
        const auto result = junkScan(root.path(), started, elsewhere, elsewhere);
        EXPECT_EQ(result.exitCode, exitCode) << result.output;
        if (*message != '\0') {
            // The message names the full path of the part under the copied bin, which shows that
            // the front tried only that copy.
            EXPECT_NE(result.output.find("vantrelmenu: cannot run " + copiedPart.string() + ": " + message),
                      std::string::npos)
                << result.output;
        } else {
            // Success is judged by the JSON scan result carrying its folders key.
            EXPECT_NE(result.output.find("\"folders\""), std::string::npos) << result.output;
        }
    }
}

// Each part, run directly and not through the front, must refuse a command that belongs to the
// other and exit with 2.
TEST(ProgramParts, APartRefusesTheCommandsOfAnother)
{
    struct Case {
        const char* part;
        const char* arguments;
    };
    const Case cases[] = {
        {VANTREL_COMMANDS_PART, "snapshot"},
        {VANTREL_COMMANDS_PART, "report-event MenuAssistant:Open"},
        {VANTREL_EVENTS_PART, "junk scan"},
        {VANTREL_EVENTS_PART, "ram release"},
    };
    for (const auto& [part, arguments] : cases) {
        SCOPED_TRACE(std::string(part) + " " + arguments);
        const auto result = run(quoted(part) + " " + arguments);
        EXPECT_EQ(result.exitCode, 2) << result.output;
        EXPECT_NE(result.output.find("this command is not carried out here"), std::string::npos) << result.output;
    }
}

TEST(ProgramParts, APartFindsTheBundleOfItsInstallation)
{
    // As installed: <prefix>/bin, <prefix>/share/vantrelmenu and the parts folder;
    // without the tests' own pointer to the build's bundle.
    const fs::path program = VANTREL_AGENT_BINARY;
    const fs::path agentPart = VANTREL_AGENT_PART;
    // The bundle is taken from share/vantrelmenu beside the build program's parent folder, which
    // mirrors the installed prefix.
    const auto bundle = program.parent_path().parent_path() / "share/vantrelmenu"; // the build's, as installed
    TemporaryFolder root;
    const auto partsFolder = fs::relative(agentPart.parent_path(), program.parent_path());
    const auto copiedPart = (root.path() / "bin" / partsFolder / agentPart.filename()).lexically_normal();
    fs::create_directories(copiedPart.parent_path());
    fs::create_directories(root.path() / "bin");
    fs::create_directories(root.path() / "share");
    fs::copy_file(program, root.path() / "bin/vantrelmenu");
    fs::copy_file(agentPart, copiedPart);
    // The result is the installed shape, root/bin/vantrelmenu next to root/share/vantrelmenu, plus
    // the parts folder.
    fs::copy(bundle, root.path() / "share/vantrelmenu", fs::copy_options::recursive);
    // env -u drops VANTREL_BUNDLE_DIR, so only the installation layout can lead the part to its
    // bundle.
    const auto result = run("env -u VANTREL_BUNDLE_DIR HOME=" + quoted(root.path() / "home") +
                            " XDG_CONFIG_HOME=" + quoted(root.path() / "home/.config") + " " +
                            quoted(root.path() / "bin/vantrelmenu") + " ui");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The ui command reports which configuration file it loaded, and that proves the bundle was
    // found.
    EXPECT_NE(result.output.find("configuration: VantrelUI.plist\n"), std::string::npos) << result.output;
}
