/*
 * Builds a volume record from its mount entry and its file system's figures, and hands the list
 * queries to the process's VolumeList.
 */
#include "metrics/VolumeInfo.h"

#include "Services/LogService.h"
#include "metrics/VolumeList.h"

namespace vantrel::metrics {

VolumeInfo::VolumeInfo(const os::MountedVolume& url, const std::optional<os::FileSystemFigures>& figures)
{
    // Without figures the record keeps its defaults with figuresRead false, so callers treat
    // capacity and available as unknown.
    if (!figures) {
        logDebug("Error in mount volumes");
        return;
    }
    const auto values = os::volumeResourceValues(url, *figures);
    name = values.name;
    capacity = values.totalCapacity;
    removable = values.isRemovable;
    available = values.availableCapacity;
    isLocal = values.isLocal;
    figuresRead = true;
    image = VolumeImage{values.iconName};
}

std::vector<std::shared_ptr<VolumeInfo>> VolumeInfo::mountedVolumes()
{
    return VolumeList::shared().mountedVolumes();
}

std::shared_ptr<VolumeInfo> VolumeInfo::firstVolume()
{
    return VolumeList::shared().firstVolume();
}

} // namespace vantrel::metrics
