// Prints the dashboard's figures as the panel shows them, for terminals, scripts
// and status bars (waybar and polybar custom modules). CPU load and network
// rates are measured over --interval seconds; --watch goes on measuring, one line
// (or JSON object) per interval, until interrupted.

#include "app/commandline/SnapshotCommand.h"

#include "app/commandline/SnapshotDetail.h"

#include "metrics/BatteryStatus.h"
#include "metrics/figures/BatteryTexts.h"
#include "metrics/figures/FiguresSampler.h"
#include "metrics/figures/SnapshotReport.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

namespace vantrel::cli {

int runSnapshot(const SnapshotRequest& options)
{
    // One reading per line: the details' processors and interfaces come from the
    // same reading as the line's CPU load and rates.
    figures::FiguresSampler sampler;
    const metrics::Need extra = options.detail ? metrics::Need::coreLoads : metrics::Need::nothing;
    sampler.takeBaseReadings(extra);
    std::optional<figures::CardDetailsSampler> detailSampler;
    figures::CardDetails details;
    if (options.detail) {
        sampleAllCards(detailSampler.emplace(), metrics::emptyReading(0.0), details);
    }
    do {
        std::this_thread::sleep_for(std::chrono::duration<double>(options.interval));
        const figures::DashboardFigures reading = sampler.sample(extra);
        if (detailSampler) {
            sampleAllCards(*detailSampler, sampler.lastReading(), details);
        }
        // The battery goes into the line only where there is one: a desktop's
        // status bar keeps the line it had.
        const auto battery = detailSampler ? details.battery : metrics::readBatteryStatus();
        const std::string line =
            figures::snapshotLine(reading) + (battery ? "  Battery " + figures::batteryShortText(*battery) : "");
        auto object = options.json ? figures::snapshotJSON(reading, options.interval) : nlohmann::json();
        if (options.json) {
            object["text"] = line;
            if (battery) {
                object["tooltip"] =
                    object["tooltip"].get<std::string>() + "\nBattery " + figures::batteryDetailText(*battery);
            }
            object["battery"] = figures::batteryJSON(battery);
        }
        if (options.json && detailSampler) {
            object["detail"] = detailJSON(details);
        }
        // A volume label need not be UTF-8; such bytes print as U+FFFD.
        const std::string text = options.json ? object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                                              : line + (detailSampler ? "\n" + detailLines(details) : std::string());
        std::fprintf(stdout, "%s\n", text.c_str());
        if (std::fflush(stdout) != 0) {
            return 1; // the reader went away
        }
    } while (options.watch);
    return 0;
}

} // namespace vantrel::cli
