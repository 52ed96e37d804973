/*
 * Gathers and formats the --detail part of a snapshot. sampleAllCards fills one CardDetails from a
 * live reading and from each card's sampler. detailJSON turns that structure into a nested JSON
 * object, and detailLines turns it into indented text lines appended under the snapshot line. An
 * absent or non-finite figure becomes JSON null or "–" rather than being dropped, and absent
 * pressure adds nothing to the text. Call sampleAllCards before either formatter on the same
 * CardDetails.
 */
#include "app/commandline/SnapshotDetail.h"

#include "metrics/figures/BatteryTexts.h"
#include "oslinux/text/ByteCountFormatter.h"

#include <cmath>

namespace vantrel::cli {
namespace {

// JSON has no number for NaN or infinity, so a core whose load could not be measured, for example,
// becomes null.
nlohmann::json numberOrNull(double value)
{
    return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(nullptr);
}

// This overload is for optional fields: an absent value becomes null and a present one its number;
// overload resolution picks it by the field's type.
template <typename Number> nlohmann::json numberOrNull(const std::optional<Number>& value)
{
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json pressureJSON(const std::optional<figures::PressureShare>& pressure)
{
    if (!pressure) {
        return nullptr;
    }
    // The two percentages of tasks that waited, over the last 10 and 60 seconds, under keys that
    // name the window.
    return {{"last10SecondsPercent", pressure->last10Seconds}, {"last60SecondsPercent", pressure->last60Seconds}};
}

// Begins with a newline so it can be appended straight after the previous line, and returns an
// empty string without pressure, so detailLines then adds nothing for it.
std::string pressureLine(std::string_view resource, const std::optional<figures::PressureShare>& pressure)
{
    if (!pressure) {
        return {};
    }
    return "\n  Pressure " + std::string(resource) + ": tasks waited " +
           figures::pressurePercentText(pressure->last10Seconds) + " % of the last 10 s, " +
           figures::pressurePercentText(pressure->last60Seconds) + " % of the last 60 s";
}

nlohmann::json temperaturesJSON(const std::vector<metrics::TemperatureReading>& readings)
{
    auto list = nlohmann::json::array();
    for (const auto& reading : readings) {
        list.push_back({{"label", reading.label},
                        {"celsius", reading.celsius},
                        {"highCelsius", numberOrNull(reading.highCelsius)},
                        {"criticalCelsius", numberOrNull(reading.criticalCelsius)}});
    }
    return list;
}

nlohmann::json peripheralsJSON(const std::vector<metrics::PeripheralBattery>& batteries)
{
    auto list = nlohmann::json::array();
    for (const auto& battery : batteries) {
        // A peripheral may report a percent, a charge level, both or neither; each missing one
        // becomes null on its own.
        list.push_back({{"name", battery.name},
                        {"percent", numberOrNull(battery.percent)},
                        {"level", battery.level ? nlohmann::json(metrics::chargeLevelName(*battery.level))
                                                : nlohmann::json(nullptr)},
                        {"charging", battery.charging}});
    }
    return list;
}

// Prefers the percent and falls back to the level's name, or to the name of the unknown level when
// neither is known. A mouse at 80 % while charging gives "Mouse  80%, charging".
std::string peripheralLine(const metrics::PeripheralBattery& battery)
{
    return battery.name + "  " +
           (battery.percent
                ? std::to_string(*battery.percent) + "%"
                : std::string(metrics::chargeLevelName(battery.level.value_or(metrics::ChargeLevel::unknown)))) +
           (battery.charging ? ", charging" : "");
}

} // namespace

void sampleAllCards(figures::CardDetailsSampler& sampler, const metrics::LiveReading& reading,
                    figures::CardDetails& details)
{
    // The shared reading goes in first, then every card's sampler adds its own part to the same
    // `details`, in this fixed card order.
    figures::takeReading(reading, details);
    for (const auto card : {figures::Card::cpu, figures::Card::network, figures::Card::storage, figures::Card::ram}) {
        sampler.sample(card, details);
    }
}

nlohmann::json detailJSON(const figures::CardDetails& details)
{
    auto cores = nlohmann::json::array();
    for (const double load : details.coreLoads) {
        cores.push_back(numberOrNull(load));
    }
    auto busiest = nlohmann::json::array();
    for (const auto& process : details.topCPU) {
        busiest.push_back({{"name", process.name}, {"percent", process.percent}});
    }
    auto interfaces = nlohmann::json::array();
    for (const auto& rate : details.interfaces) {
        interfaces.push_back({{"name", rate.name},
                              {"downloadBytesPerSecond", numberOrNull(rate.downloadRate)},
                              {"uploadBytesPerSecond", numberOrNull(rate.uploadRate)}});
    }
    auto drives = nlohmann::json::array();
    for (const auto& drive : details.drives) {
        drives.push_back({{"name", drive.name},
                          {"freeBytes", numberOrNull(drive.freeBytes)},
                          {"capacityBytes", numberOrNull(drive.capacityBytes)}});
    }
    auto disks = nlohmann::json::array();
    for (const auto& disk : details.disks) {
        disks.push_back({{"name", disk.name},
                         {"readBytesPerSecond", numberOrNull(disk.readRate)},
                         {"writeBytesPerSecond", numberOrNull(disk.writeRate)}});
    }
    auto driveTemperatures = nlohmann::json::array();
    for (const auto& drive : details.sensors.drives) {
        driveTemperatures.push_back({{"disk", drive.disk}, {"celsius", drive.celsius}});
    }
    auto fans = nlohmann::json::array();
    for (const auto& fan : details.sensors.fans) {
        fans.push_back({{"label", fan.label}, {"rpm", fan.rpm}});
    }
    auto diskProcesses = nlohmann::json::array();
    for (const auto& process : details.topDisk) {
        diskProcesses.push_back({{"name", process.name},
                                 {"readBytesPerSecond", process.readRate},
                                 {"writeBytesPerSecond", process.writeRate}});
    }
    auto largest = nlohmann::json::array();
    for (const auto& process : details.topMemory) {
        // "measure" says how the bytes were counted: "pss" when the process's size is
        // proportional, "rss" otherwise.
        largest.push_back(
            {{"name", process.name}, {"bytes", process.bytes}, {"measure", process.proportional ? "pss" : "rss"}});
    }
    // Pressure is null where the kernel publishes none; battery null without one.
    return {{"cpu",
             {{"cores", cores},
              {"processes", busiest},
              {"pressure", pressureJSON(details.cpuPressure)},
              {"temperatures", temperaturesJSON(details.sensors.processor)},
              {"graphicsTemperatures", temperaturesJSON(details.sensors.graphics)},
              {"otherTemperatures", temperaturesJSON(details.sensors.other)},
              {"fans", fans}}},
            {"battery", figures::batteryJSON(details.battery)},
            {"peripheralBatteries", peripheralsJSON(details.peripheralBatteries)},
            {"network", {{"interfaces", interfaces}}},
            {"storage",
             {{"drives", drives},
              {"disks", disks},
              {"pressure", pressureJSON(details.ioPressure)},
              {"temperatures", driveTemperatures},
              {"processes", diskProcesses}}},
            {"memory",
             {{"processes", largest},
              {"swapUsedBytes", numberOrNull(details.swapUsedBytes)},
              {"pressure", pressureJSON(details.memoryPressure)}}}};
}

std::string detailLines(const figures::CardDetails& details)
{
    // One formatter turns every byte count below into text.
    const os::NSByteCountFormatter byte;
    // The "  Cores" label is written even when there are no core loads, so the text always begins
    // with that line.
    std::string text = "  Cores";
    for (const double load : details.coreLoads) {
        text += " " + figures::percentText(load);
    }
    for (const auto& process : details.topCPU) {
        text += "\n  CPU  " + figures::percentText(process.percent) + "  " + process.name;
    }
    if (details.battery) {
        text += "\n  Battery " + figures::batteryDetailText(*details.battery);
    }
    for (const auto& battery : details.peripheralBatteries) {
        text += "\n  Device " + peripheralLine(battery);
    }
    text += pressureLine("cpu", details.cpuPressure);
    for (const auto* group : {&details.sensors.processor, &details.sensors.graphics, &details.sensors.other}) {
        for (const auto& reading : *group) {
            text += "\n  Temp " + reading.label + "  " + figures::temperatureDetailText(reading.celsius);
        }
    }
    for (const auto& fan : details.sensors.fans) {
        text += "\n  Fan  " + fan.label + "  " + std::to_string(fan.rpm) + " RPM";
    }
    for (const auto& rate : details.interfaces) {
        text += "\n  Net  " + rate.name + "  Down " + figures::rateText(rate.downloadRate) + "  Up " +
                figures::rateText(rate.uploadRate);
    }
    for (const auto& drive : details.drives) {
        // Free space is shown only when both free and capacity are known; otherwise the line shows
        // "–".
        text += "\n  Disk " + drive.name + "  " +
                (drive.freeBytes && drive.capacityBytes ? byte.stringFromByteCount(*drive.freeBytes) + " free of " +
                                                              byte.stringFromByteCount(*drive.capacityBytes)
                                                        : std::string("–"));
    }
    for (const auto& disk : details.disks) {
        text += "\n  I/O  " + disk.name + "  Read " + figures::rateText(disk.readRate) + "  Write " +
                figures::rateText(disk.writeRate);
    }
    for (const auto& drive : details.sensors.drives) {
        text += "\n  Temp " + drive.disk + "  " + figures::temperatureDetailText(drive.celsius);
    }
    for (const auto& process : details.topDisk) {
        text += "\n  I/O by " + process.name + "  Read " + figures::rateText(process.readRate) + "  Write " +
                figures::rateText(process.writeRate);
    }
    text += pressureLine("io", details.ioPressure);
    for (const auto& process : details.topMemory) {
        // The byte count is cast to std::int64_t before it goes to stringFromByteCount.
        text += "\n  RAM  " + byte.stringFromByteCount(static_cast<std::int64_t>(process.bytes)) + "  " + process.name;
    }
    // Swap always gets a line, with "–" when the amount is unknown, unlike pressure, which leaves
    // its line out.
    text += "\n  Swap " + (details.swapUsedBytes
                               ? byte.stringFromByteCount(static_cast<std::int64_t>(*details.swapUsedBytes))
                               : std::string("–"));
    text += pressureLine("memory", details.memoryPressure);
    return text;
}

} // namespace vantrel::cli
