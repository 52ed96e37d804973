// The mount-table reader on arbitrary text, as /proc/self/mountinfo: every volume
// it lists must have an absolute mount point outside the hidden trees.

#include "oslinux/kernel/MountedVolumes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view contents(reinterpret_cast<const char*>(data), size);
    for (const auto& volume : vantrel::os::visibleVolumesOfMountTable(contents)) {
        check(volume.mountPoint.starts_with('/'));
        check(volume.mountPoint != "/proc" && !volume.mountPoint.starts_with("/proc/"));
        check(volume.fileSystemType != "proc");
    }
    return 0;
}
