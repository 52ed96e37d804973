// Prints the dashboard's figures as the panel shows them, for terminals, scripts
// and status bars (waybar and polybar custom modules). CPU load and network
// rates are measured over --interval seconds; --watch goes on measuring, one line
// (or JSON object) per interval, until interrupted.

#include "app/SnapshotCommand.h"

#include "metrics/figures/DashboardFigures.h"
#include "metrics/figures/SnapshotReport.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

namespace vantrel::cli {
namespace {

struct Options {
    double interval = 1.0;
    bool json = false;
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

std::optional<Options> parseOptions(Arguments arguments, std::string& problem)
{
    Options options;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--json") {
            options.json = true;
        } else if (argument == "--watch") {
            options.watch = true;
        } else if (argument == "--interval" || argument.starts_with("--interval=")) {
            std::string value;
            if (argument == "--interval") {
                if (index + 1 == arguments.size()) {
                    problem = "--interval needs a number of seconds";
                    return std::nullopt;
                }
                value = arguments[++index];
            } else {
                value = argument.substr(std::string_view("--interval=").size());
            }
            const auto seconds = parseSeconds(value);
            if (!seconds) {
                problem = "--interval takes seconds from 0.1 to 86400, not '" + value + "'";
                return std::nullopt;
            }
            options.interval = *seconds;
        } else {
            problem = "unknown argument '" + argument + "'";
            return std::nullopt;
        }
    }
    return options;
}

} // namespace

int runSnapshot(Arguments arguments)
{
    std::string problem;
    const auto options = parseOptions(arguments, problem);
    if (!options) {
        std::fprintf(stderr, "vantrelmenu snapshot: %s\nusage: vantrelmenu %.*s\n", problem.c_str(),
                     static_cast<int>(kSnapshotUsage.size()), kSnapshotUsage.data());
        return 2;
    }
    figures::FiguresSampler sampler;
    do {
        std::this_thread::sleep_for(std::chrono::duration<double>(options->interval));
        const figures::DashboardFigures reading = sampler.sample();
        // A volume label need not be UTF-8; such bytes print as U+FFFD.
        const std::string text = options->json ? figures::snapshotJSON(reading, options->interval)
                                                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                                               : figures::snapshotLine(reading);
        std::fprintf(stdout, "%s\n", text.c_str());
        if (std::fflush(stdout) != 0) {
            return 1; // the reader went away
        }
    } while (options->watch);
    return 0;
}

} // namespace vantrel::cli
