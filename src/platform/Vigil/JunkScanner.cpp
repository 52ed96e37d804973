#include "platform/Vigil/JunkScanner.h"

#include "oslinux/files/MemoryAdvice.h"
#include "platform/Vigil/FolderQueue.h"
#include "platform/Vigil/JunkFolderCheck.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>

namespace vantrel::vigil {
namespace {

// A thread that has gone this deep on its own hands further folders to the queue
// whatever its length, so a deep tree cannot exhaust a thread's stack.
constexpr unsigned ownDepthLimit = 64;

// Found files go into lists that grow in few, large steps over huge pages: at a
// few hundred thousand files, page faults are a fair share of a scan's time.
// A small first list keeps small scans small; the next one is large at once.
constexpr std::size_t firstListCapacity = 4 * 1024;
constexpr std::size_t largeListCapacity = 256 * 1024;

void growList(std::vector<FileModel>& files, std::size_t capacity)
{
    std::vector<FileModel> larger;
    larger.reserve(capacity);
    os::prepareForFilling(larger.data(), larger.capacity() * sizeof(FileModel));
    larger.insert(larger.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    files = std::move(larger);
}

void append(std::vector<FileModel>& files, FileModel file)
{
    if (files.size() == files.capacity()) {
        const std::size_t capacity = files.capacity();
        growList(files, capacity == 0                  ? firstListCapacity
                        : capacity < largeListCapacity ? largeListCapacity
                                                       : capacity * 2);
    }
    files.push_back(std::move(file));
}

struct FolderWork {
    std::shared_ptr<const ScannedFolder> folder;
    os::FileDescriptor handle;
    std::uint64_t device = 0; // the scanned folder's file system
    JunkRule rule = JunkRule::everyFile;
};

bool isUnreadable(const std::error_code& error)
{
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
           error == std::errc::too_many_files_open || error == std::errc::io_error;
}

class Scan {
public:
    Scan(unsigned threads, std::stop_token stop) : threads_(threads), stop_(std::move(stop)) {}

    // False when the folder is already being scanned (named twice, or reached through a link).
    bool addScanned(FolderWork work)
    {
        const FolderIdentity identity{work.folder->device, work.folder->inode};
        if (std::find(scanned_.begin(), scanned_.end(), identity) != scanned_.end()) {
            return false;
        }
        scanned_.push_back(identity);
        queue_.add(std::move(work));
        return true;
    }

    void countUnreadable() { unreadable_.fetch_add(1, std::memory_order_relaxed); }

    ScanReport run()
    {
        queue_.runOnThreads(threads_, [this] { work(); });
        return ScanReport{.files = collected(), .unreadableFolders = unreadable_.load()};
    }

private:
    void work()
    {
        std::vector<FileModel> found;
        FolderWork next;
        while (queue_.take(next)) {
            if (!stop_.stop_requested()) {
                read(next, found, 0);
            }
            next = FolderWork{};
            queue_.finish();
        }
        std::lock_guard lock(mutex_);
        if (!found.empty()) {
            found_.push_back(std::move(found));
        }
    }

    std::vector<FileModel> collected()
    {
        if (found_.size() == 1) {
            return std::move(found_.front());
        }
        std::size_t total = 0;
        for (const auto& list : found_) {
            total += list.size();
        }
        std::vector<FileModel> files;
        growList(files, total);
        for (auto& list : found_) {
            files.insert(files.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
        }
        return files;
    }

    // Opens a subfolder and checks that it is a folder of the same file system.
    std::optional<FolderWork> openSubfolder(const FolderWork& parent, std::string_view name)
    {
        std::error_code error;
        auto handle = os::openSubfolder(parent.handle, name, error);
        if (!handle.isOpen()) {
            // ELOOP or ENOTDIR: it became a link or a file since the listing; ENOENT: gone.
            if (isUnreadable(error)) {
                countUnreadable();
            }
            return std::nullopt;
        }
        const auto status = os::statusOf(handle, error);
        if (!status || status->identity.device != parent.device || status->mountRoot || isScannedOnItsOwn(*status)) {
            return std::nullopt;
        }
        auto folder = std::make_shared<ScannedFolder>(ScannedFolder{.parent = parent.folder,
                                                                    .name = std::string(name),
                                                                    .device = status->identity.device,
                                                                    .inode = status->identity.inode});
        return FolderWork{
            .folder = std::move(folder), .handle = std::move(handle), .device = parent.device, .rule = parent.rule};
    }

    void read(const FolderWork& work, std::vector<FileModel>& found, unsigned depth)
    {
        std::vector<std::string> ownSubfolders;
        std::error_code error;
        const bool listed = os::forEachEntry(
            work.handle,
            [&](std::string_view name, os::EntryKind kind) {
                if (stop_.stop_requested()) {
                    return;
                }
                std::optional<os::FileStatus> status;
                if (kind == os::EntryKind::unknown) {
                    std::error_code statusError;
                    status = os::statusAt(work.handle, name, statusError);
                    if (!status) {
                        return;
                    }
                    kind = status->kind;
                }
                if (kind == os::EntryKind::directory) {
                    if (depth < ownDepthLimit && queue_.isCrowded()) {
                        ownSubfolders.emplace_back(name);
                    } else if (auto sub = openSubfolder(work, name)) {
                        queue_.add(std::move(*sub));
                    }
                    return;
                }
                if (kind != os::EntryKind::regularFile || !admits(work.rule, name)) {
                    return;
                }
                if (!status) {
                    std::error_code statusError;
                    status = os::statusAt(work.handle, name, statusError);
                }
                if (!status || status->kind != os::EntryKind::regularFile || status->identity.device != work.device ||
                    status->mountRoot) {
                    return;
                }
                append(found, FileModel{.fileSize = status->identity.size,
                                        .name = std::string(name),
                                        .folder = work.folder,
                                        .identity = status->identity});
            },
            error);
        if (!listed && isUnreadable(error)) {
            countUnreadable();
        }
        for (const auto& name : ownSubfolders) {
            if (stop_.stop_requested()) {
                return;
            }
            if (auto sub = openSubfolder(work, name)) {
                read(*sub, found, depth + 1);
            }
        }
    }

    // A folder inside another scanned folder is left to its own scan and rule.
    bool isScannedOnItsOwn(const os::FileStatus& status) const
    {
        if (scanned_.size() < 2) {
            return false;
        }
        const FolderIdentity identity{status.identity.device, status.identity.inode};
        return std::find(scanned_.begin(), scanned_.end(), identity) != scanned_.end();
    }

    const unsigned threads_;
    const std::stop_token stop_;
    std::vector<FolderIdentity> scanned_; // the scanned folders; set before the threads start
    FolderQueue<FolderWork> queue_;
    std::mutex mutex_; // guards found_
    std::atomic<std::size_t> unreadable_{0};
    std::vector<std::vector<FileModel>> found_; // one list per thread that found files
};

} // namespace

ScanReport scanFolders(const std::vector<JunkFolder>& folders, ScanOptions options)
{
    Scan scan(workerCount(options.threads), options.stop);
    std::vector<RefusedFolder> refused;
    const JunkFolderCheck check;
    for (const auto& folder : folders) {
        auto access = check.open(folder.path);
        if (!access.refusal.empty()) {
            refused.push_back(RefusedFolder{.folder = folder.path, .reason = std::move(access.refusal)});
            continue;
        }
        if (!access.allowed()) {
            // A missing folder has no junk.
            if (isUnreadable(access.error)) {
                scan.countUnreadable();
            }
            continue;
        }
        const auto& identity = access.status.identity;
        auto scanned = std::make_shared<ScannedFolder>(
            ScannedFolder{.name = folder.path.string(), .device = identity.device, .inode = identity.inode});
        scan.addScanned(FolderWork{.folder = std::move(scanned),
                                   .handle = std::move(access.handle),
                                   .device = identity.device,
                                   .rule = folder.rule});
    }
    auto report = scan.run();
    report.refusedFolders = std::move(refused);
    return report;
}

} // namespace vantrel::vigil
