#include "platform/Vigil/JunkCleaner.h"

#include "oslinux/text/ByteCountFormatter.h"
#include "platform/Vigil/FolderQueue.h"
#include "oslinux/files/FolderMoveWatch.h"
#include "platform/Vigil/JunkFolderCheck.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace vantrel::vigil {
namespace {

// Files of one folder that follow each other in the list.
struct FileSpan {
    JunkFileList::Iterator first;
    std::size_t files = 0;
};

// The files and subfolders of one folder that the clean has to visit.
struct FolderPlan {
    std::uint32_t folder = noFolder;
    std::vector<FileSpan> spans;
    std::size_t files = 0; // in all its spans
    std::vector<FolderPlan*> subfolders;
};

enum class Refusal { changed, gone, permission, other, notJunkFolder, stopped };

Refusal refusalOf(const std::error_code& error)
{
    if (error == std::errc::no_such_file_or_directory) {
        return Refusal::gone;
    }
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
        error == std::errc::read_only_file_system) {
        return Refusal::permission;
    }
    // ELOOP: a link now stands in its place; ENOTDIR: something else does.
    if (error == std::errc::too_many_symbolic_link_levels || error == std::errc::not_a_directory) {
        return Refusal::changed;
    }
    return Refusal::other;
}

void add(CleanReport& total, const CleanReport& part)
{
    total.deletedFiles += part.deletedFiles;
    total.deletedBytes += part.deletedBytes;
    total.keptChanged += part.keptChanged;
    total.alreadyGone += part.alreadyGone;
    total.permissionDenied += part.permissionDenied;
    total.otherErrors += part.otherErrors;
    total.keptRefused += part.keptRefused;
    total.left += part.left;
}

void count(CleanReport& report, Refusal refusal, std::size_t files)
{
    switch (refusal) {
    case Refusal::changed:
        report.keptChanged += files;
        break;
    case Refusal::gone:
        report.alreadyGone += files;
        break;
    case Refusal::permission:
        report.permissionDenied += files;
        break;
    case Refusal::other:
        report.otherErrors += files;
        break;
    case Refusal::notJunkFolder:
        report.keptRefused += files;
        break;
    case Refusal::stopped:
        report.left += files;
        break;
    }
}

// Every file below a folder that is not entered, from its `firstFile` on, is counted with the reason.
void refuse(CleanReport& report, const FolderPlan& plan, Refusal refusal, std::size_t firstFile = 0)
{
    count(report, refusal, plan.files - std::min(firstFile, plan.files));
    for (const FolderPlan* sub : plan.subfolders) {
        refuse(report, *sub, refusal);
    }
}

// A folder the clean holds open, and the way down to it: the scanned folder is
// reached by its path, every other folder by its name inside the one above.
struct HeldFolder {
    const FolderPlan* plan = nullptr;
    std::shared_ptr<const HeldFolder> parent; // none for a scanned folder
    os::FileDescriptor handle;
};

bool standsWhereScanned(const os::FileStatus& status, const JunkFileList& list, std::uint32_t folder)
{
    return status.kind == os::EntryKind::directory && status.identity.device == list.deviceOf(folder) &&
           status.identity.inode == list.inodeOf(folder);
}

// Whether every folder from the scanned one down to `held` still stands where
// the scan found it. Checked from the top down, so the last look, at the folder's
// own name in its parent, comes right before the caller's unlink.
bool chainIsIntact(const JunkFileList& list, const HeldFolder& held)
{
    std::error_code error;
    const std::uint32_t folder = held.plan->folder;
    if (!held.parent) {
        const auto status = os::statusAtPath(std::filesystem::path(list.folderName(folder)), error);
        return status && standsWhereScanned(*status, list, folder);
    }
    if (!chainIsIntact(list, *held.parent)) {
        return false;
    }
    const auto status = os::statusAt(held.parent->handle, list.folderName(folder), error);
    return status && standsWhereScanned(*status, list, folder);
}

// Whether the scanned folder at the top of the chain still stands at its path.
bool scannedFolderStands(const JunkFileList& list, const HeldFolder& held)
{
    const HeldFolder* top = &held;
    while (top->parent) {
        top = top->parent.get();
    }
    std::error_code error;
    const std::uint32_t folder = top->plan->folder;
    const auto status = os::statusAtPath(std::filesystem::path(list.folderName(folder)), error);
    return status && standsWhereScanned(*status, list, folder);
}

