/*
 * Makes volume records through a probe that waits at most a deadline for each file system's
 * figures. It keeps the home-folder volume's record, guarded by a mutex, for the dashboard.
 */
#include "metrics/VolumeList.h"

#include "oslinux/files/OsRoot.h"

namespace vantrel::metrics {

VolumeList::VolumeList(os::FileSystemProbe::Query query, std::chrono::milliseconds deadline)
    : probe_(std::move(query), deadline)
{
}

VolumeList& VolumeList::shared()
{
    static VolumeList list;
    return list;
}

std::shared_ptr<VolumeInfo> VolumeList::recordOf(const os::MountedVolume& volume)
{
    // The probe is asked at the mount point's system path; when it gives no figures, the record is
    // left with figuresRead false.
    return std::make_shared<VolumeInfo>(volume, probe_.figuresWithin(os::systemPath(volume.mountPoint)));
}

std::vector<std::shared_ptr<VolumeInfo>> VolumeList::mountedVolumes()
{
    std::vector<std::shared_ptr<VolumeInfo>> volumes;
    const auto urls = os::mountedVolumeURLs();
    if (!urls) {
        return volumes;
    }
    for (const auto& url : *urls) {
        volumes.push_back(recordOf(url));
    }
    return volumes;
}

std::shared_ptr<VolumeInfo> VolumeList::shownVolume()
{
    return recordOf(os::volumeHolding(os::resolvedHomeFolder()));
}

std::shared_ptr<VolumeInfo> VolumeList::firstVolume()
{
    std::lock_guard lock(mutex_);
    // A kept record without figures is read again, so one failed probe does not stick; the lock
    // serializes callers so only one replaces the record at a time.
    if (!first_ || !first_->figuresRead) {
        first_ = shownVolume();
    }
    return first_;
}

} // namespace vantrel::metrics
