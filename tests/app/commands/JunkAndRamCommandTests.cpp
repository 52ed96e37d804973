/*
 * Drives the agent's junk and ram commands as a child process, with HOME and the XDG cache, state
 * and data folders moved into a temporary folder. agent() runs a command with canned standard
 * input through a shell pipeline. cleanAnsweringYes() forks the agent itself so that a test can
 * change files between the scan and the confirmation. The tests check the JSON scan, the prompt,
 * the messages and the exit codes: 0 when every file went, 1 when the user declined or a file was
 * kept, 2 for bad arguments.
 */
#include "support/CommandRun.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>

using vantrel::testing::TemporaryFolder;
namespace fs = std::filesystem;

namespace {

using Run = vantrel::testing::CommandRun;

// Runs the agent with a home below `root`, feeding `input` to its standard input.
Run agent(const fs::path& root, const std::string& arguments, const std::string& input = "")
{
    const auto home = root / "home";
    // printf turns the input's escapes into characters, so callers write n\\n for an n and a
    // newline. Standard error is discarded, so the output holds only standard output.
    const std::string command = "printf '" + input + "' | env HOME='" + home.string() + "' XDG_CACHE_HOME='" +
                                (home / ".cache").string() + "' XDG_STATE_HOME='" + (home / "state").string() +
                                "' XDG_DATA_HOME='" + (home / "data").string() + "' " + VANTREL_AGENT_BINARY + " " +
                                arguments + " 2>/dev/null";
    return vantrel::testing::runCommand(command);
}

// Runs `junk clean` with a home below `root`; at its question, calls `atQuestion` and answers "y".
Run cleanAnsweringYes(const fs::path& root, const std::function<void()>& atQuestion)
{
    const auto home = root / "home";
    const std::string homeVariable = "HOME=" + home.string();
    const std::string cacheVariable = "XDG_CACHE_HOME=" + (home / ".cache").string();
    const std::string stateVariable = "XDG_STATE_HOME=" + (home / "state").string();
    const std::string dataVariable = "XDG_DATA_HOME=" + (home / "data").string();
    // Pipe input feeds the child's standard input and pipe output carries its standard output.
    // O_CLOEXEC keeps the spare ends out of the agent; the dup2 copies lose the flag, so only
    // descriptors 0 and 1 survive the exec.
    std::array<int, 2> input{};
    std::array<int, 2> output{};
    Run run;
    if (::pipe2(input.data(), O_CLOEXEC) != 0 || ::pipe2(output.data(), O_CLOEXEC) != 0) {
        // If a pipe cannot be made, the run comes back with empty output and its default exit
        // code.
        return run;
    }
    const pid_t child = ::fork();
    // In the child, execlp finds env on PATH. _exit(127) reports a failed exec with the shell's
    // not-found status without running the parent's exit handlers.
    if (child == 0) {
        ::dup2(input[0], STDIN_FILENO);
        ::dup2(output[1], STDOUT_FILENO);
        ::execlp("env", "env", homeVariable.c_str(), cacheVariable.c_str(), stateVariable.c_str(), dataVariable.c_str(),
                 VANTREL_AGENT_BINARY, "junk", "clean", nullptr);
        ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    // The parent has already closed its copies of the child's ends, so the reads below end at EOF
    // once the agent exits.
    std::array<char, 4096> chunk{};
    bool asked = false;
    // The prompt can arrive split across reads, so the whole output gathered so far is searched.
    for (ssize_t count; (count = ::read(output[0], chunk.data(), chunk.size())) > 0;) {
        run.output.append(chunk.data(), static_cast<std::size_t>(count));
        if (!asked && run.output.find("[y/N] ") != std::string::npos) {
            asked = true;
            // At this point the agent has scanned and is waiting for the answer, so whatever
            // atQuestion changes lands between the scan and the deletion. Closing the input after
            // y gives the agent EOF on any further read.
            atQuestion();
            EXPECT_EQ(::write(input[1], "y\n", 2), 2);
            ::close(input[1]);
        }
    }
    // Without a prompt the input is still closed, so an agent that reads never blocks.
    if (!asked) {
        ::close(input[1]);
    }
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

TEST(JunkCommand, ScansAsksCleansAndSaysSoInItsExitCode)
{
    TemporaryFolder root;
    root.write("home/.cache/a.bin", "12345");
    root.write("home/state/app/app.log", "123");
    root.write("home/state/history", "keep");

    const auto scan = agent(root.path(), "junk scan --json");
    ASSERT_EQ(scan.exitCode, 0);
    const auto document = nlohmann::json::parse(scan.output);
    // Two files and 8 bytes come from a.bin's 5 and app.log's 3; the state file history is not
    // counted, and it survives the clean below.
    EXPECT_EQ(document["files"], 2);
    EXPECT_EQ(document["bytes"], 8);
    ASSERT_EQ(document["folders"].size(), 3u);
    EXPECT_EQ(document["folders"][0]["path"], (root.path() / "home/.cache").string());
    EXPECT_EQ(document["folders"][0]["files"], 1);
    // The second folder, the state folder, counts only log files.
    EXPECT_EQ(document["folders"][1]["logFilesOnly"], true);

    const auto declined = agent(root.path(), "junk clean", "n\\n");
    EXPECT_EQ(declined.exitCode, 1);
    EXPECT_NE(declined.output.find("Nothing deleted."), std::string::npos) << declined.output;
    EXPECT_TRUE(fs::exists(root.path() / "home/.cache/a.bin"));

    const auto agreed = agent(root.path(), "junk clean", "y\\n");
    EXPECT_EQ(agreed.exitCode, 0);
    EXPECT_NE(agreed.output.find("Deleted 2 files (8 bytes)."), std::string::npos) << agreed.output;
    EXPECT_FALSE(fs::exists(root.path() / "home/.cache/a.bin"));
    EXPECT_TRUE(fs::exists(root.path() / "home/state/history"));

    root.write("home/.cache/b.bin", "1");
    // --yes skips the question and deletes at once.
    EXPECT_EQ(agent(root.path(), "junk clean --yes").exitCode, 0);
    EXPECT_FALSE(fs::exists(root.path() / "home/.cache/b.bin"));
}

TEST(JunkCommand, ExitsZeroOnlyWhenEveryFileWent)
{
    struct Case {
        const char* name;
        std::function<void(const TemporaryFolder&)> atQuestion;
        int exitCode;
        const char* message;
    };
    // Both files give 5+1 = 6 bytes. If b.bin vanishes, only a.bin's 5 are deleted and the exit is
    // still 0. If b.bin grows to 2 bytes it is kept and the exit is 1, while a.bin is deleted in
    // every case.
    const Case cases[] = {
        {"nothing changes", [](const TemporaryFolder&) {}, 0, "Deleted 2 files (6 bytes)."},
        {"a file is gone", [](const TemporaryFolder& root) { fs::remove(root.path() / "home/.cache/b.bin"); }, 0,
         "Deleted 1 file (5 bytes)."},
        {"a file grows", [](const TemporaryFolder& root) { root.write("home/.cache/b.bin", "12"); }, 1,
         "Kept 1 file that changed since the scan."},
    };
    for (const auto& [name, atQuestion, exitCode, message] : cases) {
        SCOPED_TRACE(name);
        TemporaryFolder root;
        root.write("home/.cache/a.bin", "12345");
        root.write("home/.cache/b.bin", "1");
        const auto run = cleanAnsweringYes(root.path(), [&] { atQuestion(root); });
        EXPECT_EQ(run.exitCode, exitCode) << run.output;
        EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(root.path() / "home/.cache/a.bin"));
    }
}

TEST(JunkAndRamCommands, ArgumentErrorsExitWithTwo)
{
    TemporaryFolder root;
    // Missing subcommands, flags given to the wrong subcommand, extra words and unknown
    // subcommands must all exit with 2.
    for (const char* arguments : {"junk", "junk scan --yes", "junk clean --json", "junk scan --json extra", "junk wipe",
                                  "ram", "ram release now", "ram free"}) {
        EXPECT_EQ(agent(root.path(), arguments).exitCode, 2) << arguments;
    }
}
