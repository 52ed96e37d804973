// Prints the dashboard's figures as the panel shows them, for terminals, scripts
// and status bars (waybar and polybar custom modules). CPU load and network
// rates are measured over --interval seconds; --watch goes on measuring, one line
// (or JSON object) per interval, until interrupted.

#include "app/SnapshotCommand.h"

#include "app/SnapshotDetail.h"

#include "metrics/GSNetworkSpeed.h"
#include "metrics/NetworkTotals.h"
#include "metrics/System.h"
#include "metrics/VolumeList.h"
#include "oslinux/text/ByteCountFormatter.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cmath>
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
    bool watch = false;
    bool detail = false;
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

// The panel's figures of one interval.
struct Figures {
    std::string cpuText = "%"; // the panel's text until a load is measured
    double cpuPercent = std::nan("");
    std::string ramText;
    std::string ramTotalText;
    double ramUsedBytes = 0.0;
    double ramTotalBytes = 0.0;
    std::string storageName;
    std::string storageText = "GB";
    std::string storageTotalText = "()";
    std::optional<std::int64_t> storageFreeBytes; // absent: unknown, never 0
    std::optional<std::int64_t> storageCapacityBytes;
    std::string downloadText = "0 KB/s";
    std::string uploadText = "0 KB/s";
    double downloadRate = 0.0;
    double uploadRate = 0.0;
};

class Sampler {
public:
    explicit Sampler(double interval) : interval_(interval)
    {
        system_.sampleCPUUsage();
        network_.read();
        last_ = std::chrono::steady_clock::now();
    }

    Figures measure()
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(interval_));
        Figures figures;
        const auto usage = system_.sampleCPUUsage();
        const auto network = network_.read();
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - last_).count();
        last_ = now;

        const double load = usage.user + usage.system;
        figures.cpuPercent = load;
        if (std::isnormal(load)) {
            figures.cpuText = std::to_string(static_cast<long long>(load)) + "%";
        }

        const auto memory = metrics::System::memoryStatistics();
        const double total = memory.free + memory.active + memory.inactive + memory.wired + memory.compressed;
        figures.ramUsedBytes = memory.used * 1073741824.0;
        figures.ramTotalBytes = total * 1073741824.0;
        figures.ramText = std::isfinite(memory.used) ? usedText(memory.used) : "GB";
        figures.ramTotalText = std::isfinite(total) ? totalText(total) : "(GB)";

        // Read afresh each time: a status bar watches for days, unlike a panel that
        // keeps its start-up reading.
        if (const auto disk = volumes_.shownVolume(); disk->figuresRead) {
            os::NSByteCountFormatter byte;
            figures.storageName = disk->name.value_or("");
            figures.storageFreeBytes = disk->available;
            figures.storageCapacityBytes = disk->capacity;
            figures.storageText = byte.stringFromByteCount(disk->available);
            figures.storageTotalText = "(" + byte.stringFromByteCount(disk->capacity) + ")";
        }

        if (network && elapsed > 0.0) {
            figures.downloadRate = network->receivedGrowth / elapsed;
            figures.uploadRate = network->sentGrowth / elapsed;
            figures.downloadText = metrics::GSNetworkSpeed::stringWithbytes(figures.downloadRate) + "/s";
            figures.uploadText = metrics::GSNetworkSpeed::stringWithbytes(figures.uploadRate) + "/s";
        }
        return figures;
    }

private:
    static std::string usedText(double gigabytes)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f GB", gigabytes);
        return text;
    }

    static std::string totalText(double gigabytes)
    {
        char text[64];
        std::snprintf(text, sizeof text, "(%.0fGB)", gigabytes);
        return text;
    }

    double interval_;
    metrics::System system_;
    metrics::NetworkTotals network_;
    metrics::VolumeList volumes_;
    std::chrono::steady_clock::time_point last_;
};

std::string line(const Figures& figures)
{
    return "CPU " + figures.cpuText + "  RAM " + figures.ramText + " " + figures.ramTotalText + "  Storage " +
           figures.storageText + " " + figures.storageTotalText + "  Down " + figures.downloadText + "  Up " +
           figures.uploadText;
}

nlohmann::json numberOrNull(double value)
{
    return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr);
}

nlohmann::json numberOrNull(const std::optional<std::int64_t>& value)
{
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// One object with the texts and raw numbers; "text", "tooltip" and "percentage"
// are what waybar's custom modules read.
nlohmann::json json(const Figures& figures, double interval)
{
    return {
        {"text", line(figures)},
        {"tooltip", "CPU " + figures.cpuText + "\nRAM " + figures.ramText + " " + figures.ramTotalText + "\nStorage " +
                        figures.storageText + " " + figures.storageTotalText + "\nDown " + figures.downloadText +
                        "\nUp " + figures.uploadText},
        {"percentage", std::isfinite(figures.cpuPercent) ? static_cast<int>(figures.cpuPercent) : 0},
        {"interval", interval},
        {"cpu", {{"text", figures.cpuText}, {"percent", numberOrNull(figures.cpuPercent)}}},
        {"memory",
         {{"usedText", figures.ramText},
          {"totalText", figures.ramTotalText},
          {"usedBytes", numberOrNull(std::round(figures.ramUsedBytes))},
          {"totalBytes", numberOrNull(std::round(figures.ramTotalBytes))}}},
        {"storage",
         {{"name", figures.storageName},
          {"freeText", figures.storageText},
          {"capacityText", figures.storageTotalText},
          {"freeBytes", numberOrNull(figures.storageFreeBytes)},
          {"capacityBytes", numberOrNull(figures.storageCapacityBytes)}}},
        {"network",
         {{"downloadText", figures.downloadText},
          {"uploadText", figures.uploadText},
          {"downloadBytesPerSecond", figures.downloadRate},
          {"uploadBytesPerSecond", figures.uploadRate}}},
    };
}

int runSnapshot(const std::shared_ptr<const Options>& options)
{
    Sampler sampler(options->interval);
    std::optional<panel::CardDetailsSampler> detailSampler;
    panel::CardDetails details;
    if (options->detail) {
        sampleAllCards(detailSampler.emplace(), details);
    }
    do {
        const Figures figures = sampler.measure();
        if (detailSampler) {
            sampleAllCards(*detailSampler, details);
        }
        // A volume label need not be UTF-8; such bytes print as U+FFFD.
        auto object = options->json ? json(figures, options->interval) : nlohmann::json();
        if (options->json && detailSampler) {
            object["detail"] = detailJSON(details);
        }
        const std::string text = options->json
                                     ? object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                                     : line(figures) + (detailSampler ? "\n" + detailLines(details) : std::string());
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
        "also what stands behind each card: cores, busiest and largest processes, interfaces, drives, swap");
    command.add_flag("--watch", options->watch, "one line per interval until interrupted");
    return [options] { return runSnapshot(options); };
}

} // namespace vantrel::cli
