// Prints the dashboard's figures as the panel shows them, for terminals, scripts
// and status bars (waybar and polybar custom modules). CPU load and network
// rates are measured over --interval seconds; --watch goes on measuring, one line
// (or JSON object) per interval, until interrupted.

#include "app/SnapshotCommand.h"

#include "app/SnapshotDetail.h"

#include "metrics/BatteryStatus.h"
#include "metrics/figures/BatteryTexts.h"
#include "metrics/figures/FiguresSampler.h"
#include "metrics/figures/SnapshotReport.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

namespace vantrel::cli {
namespace {

struct Options {
    double interval = 1.0;
    bool json = false;
    bool detail = false;
    bool watch = false;
};

std::optional<double> parseSeconds(std::string_view text)
{
    double seconds = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Above a day a status bar would show nothing for too long to be meant.
    if (error != std::errc() || end != text.data() + text.size() || !(seconds >= 0.1 && seconds <= 86400.0)) {
        return std::nullopt;
    }
    return seconds;
}

int runSnapshot(const std::shared_ptr<const Options>& options)
{
    // One reading per line: the details' processors and interfaces come from the
    // same reading as the line's CPU load and rates.
    figures::FiguresSampler sampler;
    const metrics::Need extra = options->detail ? metrics::Need::coreLoads : metrics::Need::nothing;
    sampler.takeBaseReadings(extra);
    std::optional<figures::CardDetailsSampler> detailSampler;
    figures::CardDetails details;
    if (options->detail) {
        sampleAllCards(detailSampler.emplace(), metrics::emptyReading(0.0), details);
    }
    do {
        std::this_thread::sleep_for(std::chrono::duration<double>(options->interval));
        const figures::DashboardFigures reading = sampler.sample(extra);
        if (detailSampler) {
            sampleAllCards(*detailSampler, sampler.lastReading(), details);
        }
        // The battery goes into the line only where there is one: a desktop's
        // status bar keeps the line it had.
        const auto battery = detailSampler ? details.battery : metrics::readBatteryStatus();
        const std::string line =
            figures::snapshotLine(reading) + (battery ? "  Battery " + figures::batteryShortText(*battery) : "");
        auto object = options->json ? figures::snapshotJSON(reading, options->interval) : nlohmann::json();
        if (options->json) {
            object["text"] = line;
            if (battery) {
                object["tooltip"] =
                    object["tooltip"].get<std::string>() + "\nBattery " + figures::batteryDetailText(*battery);
            }
            object["battery"] = figures::batteryJSON(battery);
        }
        if (options->json && detailSampler) {
            object["detail"] = detailJSON(details);
        }
        // A volume label need not be UTF-8; such bytes print as U+FFFD.
        const std::string text = options->json ? object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                                               : line + (detailSampler ? "\n" + detailLines(details) : std::string());
        std::fprintf(stdout, "%s\n", text.c_str());
        if (std::fflush(stdout) != 0) {
            return 1; // the reader went away
        }
    } while (options->watch);
    return 0;
}

} // namespace

CommandRun defineSnapshot(CLI::App& command)
{
    auto options = std::make_shared<Options>();
    command.add_option("--interval", options->interval, "measure CPU load and network rates over SECONDS (default 1)")
        ->type_name("SECONDS")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                return parseSeconds(value) ? "" : "takes seconds from 0.1 to 86400, not '" + value + "'";
            },
            ""));
    command.add_flag("--json", options->json, "one JSON object: texts and raw numbers");
    command.add_flag(
        "--detail", options->detail,
        "also what stands behind each card: cores, busiest and largest processes, battery, interfaces, drives, "
        "disk activity, swap, and how long tasks waited for CPU, memory and disk");
    command.add_flag("--watch", options->watch, "one line per interval until interrupted");
    return [options] { return runSnapshot(options); };
}

} // namespace vantrel::cli
