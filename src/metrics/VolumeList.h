#pragma once
// The volumes a panel shows, read through a probe so that a dead network server
// cannot hold the caller, and the one volume the dashboard keeps. The process's
// list is a thin default over an instance that a panel or a test makes and owns.

#include "metrics/VolumeInfo.h"
#include "oslinux/files/FileSystemProbe.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace vantrel::metrics {

class VolumeList {
public:
    // query asks a file system for its figures (statvfs; tests give their own), each
    // waited for at most deadline.
    explicit VolumeList(os::FileSystemProbe::Query query = os::fileSystemFigures,
                        std::chrono::milliseconds deadline = os::FileSystemProbe::kDeadline);

    // The process's list, made on first use: what VolumeInfo::firstVolume() serves.
    static VolumeList& shared();

    // Every listed volume, start-up volume first; empty when the mount table is unreadable.
    std::vector<std::shared_ptr<VolumeInfo>> mountedVolumes();

    // The volume holding the home folder, read now: what a Linux user means by "my
    // storage" ("/" on most machines, /home on a separate-/home layout). Only this
    // one file system is asked for figures.
    std::shared_ptr<VolumeInfo> shownVolume();

    // shownVolume() read once and then kept; a record whose figures could not be
    // read is read again at the next call.
    std::shared_ptr<VolumeInfo> firstVolume();

private:
    std::shared_ptr<VolumeInfo> recordOf(const os::MountedVolume& volume);

    os::FileSystemProbe probe_;
    std::mutex mutex_;
    std::shared_ptr<VolumeInfo> first_;
};

} // namespace vantrel::metrics
