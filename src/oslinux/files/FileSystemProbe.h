#pragma once
// statvfs with a deadline. A file system served over the network (NFS, CIFS,
// sshfs) whose server has gone away can hold statvfs for minutes or for ever, in
// a sleep no signal ends. The probe asks on a thread of its own and waits at most
// the deadline; a probe that has not come back keeps its path busy, so a dead
// server costs one stuck thread per path, not one per tick.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace vantrel::os {

struct FileSystemFigures {
    std::int64_t totalBytes = 0;
    std::int64_t availableBytes = 0; // what an unprivileged user may still write
};

// statvfs of the file system holding path, on the caller; absent when it fails.
std::optional<FileSystemFigures> fileSystemFigures(const std::filesystem::path& path);

class FileSystemProbe {
public:
    using Query = std::function<std::optional<FileSystemFigures>(const std::filesystem::path&)>;

    static constexpr std::chrono::milliseconds kDeadline{500};

    explicit FileSystemProbe(Query query = fileSystemFigures, std::chrono::milliseconds deadline = kDeadline);

    // The figures of path's file system, waited for at most the deadline; absent when
    // the query failed, ran out of time, or an earlier one for path is still out.
    std::optional<FileSystemFigures> figuresWithin(const std::filesystem::path& path);

private:
    struct Answer;

    Query query_;
    std::chrono::milliseconds deadline_;
    std::mutex mutex_;
    std::map<std::filesystem::path, std::shared_ptr<Answer>> outstanding_;
};

} // namespace vantrel::os