// A thread's watch over the chain of folders below the scanned folder it is
// deleting in: the kernel says when one of them is moved, so the chain is
// looked at again only then (and the scanned folder's path before every file,
// as a rename above it is not announced to these watches).
class ChainWatch {
public:
    // Watches `held`'s chain, and no other folder; false when it cannot (every
    // file then checks the whole chain).
    bool follow(const HeldFolder& held)
    {
        std::vector<const HeldFolder*> chain;
        for (const HeldFolder* folder = &held; folder->parent; folder = folder->parent.get()) {
            chain.push_back(folder);
        }
        std::erase_if(watched_, [&](const Watched& watched) {
            const bool stays = std::find(chain.begin(), chain.end(), watched.folder) != chain.end();
            if (!stays) {
                moves_.unwatch(watched.id);
            }
            return !stays;
        });
        for (const HeldFolder* folder : chain) {
            if (std::any_of(watched_.begin(), watched_.end(),
                            [folder](const Watched& watched) { return watched.folder == folder; })) {
                continue;
            }
            const auto id = moves_.watch(folder->handle);
            if (!id) {
                return false;
            }
            watched_.push_back(Watched{folder, *id});
        }
        return true;
    }

    bool somethingMoved() { return moves_.somethingMoved(); }

private:
    struct Watched {
        const HeldFolder* folder; // kept alive by the chain being visited
        int id;
    };
    os::FolderMoveWatch moves_;
    std::vector<Watched> watched_;
};

struct CleanWork {
    std::shared_ptr<const HeldFolder> held; // open on the folder's current occupant, not yet checked
};

// A thread that has gone this deep on its own hands further folders to the queue.
constexpr unsigned ownDepthLimit = 64;

class Clean {
public:
    Clean(const JunkFileList& files, CleanOptions options)
        : options_(std::move(options)), list_(files), plans_(files.folderCount())
    {
        FolderPlan* previous = nullptr;
        for (auto file = files.begin(); file != files.end(); ++file) {
            const std::uint32_t folder = (*file).folder;
            // A file in no folder of the list (one that names a folder of another list) is nobody's to delete.
            if (folder >= plans_.size()) {
                ++report_.keptChanged;
                previous = nullptr;
                continue;
            }
            FolderPlan& plan = planFor(folder);
            if (&plan != previous) {
                plan.spans.push_back(FileSpan{.first = file});
                previous = &plan;
            }
            ++plan.spans.back().files;
            ++plan.files;
        }
    }

    CleanReport run(unsigned threads)
    {
        const JunkFolderCheck check;
        for (FolderPlan* top : scannedFolders_) {
            auto access = check.open(std::filesystem::path(list_.folderName(top->folder)));
            if (!access.refusal.empty()) {
                refuse(report_, *top, Refusal::notJunkFolder);
            } else if (!access.allowed()) {
                refuse(report_, *top, refusalOf(access.error));
            } else {
                queue_.add(CleanWork{std::make_shared<const HeldFolder>(
                    HeldFolder{.plan = top, .parent = nullptr, .handle = std::move(access.handle)})});
            }
        }
        queue_.runOnThreads(threads, [this] { work(); });
        return report_;
    }

private:
    FolderPlan& planFor(std::uint32_t folder)
    {
        FolderPlan& plan = plans_[folder];
        if (plan.folder == noFolder) {
            plan.folder = folder;
            if (const std::uint32_t parent = list_.parentOf(folder); parent != noFolder) {
                planFor(parent).subfolders.push_back(&plan);
            } else {
                scannedFolders_.push_back(&plan);
            }
        }
        return plan;
    }

    void work()
    {
        CleanReport report;
        CleanWork next;
        ChainWatch watch;
        while (queue_.take(next)) {
            visit(next.held, report, watch, 0);
            next = CleanWork{};
            queue_.finish();
        }
        std::lock_guard lock(mutex_);
        add(report_, report);
    }

    bool stopRequested() const { return options_.stop.stop_requested(); }

