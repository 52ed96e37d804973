#include "oslinux/privilege/KernelMemoryRelease.h"

#include "oslinux/files/OsRoot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

namespace vantrel::os {
namespace {

// Writes `value` to an existing control file; never creates one and never follows a link.
int writeControlFile(const std::filesystem::path& path, std::string_view value)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return errno;
    }
    int result = 0;
    const ssize_t written = ::write(descriptor, value.data(), value.size());
    if (written < 0) {
        result = errno;
    } else if (static_cast<std::size_t>(written) != value.size()) {
        result = EIO;
    }
    if (::close(descriptor) != 0 && result == 0) {
        result = errno;
    }
    return result;
}

std::string failure(const std::filesystem::path& path, int error)
{
    return "cannot write " + path.string() + ": " + std::generic_category().message(error);
}

} // namespace

std::optional<std::string> releaseKernelMemory()
{
    // Dirty pages cannot be dropped; writing them out first lets the drop reach them.
    ::sync();
    const auto dropCaches = systemPath("/proc/sys/vm/drop_caches");
    if (const int error = writeControlFile(dropCaches, "3\n"); error != 0) {
        return failure(dropCaches, error);
    }
    const auto compactMemory = systemPath("/proc/sys/vm/compact_memory");
    if (const int error = writeControlFile(compactMemory, "1\n"); error != 0 && error != ENOENT) {
        return failure(compactMemory, error);
    }
    return std::nullopt;
}

} // namespace vantrel::os
