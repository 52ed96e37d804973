/*
 * Reads and writes the agent's switches in the UI kit's INI settings file through QSettings,
 * opening the file again on every call. Each read goes through readText, so a value is compared
 * trimmed and lowercased; with no settings path, reads give their defaults and writes do nothing.
 */
#include "app/AgentSettings.h"

#include "platform/PlinthUITools/PlinthKitSettings.h"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace vantrel {
namespace {

constexpr auto showLiveIconKey = "ShowLiveIcon";
constexpr auto lowSpaceReminderKey = "LowSpaceReminder";
constexpr auto popoverPositionKey = "PopoverPosition";

// Empty when there is no settings path or key, so callers fall to their defaults; " True " reads
// as "true".
QString readText(const char* key)
{
    const auto path = plinth::PlinthKitSettings::filePath();
    if (path.empty()) {
        return {};
    }
    const QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    return settings.value(QString::fromLatin1(key)).toString().trimmed().toLower();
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
    return fallback;
}

// sync() writes at once, so the next read, which opens the file afresh, sees the value.
void writeValue(const char* key, const QVariant& value)
{
    const auto path = plinth::PlinthKitSettings::filePath();
    if (path.empty()) {
        return;
    }
    QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    settings.setValue(QString::fromLatin1(key), value);
    settings.sync();
}

} // namespace

bool AgentSettings::showLiveIcon()
{
    return readSwitch(showLiveIconKey, false);
}

void AgentSettings::setShowLiveIcon(bool on)
{
    writeValue(showLiveIconKey, on);
}

bool AgentSettings::lowSpaceReminder()
{
    return readSwitch(lowSpaceReminderKey, true);
}

void AgentSettings::setLowSpaceReminder(bool on)
{
    writeValue(lowSpaceReminderKey, on);
}

PopoverPosition AgentSettings::popoverPosition()
{
    // An empty or unknown name gives automatic.
    return popoverPositionNamed(readText(popoverPositionKey).toStdString()).value_or(PopoverPosition::automatic);
}

void AgentSettings::setPopoverPosition(PopoverPosition position)
{
    const std::string_view name = popoverPositionName(position);
    writeValue(popoverPositionKey, QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

} // namespace vantrel
