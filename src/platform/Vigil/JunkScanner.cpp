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
// Files a thread gathers before it hands them to the scan's list.
constexpr std::size_t handOverBatch = 1024;

struct FolderWork {
    std::uint32_t folder = noFolder; // in the scan's table of folders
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
    bool addScanned(const std::filesystem::path& path, const os::FileStatus& status, FolderWork work)
    {
        const FolderIdentity identity{status.identity.device, status.identity.inode};
        if (std::find(scanned_.begin(), scanned_.end(), identity) != scanned_.end()) {
            return false;
        }
        scanned_.push_back(identity);
        work.folder = list_.addFolder(noFolder, path.string(), identity.device, identity.inode);
        queue_.add(std::move(work));
        return true;
    }

    void countUnreadable() { unreadable_.fetch_add(1, std::memory_order_relaxed); }

    ScanReport run()
    {
        queue_.runOnThreads(threads_, [this] { work(); });
        list_.compact();
        return ScanReport{.files = std::move(list_), .unreadableFolders = unreadable_.load()};
    }

private:
    void work()
    {
        JunkFileList found;
        FolderWork next;
        while (queue_.take(next)) {
            if (!stop_.stop_requested()) {
                read(next, found, 0);
            }
            next = FolderWork{};
            queue_.finish();
        }
    }

    // The files a thread found go to the one list a folder at a time (or a
    // batch of a large folder's): a list per thread, joined at the end, would
    // hold every file twice for a moment.
    void handOver(JunkFileList& found)
    {
        if (found.empty()) {
            return;
        }
        {
            std::lock_guard lock(mutex_);
            list_.appendFiles(found);
        }
        found.clearFiles();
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
        std::uint32_t folder = noFolder;
        {
            std::lock_guard lock(mutex_);
            folder = list_.addFolder(parent.folder, name, status->identity.device, status->identity.inode);
        }
        return FolderWork{.folder = folder, .handle = std::move(handle), .device = parent.device, .rule = parent.rule};
    }

    void read(const FolderWork& work, JunkFileList& found, unsigned depth)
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
                found.addFile(work.folder, name, status->identity);
                if (found.size() >= handOverBatch) {
                    handOver(found);
                }
            },
            error);
        handOver(found);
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
    std::mutex mutex_; // guards list_
    std::atomic<std::size_t> unreadable_{0};
    JunkFileList list_; // every folder the scan entered, and the files found in them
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
        scan.addScanned(folder.path, access.status,
                        FolderWork{.handle = std::move(access.handle),
                                   .device = access.status.identity.device,
                                   .rule = folder.rule});
    }
    auto report = scan.run();
    report.refusedFolders = std::move(refused);
    // What the threads gathered is gone: the agent keeps only the one list.
    os::returnFreedMemory();
    return report;
}

} // namespace vantrel::vigil