    void visit(const std::shared_ptr<const HeldFolder>& held, CleanReport& report, ChainWatch& watch, unsigned depth)
    {
        const FolderPlan& plan = *held->plan;
        if (stopRequested()) {
            refuse(report, plan, Refusal::stopped);
            return;
        }
        std::error_code error;
        const auto status = os::statusOf(held->handle, error);
        if (!status) {
            refuse(report, plan, refusalOf(error));
            return;
        }
        // The scanned folder itself may be a mount root; a folder below it may not.
        const bool mountedOver = status->mountRoot && list_.parentOf(plan.folder) != noFolder;
        if (!standsWhereScanned(*status, list_, plan.folder) || mountedOver) {
            refuse(report, plan, Refusal::changed);
            return;
        }
        // Watched first, then looked at: a move after the look is announced.
        const bool watched = !plan.spans.empty() && watch.follow(*held);
        if (watched) {
            watch.somethingMoved();
            if (!chainIsIntact(list_, *held)) {
                refuse(report, plan, Refusal::changed);
                return;
            }
        }
        std::size_t index = 0;
        for (const FileSpan& span : plan.spans) {
            auto next = span.first;
            for (std::size_t inSpan = 0; inSpan < span.files; ++inSpan, ++index, ++next) {
                const FileModel file = *next;
                if (options_.beforeRemoving) {
                    options_.beforeRemoving(file);
                }
                if (stopRequested()) {
                    refuse(report, plan, Refusal::stopped, index);
                    return;
                }
                // Moved away (or anything on the way renamed) since the last file: nothing more goes here.
                if (!remove(*held, file, report, watched ? &watch : nullptr)) {
                    refuse(report, plan, Refusal::changed, index);
                    return;
                }
            }
        }
        for (const FolderPlan* sub : plan.subfolders) {
            if (stopRequested()) {
                refuse(report, *sub, Refusal::stopped);
                continue;
            }
            auto subHandle = os::openSubfolder(held->handle, list_.folderName(sub->folder), error);
            if (!subHandle.isOpen()) {
                refuse(report, *sub, refusalOf(error));
                continue;
            }
            auto subHeld = std::make_shared<const HeldFolder>(
                HeldFolder{.plan = sub, .parent = held, .handle = std::move(subHandle)});
            if (depth < ownDepthLimit && queue_.isCrowded()) {
                visit(subHeld, report, watch, depth + 1);
            } else {
                queue_.add(CleanWork{std::move(subHeld)});
            }
        }
    }

    // False when the folder no longer lies where the scan found it (the file is then not counted).
    // With a watch over the folder's chain, the chain is looked at again only
    // when the watch heard of a move.
    bool remove(const HeldFolder& folder, const FileModel& file, CleanReport& report, ChainWatch* watch) const
    {
        std::error_code error;
        const auto status = os::statusAt(folder.handle, file.name, error);
        if (!status) {
            count(report, refusalOf(error), 1);
            return true;
        }
        if (status->kind != os::EntryKind::regularFile || status->identity != file.identity || status->mountRoot) {
            ++report.keptChanged;
            return true;
        }
        const bool intact = watch == nullptr          ? chainIsIntact(list_, folder)
                            : watch->somethingMoved() ? chainIsIntact(list_, folder)
                                                      : scannedFolderStands(list_, folder);
        if (!intact) {
            return false;
        }
        if (!os::removeFileAt(folder.handle, file.name, error)) {
            count(report, refusalOf(error), 1);
            return true;
        }
        ++report.deletedFiles;
        report.deletedBytes += status->identity.size;
        return true;
    }

    const CleanOptions options_;
    const JunkFileList& list_;
    CleanReport report_;
    std::vector<FolderPlan> plans_; // one per folder of the list; those with no files stay unplanned
    std::vector<FolderPlan*> scannedFolders_;
    FolderQueue<CleanWork> queue_;
    std::mutex mutex_; // guards report_ while the threads run
};

std::string files(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

} // namespace

CleanReport cleanFiles(const JunkFileList& files, CleanOptions options)
{
    const unsigned threads = workerCount(options.threads);
    return Clean(files, std::move(options)).run(threads);
}

std::string describeClean(const CleanReport& report)
{
    std::string text = "Deleted " + files(report.deletedFiles) + " (" +
                       os::NSByteCountFormatter().stringFromByteCount(report.deletedBytes) + ").";
    if (report.keptChanged > 0) {
        text += " Kept " + files(report.keptChanged) + " that changed since the scan.";
    }
    if (report.alreadyGone > 0) {
        text += " " + files(report.alreadyGone) + " already gone.";
    }
    if (report.permissionDenied > 0) {
        text += " Could not delete " + files(report.permissionDenied) + ": permission denied.";
    }
    if (report.otherErrors > 0) {
        text += " Could not delete " + files(report.otherErrors) + ": other errors.";
    }
    if (report.keptRefused > 0) {
        text += " Kept " + files(report.keptRefused) + " in folders that are not your own cache or log folders.";
    }
    if (report.left > 0) {
        text += " Stopped with " + files(report.left) + " left.";
    }
    return text;
}

} // namespace vantrel::vigil
