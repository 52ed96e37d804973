#pragma once
// The mounted volumes a person would call drives, and their resource values.
// The list comes from /proc/self/mountinfo with the hidden volumes skipped:
// kernel pseudo file systems, read-only images (snaps), container layers
// (overlay), FUSE views of other things, and mounts under /proc, /sys, /dev and /run.
// The root volume comes first; the others follow in the kernel's mount order.
// Nothing here asks a file system for its figures: that may block (see FileSystemProbe).

#include "oslinux/files/FileSystemProbe.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::os {

struct MountedVolume {
    std::string mountPoint;     // "/", "/home", "/media/stick"
    std::string fileSystemType; // "ext4", "nfs4", "fuse.sshfs"
    std::string source;         // "/dev/nvme0n1p2", "server:/export"
};

// One mount as /proc/self/mountinfo lists it, hidden ones included.
struct MountEntry {
    std::uint64_t mountId = 0;
    std::uint64_t device = 0; // the file system's device (makedev of the major:minor field)
    std::string root;         // the file system's folder seen at the mount point: "/", or a subfolder for a bind
    std::string mountPoint;   // where this process sees it
};

// Every mount listed in the text of /proc/self/mountinfo, in the kernel's order.
std::vector<MountEntry> mountEntriesOfMountTable(std::string_view contents);

// Absent when the mount table cannot be read.
std::optional<std::vector<MountEntry>> mountEntries();

// The volumes listed in the text of /proc/self/mountinfo, the hidden ones left
// out, in the kernel's order.
std::vector<MountedVolume> visibleVolumesOfMountTable(std::string_view contents);

// Absent when the mount table cannot be read.
std::optional<std::vector<MountedVolume>> mountedVolumeURLs();

// The user's home folder as the system path it resolves to ("/var/home/alice"
// where /home links there); "/" when there is none.
std::string resolvedHomeFolder();

// The listed volume that holds folder (an absolute path). Where the mount table
// lists none above it (a chroot, a container), or cannot be read, the folder
// itself stands for its volume, with no type and no source.
MountedVolume volumeHolding(const std::string& folder);

// The values a volume record is made from.
struct VolumeResourceValues {
    std::optional<std::string> name; // the file-system label, else the mount point's last component
    std::int64_t totalCapacity = 0;  // bytes
    bool isRemovable = false;
    std::int64_t availableCapacity = 0; // bytes an unprivileged user may still write
    bool isLocal = true;                // not a network file system
    std::string iconName;               // the desktop's icon for the drive kind
};

// The values of volume whose file system gave figures.
VolumeResourceValues volumeResourceValues(const MountedVolume& volume, const FileSystemFigures& figures);

} // namespace vantrel::os
