#pragma once
// A mounted volume: its name, capacity and free space, read once when the
// record is made. firstVolume() is the volume that the dashboard shows: the one
// holding the home folder (see VolumeList).

#include "oslinux/kernel/MountedVolumes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::metrics {

// The desktop's icon for a volume, by its icon-theme name ("drive-harddisk"); a
// caller that draws (the panel) resolves the name in the desktop's icon theme.
struct VolumeImage {
    std::string iconName;
};

class VolumeInfo {
public:
    std::optional<std::string> name;
    std::optional<std::string> volumeType; // never set
    std::optional<VolumeImage> image;
    std::int64_t capacity = 0;
    std::int64_t available = 0;
    bool removable = false;
    bool isLocal = true;
    bool startCalculating = false;
    // The figures came from the file system; when false, capacity and available are unknown, not 0.
    bool figuresRead = false;
    static constexpr std::int64_t calculateModule = 4;

    VolumeInfo() = default;
    // The volume's values over its file system's figures; without figures the record
    // keeps its initial values and "Error in mount volumes" goes to the system log.
    VolumeInfo(const os::MountedVolume& url, const std::optional<os::FileSystemFigures>& figures);

    // The process's volume list's (VolumeList::shared()) volumes, start-up volume first.
    static std::vector<std::shared_ptr<VolumeInfo>> mountedVolumes();
    // The process's list's kept record of the volume holding the home folder.
    static std::shared_ptr<VolumeInfo> firstVolume();
};

} // namespace vantrel::metrics
