#include "oslinux/files/SmallFileRead.h"

#include "oslinux/files/FileDescriptor.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::os {
namespace {

struct OpenedFile {
    FileDescriptor handle;
    std::optional<std::string> problem;
};

// O_NONBLOCK: opening a named pipe waits for a writer otherwise. A socket cannot be
// opened at all (ENXIO), so what is there is looked at without opening it.
OpenedFile openSmallFile(const std::filesystem::path& path)
{
    OpenedFile opened{FileDescriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)), {}};
    struct stat status {};
    if (!opened.handle.isOpen()) {
        if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
            opened.problem = "not a regular file";
        }
        return opened;
    }
    if (::fstat(opened.handle.get(), &status) != 0) {
        opened.handle.reset();
    } else if (!S_ISREG(status.st_mode)) {
        opened.problem = "not a regular file";
    } else if (static_cast<std::uintmax_t>(status.st_size) > largestSmallFile) {
        opened.problem = "larger than 1 MiB";
    }
    return opened;
}

} // namespace

std::optional<std::string> smallFileProblem(const std::filesystem::path& path)
{
    return openSmallFile(path).problem;
}

std::optional<std::string> readSmallFile(const std::filesystem::path& path)
{
    auto opened = openSmallFile(path);
    if (!opened.handle.isOpen() || opened.problem) {
        return std::nullopt;
    }
    // The file may have grown since it was looked at: read on only up to the limit.
    std::string contents;
    std::array<char, 16384> chunk{};
    while (contents.size() <= largestSmallFile) {
        const ssize_t step = ::read(opened.handle.get(), chunk.data(), chunk.size());
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step < 0) {
            return std::nullopt;
        }
        if (step == 0) {
            return contents;
        }
        contents.append(chunk.data(), static_cast<std::size_t>(step));
    }
    return std::nullopt;
}

} // namespace vantrel::os
