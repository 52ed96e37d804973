#pragma once
// The mounted volumes a person would call drives, and their resource values.
// The list comes from /proc/self/mountinfo with the hidden volumes skipped:
// kernel pseudo file systems and mounts under /proc, /sys, /dev and /run.
// The root volume comes first; the others follow in the kernel's mount order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::os {

struct MountedVolume {
    std::string mountPoint;     // "/", "/home", "/media/stick"
    std::string fileSystemType; // "ext4", "nfs4", "fuse.sshfs"
    std::string source;         // "/dev/nvme0n1p2", "server:/export"
};

// Absent when the mount table cannot be read.
std::optional<std::vector<MountedVolume>> mountedVolumeURLs();

// The values a volume record is made from.
struct VolumeResourceValues {
    std::optional<std::string> name; // the file-system label, else the mount point's last component
    std::int64_t totalCapacity = 0;  // bytes
    bool isRemovable = false;
    std::int64_t availableCapacity = 0; // bytes an unprivileged user may still write
    bool isLocal = true;                // not a network file system
    std::string iconName;               // the desktop's icon for the drive kind
};

// Absent when the volume cannot be examined (statvfs fails).
std::optional<VolumeResourceValues> volumeResourceValues(const MountedVolume& volume);

} // namespace vantrel::os
