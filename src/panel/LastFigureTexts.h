#pragma once
// The last figures the dashboard showed, kept for the whole process so that a
// panel opening again starts with them rather than with placeholders. The
// network meter writes its two texts from whatever thread measures, so every
// access is under one lock.

#include "metrics/figures/FigureTexts.h"

#include <mutex>
#include <string>

namespace vantrel::panel {

class LastFigureTexts {
public:
    struct Texts {
        std::string lastCpuLoadText{figures::kInitialCPULoadText};        // "%"
        std::string lastCpuTempText{figures::kInitialCPUTemperatureText}; // "°C"
        std::string lastStorageText{figures::kInitialStorageText};        // "GB"
        std::string lastRamText{figures::kInitialRAMText};                // "GB"
        std::string lastDownloadText{figures::kInitialRateText};          // "0 KB/s"
        std::string lastUploadText{figures::kInitialRateText};            // "0 KB/s"
    };

    // The process's texts, shared by every dashboard.
    static LastFigureTexts& shared();

    Texts texts() const;
    void setCpuLoadText(std::string text);
    void setCpuTempText(std::string text);
    void setStorageText(std::string text);
    void setRamText(std::string text);
    // Both rates at once, so no reader sees one new and one old.
    void setNetworkTexts(std::string download, std::string upload);

private:
    mutable std::mutex mutex_;
    Texts texts_;
};

} // namespace vantrel::panel
