#pragma once
// A mounted volume: its name, capacity, free space and storage distribution,
// read once when the record is made. firstVolume() is the start-up volume that
// the dashboard shows.

#include "metrics/FileDistribution.h"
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
    std::optional<FileDistribution> fileDistribution;
    bool isLocal = true;
    bool startCalculating = false;
    static constexpr std::int64_t calculateModule = 4;

    VolumeInfo() = default;
    // Reads the volume's values; one that cannot be read leaves the initial values
    // and puts "Error in mount volumes" in the system log.
    explicit VolumeInfo(const os::MountedVolume& url);

    // One per shown volume, start-up volume first; empty when the mount table is unreadable.
    static std::vector<std::shared_ptr<VolumeInfo>> mountedVolumes();
    // The first record of the process-wide list (read at the first call, then kept);
    // nullptr on a machine without a listed volume.
    static std::shared_ptr<VolumeInfo> firstVolume();

    // Sets the bytes of a category already present, or appends it and refreshes the shares.
    void recordCategory(FileTypeName categoryName, std::int64_t bytes);
    // The remainder becomes capacity less the settled bytes (named Other once there
    // are four entries); every share becomes its bytes over the capacity.
    void refreshShares();
};

} // namespace vantrel::metrics
