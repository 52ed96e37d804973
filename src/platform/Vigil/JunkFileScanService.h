#pragma once
// Junk files: finding them in the user's junk folders and deleting them safely.
// Which files count is in JunkRules.h; how the scan and the clean keep to the
// scanned folders is in JunkScanner.h and JunkCleaner.h.

#include "platform/Vigil/JunkFileList.h"
#include "platform/Vigil/JunkScanner.h"

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::vigil {

class JunkFileScanService {
public:
    enum class DeleteStatus {
        completed,       // every file was deleted, or kept because it changed or vanished since the scan
        partiallyFailed, // some files were deleted, others could not be
        failed,          // files could not be deleted and none was
        stopped,         // asked to stop (the agent is quitting) before every file was reached
    };

    using ScanFinish = std::function<void(JunkFileList files)>;
    using ReportFinish = std::function<void(ScanReport report)>;

    // On a worker of the global queue: scans the folders named by `urls` (file
    // URLs or absolute paths; anything else is left out) and calls `finish`
    // exactly once, on that worker, with what it found (dispatch::onMainThread
    // brings it to the main thread). Once the dispatcher is asked to stop, the
    // scan ends between two entries and hands on what it found so far.
    static void scanJunkFile(std::vector<std::string> urls, ScanFinish finish);

    // The same scan, with the whole report: also the folders it refused and why
    // (a URL that names no local folder among them).
    static void scanJunkFolders(std::vector<std::string> urls, ReportFinish finish);

    // Deletes the files of a scan, synchronously; the message says what was
    // deleted and what was kept and why.
    static std::pair<DeleteStatus, std::string> cleanJunkFile(const JunkFileList& cleanFiles);
    // The same, ending between two files once `stop` is asked for.
    static std::pair<DeleteStatus, std::string> cleanJunkFile(const JunkFileList& cleanFiles, std::stop_token stop);

    // The same, also saying whether every file went (deleted, or already gone):
    // a completed clean may have kept files that changed since the scan.
    struct CleanResult {
        DeleteStatus status = DeleteStatus::completed;
        std::string message;
        bool everyFileWent = true;
    };
    static CleanResult cleanJunkFiles(const JunkFileList& cleanFiles, std::stop_token stop);

    // The user's junk folders as file URLs, for scanJunkFile.
    static std::vector<std::string> userJunkFolderURLs();
};

// "completed", "partiallyFailed", "failed", "stopped".
std::string_view caseName(JunkFileScanService::DeleteStatus status);
// "Vigil.JunkFileScanService.DeleteStatus." followed by the case name.
std::string qualifiedName(JunkFileScanService::DeleteStatus status);

// A file URL for a folder: "file://" and the path, percent-encoded where a URL needs it.
std::string fileURL(const std::filesystem::path& folder);

} // namespace vantrel::vigil
