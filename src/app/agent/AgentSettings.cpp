/*
 * Reads and writes the agent's switches, alert lines and popover position as text keys in the
 * standard settings domain's file. Each read fetches the trimmed value and lowercases it, so
 * "TRUE" and "True" count as true and names match in any case. Each write goes to the file path
 * through writeSettingText and returns its failure, if any.
 */
#include "app/agent/AgentSettings.h"

#include "oslinux/files/SettingsDomain.h"
#include "oslinux/files/SmallFileRead.h"
#include "oslinux/text/EnumNames.h"

#include <QString>

namespace vantrel {
namespace {

constexpr auto showLiveIconKey = "ShowLiveIcon";
constexpr auto lowSpaceReminderKey = "LowSpaceReminder";
constexpr auto recordHistoryKey = "RecordHistory";
constexpr auto usageEventsKey = "UsageEvents";

constexpr auto popoverPositionKey = "PopoverPosition";
constexpr auto alertsKey = "Alerts";

// Maps each alert kind to its key; the static_assert below stops the build when the table does not
// cover every kind up to storageFull.
constexpr auto thresholdKeys = os::text::enumNames<AlertKind>({
    {AlertKind::batteryLow, "AlertBatteryPercent"},
    {AlertKind::processorHot, "AlertCpuCelsius"},
    {AlertKind::memoryPressure, "AlertMemoryPressurePercent"},
    {AlertKind::storageFull, "AlertStorageUsedPercent"},
});
static_assert(thresholdKeys.coversUpTo(AlertKind::storageFull));

std::string settingsFilePath()
{
    return os::SettingsDomain::standard().filePath();
}

// The stored text in lower case; "" when there is none.
QString readText(std::string_view key)
{
    const auto text = os::SettingsDomain::standard().trimmedStringForKey(key);
    return text ? QString::fromStdString(*text).toLower() : QString();
}

// A value that is not a plain true or false keeps the default.
bool readSwitch(const char* key, bool fallback)
{
    const QString text = readText(key);
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    // Any other text, such as "yes", "1" or an empty value, gives the fallback.
    return fallback;
}

// Written as QSettings writes a bool: "true" or "false".
std::optional<os::SettingsWriteFailure> writeSwitch(const char* key, bool on)
{
    return os::writeSettingText(settingsFilePath(), key, on ? "true" : "false");
}

} // namespace

bool AgentSettings::showLiveIcon()
{
    return readSwitch(showLiveIconKey, false);
}

std::optional<os::SettingsWriteFailure> AgentSettings::setShowLiveIcon(bool on)
{
    return writeSwitch(showLiveIconKey, on);
}

bool AgentSettings::lowSpaceReminder()
{
    return readSwitch(lowSpaceReminderKey, true);
}

std::optional<os::SettingsWriteFailure> AgentSettings::setLowSpaceReminder(bool on)
{
    return writeSwitch(lowSpaceReminderKey, on);
}

bool AgentSettings::recordHistory()
{
    return readSwitch(recordHistoryKey, false);
}

std::optional<os::SettingsWriteFailure> AgentSettings::setRecordHistory(bool on)
{
    return writeSwitch(recordHistoryKey, on);
}

bool AgentSettings::usageEvents()
{
    return readSwitch(usageEventsKey, true);
}

std::optional<os::SettingsWriteFailure> AgentSettings::setUsageEvents(bool on)
{
    return writeSwitch(usageEventsKey, on);
}

bool AgentSettings::alerts()
{
    return readSwitch(alertsKey, false);
}

std::optional<os::SettingsWriteFailure> AgentSettings::setAlerts(bool on)
{
    return writeSwitch(alertsKey, on);
}

AlertThresholds AgentSettings::alertThresholds()
{
    AlertThresholds thresholds;
    const auto read = [](AlertKind kind, double& value) {
        bool number = false;
        const double stored = readText(thresholdKeys.name(kind)).toDouble(&number);
        if (number && alertThresholdAccepted(kind, stored)) {
            value = stored;
        }
    };
    read(AlertKind::batteryLow, thresholds.batteryPercent);
    read(AlertKind::processorHot, thresholds.processorCelsius);
    read(AlertKind::memoryPressure, thresholds.memoryPressurePercent);
    read(AlertKind::storageFull, thresholds.storageUsedPercent);
    return thresholds;
}

std::optional<os::SettingsWriteFailure> AgentSettings::setAlertThreshold(AlertKind kind, double value)
{
    // The value is written without a range check; QString::number gives "85" for 85.0 and "12.5"
    // for 12.5, and alertThresholds drops an out-of-range line when reading it back.
    return os::writeSettingText(settingsFilePath(), thresholdKeys.name(kind), QString::number(value).toStdString());
}

std::optional<std::string> AgentSettings::unreadableFileMessage()
{
    const auto path = settingsFilePath();
    // An empty path skips the check and reports nothing, as does a file in which smallFileProblem
    // finds nothing wrong.
    auto problem = path.empty() ? std::nullopt : os::smallFileProblem(path);
    if (!problem) {
        return std::nullopt;
    }
    return "cannot read the settings file " + path + ": " + *problem;
}

PopoverPosition AgentSettings::popoverPosition()
{
    // A missing or unknown name falls back to automatic.
    return popoverPositionNamed(readText(popoverPositionKey).toStdString()).value_or(PopoverPosition::automatic);
}

std::optional<os::SettingsWriteFailure> AgentSettings::setPopoverPosition(PopoverPosition position)
{
    // The stored text comes from popoverPositionName and is read back through
    // popoverPositionNamed.
    return os::writeSettingText(settingsFilePath(), popoverPositionKey, popoverPositionName(position));
}

} // namespace vantrel
