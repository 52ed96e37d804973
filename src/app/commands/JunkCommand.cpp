/*
 * Scans the user's junk folders through the scan service while a temporary dispatcher runs, then
 * folds the found files into one total per listed folder and an overall total. scanJunk prints
 * those totals as a table or JSON. cleanJunk prints the table, asks unless told yes, and hands the
 * same file list to the clean service with a stop token that an ending signal can trip.
 */
#include "app/commands/JunkCommand.h"

#include "app/commands/CommandDispatcher.h"
#include "oslinux/desktop/EndingSignals.h"
#include "oslinux/text/ByteCountFormatter.h"
#include "platform/Vigil/JunkFileScanService.h"
#include "platform/Vigil/JunkRules.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <stop_token>
#include <string>

namespace vantrel::cli {
namespace {

using vigil::JunkFileScanService;

struct FolderTotal {
    std::filesystem::path folder;
    std::size_t files = 0;
    std::int64_t bytes = 0;
    std::string refusal; // why the folder was not scanned; empty when it was
};

// totalFiles and totalBytes count every found file, including those tied to no listed folder.
struct Scan {
    std::vector<FolderTotal> folders; // every junk folder, in order, found junk or not
    vigil::JunkFileList files;
    std::size_t totalFiles = 0;
    std::int64_t totalBytes = 0;
};

// Runs one scan and derives every total from its result.
Scan scanUserJunk()
{
    Scan scan;
    vigil::ScanReport report;
    const auto folders = vigil::userJunkFolders();
    std::vector<std::string> urls;
    for (const auto& folder : folders) {
        scan.folders.push_back(FolderTotal{.folder = folder});
        urls.push_back(vigil::fileURL(folder));
    }
    {
        // result.get() blocks until the callback sets the promise, and leaving this block destroys
        // the dispatcher, whose destructor waits for the remaining global work.
        CommandDispatcher dispatcher;
        std::promise<vigil::ScanReport> answer;
        auto result = answer.get_future();
        JunkFileScanService::scanJunkFolders(
            urls, [&answer](vigil::ScanReport found) { answer.set_value(std::move(found)); });
        report = result.get();
        scan.files = std::move(report.files);
    }
    // The pointers stay valid because scan.folders is not resized after this point.
    std::map<std::filesystem::path, FolderTotal*> byFolder;
    for (auto& total : scan.folders) {
        byFolder.emplace(total.folder, &total);
    }
    for (auto& refused : report.refusedFolders) {
        // A refusal for a folder that is not in the list is dropped.
        if (auto found = byFolder.find(refused.folder); found != byFolder.end()) {
            found->second->refusal = std::move(refused.reason);
        }
    }
    // Counted per scanned folder first: a path per file would cost more than the files.
    std::map<std::uint32_t, FolderTotal> byScannedFolder;
    for (const auto& file : scan.files) {
        // A file with no folder counts only toward the overall totals.
        if (file.folder != vigil::noFolder) {
            // Example: three files of 1, 2 and 4 bytes from one scanned folder make one entry with
            // files 3 and bytes 7, so only one path per folder is built below.
            auto& total = byScannedFolder[scan.files.scannedFolderOf(file.folder)];
            ++total.files;
            total.bytes += file.fileSize;
        }
        ++scan.totalFiles;
        scan.totalBytes += file.fileSize;
    }
    for (const auto& [folder, counted] : byScannedFolder) {
        // A scanned folder whose path is not one of the listed folders adds nothing to any
        // folder's line.
        if (auto found = byFolder.find(scan.files.folderPath(folder)); found != byFolder.end()) {
            found->second->files += counted.files;
            found->second->bytes += counted.bytes;
        }
    }
    return scan;
}

std::string byteCount(std::int64_t bytes)
{
    return os::NSByteCountFormatter().stringFromByteCount(bytes);
}

std::string filesText(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

void printTable(const Scan& scan)
{
    for (const auto& total : scan.folders) {
        if (!total.refusal.empty()) {
            std::printf("%s: not scanned: %s\n", total.folder.c_str(), total.refusal.c_str());
            continue;
        }
        // Folders whose rule is not everyFile are marked as holding log files only.
        const char* rule = vigil::ruleForFolder(total.folder) == vigil::JunkRule::everyFile ? "" : " (log files)";
        std::printf("%s%s: %s, %s\n", total.folder.c_str(), rule, filesText(total.files).c_str(),
                    byteCount(total.bytes).c_str());
    }
    std::printf("Total: %s, %s\n", filesText(scan.totalFiles).c_str(), byteCount(scan.totalBytes).c_str());
}

void printJson(const Scan& scan)
{
    auto folders = nlohmann::json::array();
    for (const auto& total : scan.folders) {
        nlohmann::json folder{{"path", total.folder.string()},
                              {"logFilesOnly", vigil::ruleForFolder(total.folder) == vigil::JunkRule::logFilesOnly},
                              {"files", total.files},
                              {"bytes", total.bytes}};
        if (!total.refusal.empty()) {
            folder["refused"] = total.refusal;
        }
        folders.push_back(std::move(folder));
    }
    const nlohmann::json document{{"folders", folders}, {"files", scan.totalFiles}, {"bytes", scan.totalBytes}};
    // Folder names need not be UTF-8; such bytes print as U+FFFD rather than failing.
    std::printf("%s\n", document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

// As a shell reports a command the signal ended.
int signalExitStatus(int signal)
{
    // Example: signal 2 gives 130.
    return 128 + signal;
}

bool userAgrees(const Scan& scan)
{
    std::printf("Delete %s (%s)? [y/N] ", filesText(scan.totalFiles).c_str(), byteCount(scan.totalBytes).c_str());
    std::fflush(stdout);
    std::string answer;
    // End of input counts as a refusal, and the newline ends the prompt's line.
    if (!std::getline(std::cin, answer)) {
        std::printf("\n");
        return false;
    }
    // Only these exact answers agree; one with surrounding spaces does not.
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes" || answer == "YES";
}

int scanJunk(bool json)
{
    const auto scan = scanUserJunk();
    if (json) {
        printJson(scan);
    } else {
        printTable(scan);
    }
    return 0;
}

// 0 only when every file went; a file kept because it changed since the scan counts against it.
int cleanJunk(bool assumeYes)
{
    // An ending signal before the clean ends the command at once, with nothing deleted; during the clean it
    // stops the clean between two files, whose message still says what it did.
    std::stop_source stop;
    // cleaning tells the signal callback whether deletion has started, and endedBy keeps the
    // signal for the final exit status.
    std::atomic<bool> cleaning = false;
    std::atomic<int> endedBy = 0;
    // Watching starts before the scan, so an ending signal during the scan or the question also
    // ends the command.
    const os::EndingSignalWatch endingSignals([&](int signal) {
        endedBy = signal;
        if (!cleaning) {
            std::printf("\nNothing deleted.\n");
            std::fflush(stdout);
            // _Exit ends the process without running destructors or atexit handlers.
            std::_Exit(signalExitStatus(signal));
        }
        stop.request_stop();
    });
    const auto scan = scanUserJunk();
    printTable(scan);
    if (scan.files.empty()) {
        std::printf("Nothing to clean.\n");
        return 0;
    }
    if (!assumeYes && !userAgrees(scan)) {
        std::printf("Nothing deleted.\n");
        return 1;
    }
    // From here on a signal only requests a stop, so the clean can still report what it deleted.
    cleaning = true;
    const auto result = JunkFileScanService::cleanJunkFiles(scan.files, stop.get_token());
    std::printf("%s\n", result.message.c_str());
    if (endedBy != 0) {
        return signalExitStatus(endedBy);
    }
    return result.everyFileWent ? 0 : 1;
}

} // namespace

int runJunkCommand(const JunkRequest& request)
{
    return request.clean ? cleanJunk(request.assumeYes) : scanJunk(request.json);
}

} // namespace vantrel::cli
