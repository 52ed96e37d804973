/*
 * Renders DashboardFigures for output in two forms. One is a single line with two spaces between
 * cards. The other is a JSON object that repeats that line, adds a tooltip with one card per line,
 * echoes the interval, and puts each card's texts beside its raw numbers. The helpers map
 * non-finite numbers and absent counts to null, so an unknown figure never reads as 0.
 */
#include "metrics/figures/SnapshotReport.h"

#include <cmath>

namespace vantrel::figures {
namespace {

nlohmann::json numberOrNull(double value)
{
    return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr);
}

nlohmann::json bytesOrNull(double gigabytes)
{
    // Gigabytes here are binary (2^30 bytes). 7.52 gives 8074538516.48, which rounds to 8074538517
    // bytes. A NaN stays NaN through round and becomes null.
    return numberOrNull(std::round(gigabytes * 1073741824.0));
}

nlohmann::json countOrNull(const std::optional<std::int64_t>& bytes)
{
    // Only an absent count becomes null; a present 0 bytes stays 0.
    return bytes ? nlohmann::json(*bytes) : nlohmann::json(nullptr);
}

} // namespace

std::string snapshotLine(const DashboardFigures& figures)
{
    return "CPU " + figures.cpu.text + "  RAM " + figures.ram.usedText + " " + figures.ram.totalText + "  Storage " +
           figures.storage.freeText + " " + figures.storage.capacityText + "  Down " + figures.network.downloadText +
           "  Up " + figures.network.uploadText;
}

// intervalSeconds is written as given, with no finiteness check.
nlohmann::json snapshotJSON(const DashboardFigures& figures, double intervalSeconds)
{
    nlohmann::json object = {
        {"text", snapshotLine(figures)},
        {"tooltip", "CPU " + figures.cpu.text + "\nRAM " + figures.ram.usedText + " " + figures.ram.totalText +
                        "\nStorage " + figures.storage.freeText + " " + figures.storage.capacityText + "\nDown " +
                        figures.network.downloadText + "\nUp " + figures.network.uploadText},
        {"interval", intervalSeconds},
        {"cpu", {{"text", figures.cpu.text}, {"percent", numberOrNull(figures.cpu.load)}}},
        {"memory",
         {{"usedText", figures.ram.usedText},
          {"totalText", figures.ram.totalText},
          {"usedBytes", bytesOrNull(figures.ram.usedGigabytes)},
          {"totalBytes", bytesOrNull(figures.ram.totalGigabytes)}}},
        {"storage",
         {{"name", figures.storage.name},
          {"freeText", figures.storage.freeText},
          {"capacityText", figures.storage.capacityText},
          {"freeBytes", countOrNull(figures.storage.freeBytes)},
          {"capacityBytes", countOrNull(figures.storage.capacityBytes)}}},
        {"network",
         {{"downloadText", figures.network.downloadText},
          {"uploadText", figures.network.uploadText},
          {"downloadBytesPerSecond", numberOrNull(figures.network.downloadRate)},
          {"uploadBytesPerSecond", numberOrNull(figures.network.uploadRate)}}},
    };
    // The bound keeps the double-to-int cast within int's range, since an out-of-range conversion
    // is undefined. The cast truncates toward zero, so 12.9 becomes 12 and -0.5 becomes 0.
    if (std::isfinite(figures.cpu.load) && std::fabs(figures.cpu.load) <= 1e6) {
        object["percentage"] = static_cast<int>(figures.cpu.load);
    }
    return object;
}

} // namespace vantrel::figures
