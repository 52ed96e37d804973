#include "metrics/VolumeInfo.h"

#include "Services/LogService.h"

#include <mutex>

namespace vantrel::metrics {

VolumeInfo::VolumeInfo(const os::MountedVolume& url)
{
    const auto values = os::volumeResourceValues(url);
    if (!values) {
        logDebug("Error in mount volumes");
        return;
    }
    name = values->name;
    capacity = values->totalCapacity;
    removable = values->isRemovable;
    available = values->availableCapacity;
    isLocal = values->isLocal;
    fileDistribution = FileDistribution(capacity, available);
    image = VolumeImage{values->iconName};
}

std::vector<std::shared_ptr<VolumeInfo>> VolumeInfo::mountedVolumes()
{
    std::vector<std::shared_ptr<VolumeInfo>> volumes;
    const auto urls = os::mountedVolumeURLs();
    if (!urls) {
        return volumes;
    }
    for (const auto& url : *urls) {
        volumes.push_back(std::make_shared<VolumeInfo>(url));
    }
    return volumes;
}

std::shared_ptr<VolumeInfo> VolumeInfo::firstVolume()
{
    struct VolumeList {
        std::mutex mutex;
        std::vector<std::shared_ptr<VolumeInfo>> volumes;
    };
    static VolumeList list;
    std::lock_guard lock(list.mutex);
    if (list.volumes.empty()) {
        list.volumes = mountedVolumes();
    }
    return list.volumes.empty() ? nullptr : list.volumes.front();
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
