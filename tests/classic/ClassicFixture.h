#pragma once
// A classic panel on a virtual clock: memory readings, the release, the scan
// and the clean answered by the test, a workspace that only records, and one
// list of the usage events and log lines in the order they happened.

#include "app/UIConfigurationLoader.h"
#include "classic/PopupMenuViewController.h"
#include "ui_ClassicPopupMenuView.h"

#include "oslinux/dispatch/VirtualDispatcher.h"
#include "oslinux/files/OsRoot.h"
#include "platform/PlinthUITools/PlinthKitSettings.h"
#include "support/TemporaryFolder.h"
#include "uikit/QtTestApplication.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::testing {

struct RecordingWorkspace final : panel::Workspace {
    std::vector<std::string>* log = nullptr;
    void openURL(const std::string& url) override { log->push_back("open " + url); }
};

class ClassicPanelTest : public ::testing::Test {
protected:
    ClassicPanelTest()
    {
        qtApplication();
        workspace.log = &log;
        plinth::PlinthKitSettings::setThemeMode(plinth::ThemeMode::light);
    }

    // The services that the test answers; the real library stands in where a
    // test sets useRealLibrary first.
    classic::ClassicPanelServices services()
    {
        classic::ClassicPanelServices services;
        services.reportUsageEvent = [this](std::string_view event, std::string_view info, std::string_view info1) {
            log.push_back("event " + std::string(event) + " [" + std::string(info) + "] [" + std::string(info1) + "]");
        };
        services.workspace = &workspace;
        services.loadUIConfiguration = [] { return loadUIConfiguration(); };
        services.getRamPercent = [this]() -> std::optional<double> {
            ++readings;
            if (percents.empty()) {
                return std::nullopt;
            }
            const auto percent = percents.front();
            percents.pop_front();
            return percent;
        };
        services.freeUpRam = [this](vigil::RAMService::FreeUpRamFinish finish) {
            log.push_back("freeUpRam at " + std::to_string(clock.now()).substr(0, 4));
            releaseFinish = std::move(finish);
        };
        services.log = [this](LogLevel level, const std::string& text) {
            log.push_back(std::string(level == LogLevel::error  ? "error "
                                      : level == LogLevel::info ? "info "
                                                                : "debug ") +
                          text);
        };
        services.terminate = [this] { log.push_back("terminate"); };
        services.state = &state;
        if (!useRealLibrary) {
            services.junkFolderURLs = [] { return std::vector<std::string>{"file:///home/user/.cache"}; };
            services.scanJunkFile = [this](std::vector<std::string> urls,
                                           vigil::JunkFileScanService::ScanFinish finish) {
                log.push_back("scan " + (urls.empty() ? std::string() : urls.front()));
                scanFinish = std::move(finish);
            };
            services.cleanJunkFile = [this](const vigil::JunkFileList& files) {
                log.push_back("clean " + std::to_string(files.size()) + " files");
                return cleanResult;
            };
        }
        return services;
    }

    std::unique_ptr<classic::PopupMenuViewController> makeController()
    {
        return std::make_unique<classic::PopupMenuViewController>(services());
    }

    static vigil::JunkFileList filesOfSizes(std::initializer_list<std::int64_t> sizes)
    {
        vigil::JunkFileList files;
        for (const auto size : sizes) {
            files.addFile(vigil::noFolder, "", {.size = size});
        }
        return files;
    }

    static std::string text(const QLabel* label) { return label->text().toStdString(); }

    TemporaryFolder settings;
    os::ScopedRoots roots{[this] {
        os::Roots replacement = os::roots();
        replacement.environment["LANGUAGE"] = "en";
        replacement.environment["XDG_CONFIG_HOME"] = settings.path().string();
        return replacement;
    }()};
    dispatch::VirtualDispatcher clock;
    dispatch::ScopedDispatcher installed{clock};
    classic::ClassicPanelState state;
    std::vector<std::string> log;
    RecordingWorkspace workspace;
    bool useRealLibrary = false;
    std::deque<std::optional<double>> percents;
    int readings = 0;
    vigil::RAMService::FreeUpRamFinish releaseFinish;
    vigil::JunkFileScanService::ScanFinish scanFinish;
    classic::CleanResult cleanResult{vigil::JunkFileScanService::DeleteStatus::completed, "Deleted 2 files."};
};

} // namespace vantrel::testing
