#include "platform/Vigil/JunkCleaner.h"

#include "oslinux/text/ByteCountFormatter.h"
#include "platform/Vigil/FolderQueue.h"
#include "platform/Vigil/JunkFolderCheck.h"

#include <mutex>
#include <unordered_map>

namespace vantrel::vigil {
namespace {

// The files and subfolders of one scanned folder that the clean has to visit.
struct FolderPlan {
    const ScannedFolder* folder = nullptr;
    std::vector<const FileModel*> files;
    std::vector<FolderPlan*> subfolders;
};

enum class Refusal { changed, gone, permission, other, notJunkFolder };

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
    }
}

// Every file below a folder that is not entered is counted with the reason.
void refuse(CleanReport& report, const FolderPlan& plan, Refusal refusal)
{
    count(report, refusal, plan.files.size());
    for (const FolderPlan* sub : plan.subfolders) {
        refuse(report, *sub, refusal);
    }
}

struct CleanWork {
    const FolderPlan* plan = nullptr;
    os::FileDescriptor handle; // open on the folder's current occupant, not yet checked
};

// A thread that has gone this deep on its own hands further folders to the queue.
constexpr unsigned ownDepthLimit = 64;

class Clean {
public:
    explicit Clean(const std::vector<FileModel>& files)
    {
        for (const auto& file : files) {
            if (!file.folder) {
                ++report_.keptChanged;
                continue;
            }
            planFor(file.folder.get()).files.push_back(&file);
        }
    }

    CleanReport run(unsigned threads)
    {
        const JunkFolderCheck check;
        for (FolderPlan* top : scannedFolders_) {
            auto access = check.open(top->folder->name);
            if (!access.refusal.empty()) {
                refuse(report_, *top, Refusal::notJunkFolder);
            } else if (!access.allowed()) {
                refuse(report_, *top, refusalOf(access.error));
            } else {
                queue_.add(CleanWork{top, std::move(access.handle)});
            }
        }
        queue_.runOnThreads(threads, [this] { work(); });
        return report_;
    }

private:
    FolderPlan& planFor(const ScannedFolder* folder)
    {
        auto [found, added] = plans_.try_emplace(folder);
        FolderPlan& plan = found->second;
        if (added) {
            plan.folder = folder;
            if (folder->parent) {
                planFor(folder->parent.get()).subfolders.push_back(&plan);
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
        while (queue_.take(next)) {
            visit(*next.plan, next.handle, report, 0);
            next = CleanWork{};
            queue_.finish();
        }
        std::lock_guard lock(mutex_);
        add(report_, report);
    }

    void visit(const FolderPlan& plan, const os::FileDescriptor& handle, CleanReport& report, unsigned depth)
    {
        std::error_code error;
        const auto status = os::statusOf(handle, error);
        if (!status) {
            refuse(report, plan, refusalOf(error));
            return;
        }
        // The scanned folder itself may be a mount root; a folder below it may not.
        const bool mountedOver = status->mountRoot && plan.folder->parent;
        if (status->kind != os::EntryKind::directory || status->identity.device != plan.folder->device ||
            status->identity.inode != plan.folder->inode || mountedOver) {
            refuse(report, plan, Refusal::changed);
            return;
        }
        for (const FileModel* file : plan.files) {
            remove(handle, *file, report);
        }
        for (const FolderPlan* sub : plan.subfolders) {
            auto subHandle = os::openSubfolder(handle, sub->folder->name, error);
            if (!subHandle.isOpen()) {
                refuse(report, *sub, refusalOf(error));
            } else if (depth < ownDepthLimit && queue_.isCrowded()) {
                visit(*sub, subHandle, report, depth + 1);
            } else {
                queue_.add(CleanWork{sub, std::move(subHandle)});
            }
        }
    }

    static void remove(const os::FileDescriptor& folder, const FileModel& file, CleanReport& report)
    {
        std::error_code error;
        const auto status = os::statusAt(folder, file.name, error);
        if (!status) {
            count(report, refusalOf(error), 1);
            return;
        }
        if (status->kind != os::EntryKind::regularFile || status->identity != file.identity || status->mountRoot) {
            ++report.keptChanged;
            return;
        }
        if (!os::removeFileAt(folder, file.name, error)) {
            count(report, refusalOf(error), 1);
            return;
        }
        ++report.deletedFiles;
        report.deletedBytes += status->identity.size;
    }

    CleanReport report_;
    std::unordered_map<const ScannedFolder*, FolderPlan> plans_;
    std::vector<FolderPlan*> scannedFolders_;
    FolderQueue<CleanWork> queue_;
    std::mutex mutex_; // guards report_ while the threads run
};

std::string files(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

} // namespace

CleanReport cleanFiles(const std::vector<FileModel>& files, CleanOptions options)
{
    return Clean(files).run(workerCount(options.threads));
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
    return text;
}

} // namespace vantrel::vigil
