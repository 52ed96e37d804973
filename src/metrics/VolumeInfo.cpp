#include "metrics/VolumeInfo.h"

#include "Services/LogService.h"
#include "metrics/VolumeList.h"

namespace vantrel::metrics {

VolumeInfo::VolumeInfo(const os::MountedVolume& url, const std::optional<os::FileSystemFigures>& figures)
{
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
    fileDistribution = FileDistribution(capacity, available);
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

void VolumeInfo::recordCategory(FileTypeName categoryName, std::int64_t bytes)
{
    if (!fileDistribution) {
        return;
    }
    const double share = static_cast<double>(bytes) / static_cast<double>(fileDistribution->capacity);
    for (auto& type : fileDistribution->distribution) {
        if (type.name == categoryName) {
            type.bytes = bytes;
            type.percent = share;
            return;
        }
    }
    fileDistribution->distribution.push_back({categoryName, bytes, share});
    refreshShares();
}

void VolumeInfo::refreshShares()
{
    if (!fileDistribution) {
        return;
    }
    auto& distribution = *fileDistribution;
    const std::size_t count = distribution.distribution.size();
    const double capacityBytes = static_cast<double>(distribution.capacity);
    for (auto& type : distribution.distribution) {
        if (type.name == FileTypeName::Calculating) {
            type.bytes = saturatingDifference(distribution.capacity, distribution.settledBytes());
            if (count == 4) {
                type.name = FileTypeName::Other;
            }
        }
        type.percent = static_cast<double>(type.bytes) / capacityBytes;
    }
}

} // namespace vantrel::metrics
