// Small files the user keeps: whatever is put at their path, reading never waits
// and never takes more than a settings file could be.

#include "oslinux/files/PropertyList.h"
#include "oslinux/files/SmallFileRead.h"

#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

using vantrel::testing::TemporaryFolder;
namespace fs = std::filesystem;

namespace {

// Makes a file of exactly size bytes; the added length reads back as zero bytes, which the 1 MiB
// case expects.
void sizedFile(const fs::path& path, std::uintmax_t size)
{
    {
        // The stream only creates an empty file, and it is closed at the end of the block before
        // resize_file sets the length.
        const std::ofstream file(path);
    }
    fs::resize_file(path, size);
}

} // namespace

TEST(SmallFileRead, OnlyASmallRegularFileIsRead)
{
    // problem is what smallFileProblem must report and contents what readSmallFile must return;
    // nullopt in both means no complaint and nothing read.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::optional<std::string> problem;
        std::optional<std::string> contents;
    };
    // Exactly 1 MiB is still read while one byte more is refused, so the limit includes its bound.
    const Case cases[] = {
        {"a settings file", [](const fs::path& path) { std::ofstream(path) << "[General]\nA=1\n"; }, std::nullopt,
         "[General]\nA=1\n"},
        {"nothing", [](const fs::path&) {}, std::nullopt, std::nullopt},
        {"a named pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a regular file",
         std::nullopt},
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }, "not a regular file", std::nullopt},
        {"a socket",
         [](const fs::path& path) {
             const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // Copying one byte less than sun_path holds keeps the zero left by
             // value-initialisation as the terminator.
             std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
             // bind creates the socket file at path, and the file stays after close, so the checks
             // find a socket there.
             ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
             ::close(listening);
         },
         "not a regular file", std::nullopt},
        {"a file of 1 MiB", [](const fs::path& path) { sizedFile(path, 1024 * 1024); }, std::nullopt,
         std::string(1024 * 1024, '\0')},
        {"a file past 1 MiB", [](const fs::path& path) { sizedFile(path, 1024 * 1024 + 1); }, "larger than 1 MiB",
         std::nullopt},
    };
    for (const auto& [name, make, problem, contents] : cases) {
        SCOPED_TRACE(name);
        TemporaryFolder folder;
        // A socket's path must be short.
        const auto path = folder.path() / "s";
        make(path);
        EXPECT_EQ(vantrel::os::smallFileProblem(path), problem);
        // readSmallFile gives nullopt wherever a problem is named, and also when nothing exists at
        // the path.
        EXPECT_EQ(vantrel::os::readSmallFile(path), contents);
    }
}

TEST(SmallFileRead, APropertyListThatIsAPipeIsNone)
{
    TemporaryFolder folder;
    const auto path = folder.path() / "Info.plist";
    // With no writer, a plain open of a FIFO for reading blocks, so this call returning at all
    // shows the pipe was not opened that way.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(vantrel::os::readPropertyList(path));
}
