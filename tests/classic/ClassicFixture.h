#pragma once
// A classic panel on the panels' shared test base (a virtual clock, a
// workspace that only records, one list of the usage events in the order they
// happened): memory readings, the release, the scan and the clean answered by
// the test, and the panel's log lines in the same list.

#include "app/agent/UIConfigurationLoader.h"
#include "classic/PopupMenuViewController.h"
#include "ui_ClassicPopupMenuView.h"

#include "platform/PlinthUITools/PlinthKitSettings.h"
#include "support/PanelTestBase.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::testing {

class ClassicPanelTest : public PanelTestBase {
protected:
    ClassicPanelTest() { plinth::PlinthKitSettings::setThemeMode(plinth::ThemeMode::light); }

    // The services that the test answers; the real library stands in where a
    // test sets useRealLibrary first.
    classic::ClassicPanelServices services()
    {
        classic::ClassicPanelServices services;
        services.reportUsageEvent = recordUsageEvents();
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
        services.freeUpRam = recordMemoryRelease();
        services.log = [this](LogLevel level, const std::string& text) {
            log.push_back(std::string(level == LogLevel::error  ? "error "
                                      : level == LogLevel::info ? "info "
                                                                : "debug ") +
                          text);
        };
        services.terminate = recordTerminate();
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

    classic::ClassicPanelState state;
    bool useRealLibrary = false;
    std::deque<std::optional<double>> percents;
    int readings = 0;
    vigil::JunkFileScanService::ScanFinish scanFinish;
    classic::CleanResult cleanResult{vigil::JunkFileScanService::DeleteStatus::completed, "Deleted 2 files."};
};

} // namespace vantrel::testing
