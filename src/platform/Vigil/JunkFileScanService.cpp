/*
 * Serves a scan and a clean of junk folders. A scan turns file URLs into local folders, each with
 * a rule, runs scanFolders on a global dispatch task that can be stopped through the dispatcher's
 * token, and then hands the report to a callback. A clean runs cleanFiles synchronously and folds
 * its CleanReport into a status, a message, and a flag. Free helpers name the statuses and
 * percent-encode folder paths into file URLs.
 */
#include "platform/Vigil/JunkFileScanService.h"

#include "oslinux/dispatch/Dispatch.h"
#include "oslinux/text/EnumNames.h"
#include "platform/Vigil/JunkCleaner.h"
#include "platform/Vigil/JunkRules.h"
#include "platform/Vigil/JunkScanner.h"

#include <exception>

namespace vantrel::vigil {

void JunkFileScanService::scanJunkFile(std::vector<std::string> urls, ScanFinish finish)
{
    // Keeps only the file list from the full report.
    scanJunkFolders(std::move(urls),
                    [finish = std::move(finish)](ScanReport report) { finish(std::move(report.files)); });
}

void JunkFileScanService::scanJunkFolders(std::vector<std::string> urls, ReportFinish finish)
{
    auto& dispatcher = dispatch::current();
    // Captures the current dispatcher's stop token so that a stop requested there also ends the
    // scan.
    dispatcher.asyncGlobal([urls = std::move(urls), finish = std::move(finish), stop = dispatcher.stopToken()] {
        ScanReport report;
        try {
            std::vector<JunkFolder> folders;
            std::vector<RefusedFolder> notFolders;
            for (const auto& url : urls) {
                // A URL that does not resolve to a local folder is refused here and never scanned.
                if (auto folder = folderOfURL(url)) {
                    folders.push_back(JunkFolder{.path = *folder, .rule = ruleForFolder(*folder)});
                } else {
                    notFolders.push_back(RefusedFolder{.folder = url, .reason = "not a local folder"});
                }
            }
            report = scanFolders(folders, ScanOptions{.stop = stop});
            // URL refusals are placed before the scanner's own refusals.
            report.refusedFolders.insert(report.refusedFolders.begin(), notFolders.begin(), notFolders.end());
        } catch (const std::exception&) {
            // Out of memory or threads: an empty result rather than no answer at all.
            report = ScanReport{};
        }
        // Runs on both paths, so the caller always gets an answer, even after an exception.
        finish(std::move(report));
    });
}

std::pair<JunkFileScanService::DeleteStatus, std::string>
JunkFileScanService::cleanJunkFile(const JunkFileList& cleanFiles)
{
    // A default stop_token never asks for a stop.
    return cleanJunkFile(cleanFiles, std::stop_token());
}

std::pair<JunkFileScanService::DeleteStatus, std::string>
JunkFileScanService::cleanJunkFile(const JunkFileList& cleanFiles, std::stop_token stop)
{
    auto result = cleanJunkFiles(cleanFiles, std::move(stop));
    return {result.status, std::move(result.message)};
}

JunkFileScanService::CleanResult JunkFileScanService::cleanJunkFiles(const JunkFileList& cleanFiles,
                                                                     std::stop_token stop)
{
    // Skips cleanFiles when there is nothing to clean; the result still counts as fully completed.
    if (cleanFiles.empty()) {
        return {DeleteStatus::completed, "Nothing to clean.", true};
    }
    CleanReport report;
    try {
        report = vigil::cleanFiles(cleanFiles, CleanOptions{.stop = std::move(stop)});
    } catch (const std::exception& failure) {
        return {DeleteStatus::failed, std::string("The clean stopped: ") + failure.what(), false};
    }
    auto status = DeleteStatus::completed;
    // A stop takes precedence over failures. Otherwise, 3 files deleted with 1 denied gives
    // partiallyFailed, and 0 deleted with any failure gives failed.
    if (report.stopped()) {
        status = DeleteStatus::stopped;
    } else if (report.failures() > 0) {
        status = report.deletedFiles > 0 ? DeleteStatus::partiallyFailed : DeleteStatus::failed;
    }
    // The flag is true only when the clean completed and kept no file as changed.
    return {status, describeClean(report), status == DeleteStatus::completed && report.keptChanged == 0};
}

std::vector<std::string> JunkFileScanService::userJunkFolderURLs()
{
    std::vector<std::string> urls;
    for (const auto& folder : userJunkFolders()) {
        urls.push_back(fileURL(folder));
    }
    return urls;
}

std::string_view caseName(JunkFileScanService::DeleteStatus status)
{
    using DeleteStatus = JunkFileScanService::DeleteStatus;
    static constexpr auto names = os::text::enumNames<DeleteStatus>({
        {DeleteStatus::completed, "completed"},
        {DeleteStatus::partiallyFailed, "partiallyFailed"},
        {DeleteStatus::failed, "failed"},
        {DeleteStatus::stopped, "stopped"},
    });
    static_assert(names.coversUpTo(DeleteStatus::stopped));
    return names.name(status);
}

std::string qualifiedName(JunkFileScanService::DeleteStatus status)
{
    // For example, "Vigil.JunkFileScanService.DeleteStatus.stopped".
    return "Vigil.JunkFileScanService.DeleteStatus." + std::string(caseName(status));
}

std::string fileURL(const std::filesystem::path& folder)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : folder.string()) {
        // The cast to unsigned char makes the shifts below treat bytes of 0x80 and above as values
        // from 128 to 255.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || std::string_view("/-._~").find(c) != std::string_view::npos;
        if (plain) {
            url += c;
        } else {
            url += '%';
            url += hex[byte >> 4];
            url += hex[byte & 0x0F];
        }
    }
    return url;
}

} // namespace vantrel::vigil
