#include "app/AgentSettings.h"

#include "platform/PlinthUITools/PlinthKitSettings.h"

#include <QSettings>
#include <QString>
#include <QVariant>

namespace vantrel {
namespace {

constexpr auto showLiveIconKey = "ShowLiveIcon";
constexpr auto lowSpaceReminderKey = "LowSpaceReminder";
constexpr auto usageEventsKey = "UsageEvents";

// A value that is not a plain true or false keeps the default.
bool readSwitch(const char* key, bool fallback)
{
    const auto path = plinth::PlinthKitSettings::filePath();
    if (path.empty()) {
        return fallback;
    }
    const QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    const QString text = settings.value(QString::fromLatin1(key)).toString().trimmed().toLower();
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return fallback;
}

void writeSwitch(const char* key, bool on)
{
    const auto path = plinth::PlinthKitSettings::filePath();
    if (path.empty()) {
        return;
    }
    QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    settings.setValue(QString::fromLatin1(key), on);
    settings.sync();
}

} // namespace

bool AgentSettings::showLiveIcon()
{
    return readSwitch(showLiveIconKey, false);
}

void AgentSettings::setShowLiveIcon(bool on)
{
    writeSwitch(showLiveIconKey, on);
}

bool AgentSettings::lowSpaceReminder()
{
    return readSwitch(lowSpaceReminderKey, true);
}

void AgentSettings::setLowSpaceReminder(bool on)
{
    writeSwitch(lowSpaceReminderKey, on);
}

bool AgentSettings::usageEvents()
{
    return readSwitch(usageEventsKey, true);
}

void AgentSettings::setUsageEvents(bool on)
{
    writeSwitch(usageEventsKey, on);
}

} // namespace vantrel
