/*
 * Carries out `vantrelmenu ui`. runUIKitCommand first refuses to act when the agent settings file
 * cannot be read, then sends the setting to one handler, and shows every current choice when none
 * matches. Each handler stores one value. If the write fails it prints the failure and exits 1
 * without showing anything; if it succeeds it ends in show(), so the answer is what was actually
 * saved. Agent switches and alert lines also post the settings-changed distributed notification,
 * so a running agent rereads them.
 */
#include "app/agent/UIKitCommand.h"

#include "app/agent/AgentSettings.h"
#include "app/commands/CommandDispatcher.h"
#include "app/agent/UIConfigurationLoader.h"
#include "oslinux/desktop/DistributedNotificationCenter.h"
#include "oslinux/files/Bundle.h"
#include "platform/PlinthUITools/PlinthKitSettings.h"
#include "platform/PlinthUITools/PlinthLocalization.h"
#include "platform/PlinthUITools/PlinthSwitchLanguageHelper.h"
#include "platform/PlinthUITools/PlinthSwitchThemeHelper.h"

#include <QString>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::cli {
namespace {

// Prints one line per choice. The exit code is 0 only when the chosen configuration's plist is
// found in the main bundle. A missing file gives 1 even though every other line still prints, so a
// successful setter also returns 1 in that case.
int show()
{
    const auto& theme = plinth::PlinthSwitchThemeHelper::defaultHelper();
    const auto name = chosenConfigurationName(UIConfigurationKit::plinthKit());
    const auto path = os::Bundle::mainBundle().pathForResource(name, "plist");
    std::printf("language: %s\n", plinth::PlinthSwitchLanguageHelper::getCurrentLanguage().c_str());
    std::printf("theme: %s (%s)\n", std::string(plinth::themeModeName(theme.themeMode())).c_str(),
                theme.isDarkAppearance() ? "dark" : "light");
    std::printf("configuration: %s.plist%s\n", name.c_str(), path ? "" : " (missing)");
    std::printf("panel: %s\n",
                plinth::PlinthKitSettings::panelDesign() == plinth::PanelDesign::classic ? "classic" : "dashboard");
    std::printf("live-icon: %s\n", AgentSettings::showLiveIcon() ? "on" : "off");
    std::printf("low-space-reminder: %s\n", AgentSettings::lowSpaceReminder() ? "on" : "off");
    std::printf("history: %s\n", AgentSettings::recordHistory() ? "on" : "off");
    std::printf("usage-events: %s\n", AgentSettings::usageEvents() ? "on" : "off");
    const auto lines = AgentSettings::alertThresholds();
    // `%%` prints a literal percent sign, and `%g` drops a zero fraction, so a stored 15.0 prints
    // as "battery 15%".
    std::printf("alerts: %s (battery %g%%, cpu-temperature %g°C, memory-pressure %g%%, storage %g%%)\n",
                AgentSettings::alerts() ? "on" : "off", lines.batteryPercent, lines.processorCelsius,
                lines.memoryPressurePercent, lines.storageUsedPercent);
    std::printf("popover-position: %s\n", std::string(popoverPositionName(AgentSettings::popoverPosition())).c_str());
    std::printf("settings: %s\n", plinth::PlinthKitSettings::filePath().c_str());
    return path ? 0 : 1;
}

// A choice that did not reach the disk is not shown as made: the file keeps the
// earlier one, and saying so is the command's whole answer.
int reportUnsaved(const os::SettingsWriteFailure& failure)
{
    std::fprintf(stderr, "vantrelmenu ui: %s; nothing was changed\n",
                 os::describeSettingsWriteFailure(failure).c_str());
    return 1;
}

// "system" is passed on as an empty code. Any other word must normalize to a non-empty code, or
// nothing is written.
int setLanguage(const std::string& language)
{
    CommandDispatcher application;
    const std::string code =
        language == "system" ? std::string() : plinth::PlinthSwitchLanguageHelper::normalizedCode(language);
    // Exit 2 marks a word that names nothing, like the parser's usage errors. Exit 1 is kept for a
    // failed write.
    if (language != "system" && code.empty()) {
        std::fprintf(stderr, "vantrelmenu ui: '%s' names no language\n", language.c_str());
        return 2;
    }
    if (const auto failure = plinth::PlinthSwitchLanguageHelper::setCurrentLanguage(code)) {
        return reportUnsaved(*failure);
    }
    return show();
}

int setTheme(const std::string& mode)
{
    CommandDispatcher application;
    // Only "light" and "dark" are matched; any other word selects followSystem.
    if (const auto failure = plinth::PlinthSwitchThemeHelper::defaultHelper().setThemeMode(
            mode == "light" ? plinth::ThemeMode::light
                            : (mode == "dark" ? plinth::ThemeMode::dark : plinth::ThemeMode::followSystem))) {
        return reportUnsaved(*failure);
    }
    return show();
}

// Any word other than "classic" stores the dashboard design.
int setPanel(const std::string& design)
{
    CommandDispatcher application;
    // Read when the popover is first shown: the next start of the agent shows it.
    if (const auto failure = plinth::PlinthKitSettings::setPanelDesign(
            design == "classic" ? plinth::PanelDesign::classic : plinth::PanelDesign::dashboard)) {
        return reportUnsaved(*failure);
    }
    return show();
}

// Prints the localized string for `key` in the current language and always exits 0. It never calls
// show().
int printText(const std::string& key)
{
    CommandDispatcher application;
    std::printf("%s\n", plinth::localizedString(key).c_str());
    return 0;
}

// Stores an agent switch and tells a running agent; without a session bus the
// agent sees it at its next start. An unsaved switch is told to nobody.
int setSwitch(std::optional<os::SettingsWriteFailure> (*store)(bool), const std::string& state)
{
    CommandDispatcher application;
    // Only the exact word "on" stores true; every other value stores false.
    if (const auto failure = store(state == "on")) {
        return reportUnsaved(*failure);
    }
    // Posted only after the store succeeded, so a running agent is never told to reread a value
    // that was not written.
    os::postDistributedNotification(std::string(settingsChangedNotificationName),
                                    std::string(settingsChangedNotificationObject));
    return show();
}

// "on", "off", or a figure and its line: "battery 15".
int setAlerts(const std::string& value)
{
    // "on" and "off" go through setSwitch, so they notify the agent too.
    if (value == "on" || value == "off") {
        return setSwitch(AgentSettings::setAlerts, value);
    }
    const auto blank = value.find(' ');
    const std::string figure = value.substr(0, blank);
    // Any figure other than the three named falls to storageFull, including a misspelt word. That
    // kind's range then decides whether the line is accepted.
    const AlertKind kind = figure == "battery"           ? AlertKind::batteryLow
                           : figure == "cpu-temperature" ? AlertKind::processorHot
                           : figure == "memory-pressure" ? AlertKind::memoryPressure
                                                         : AlertKind::storageFull;
    double line = 0.0;
    bool number = false;
    if (blank != std::string::npos) {
        line = QString::fromStdString(value.substr(blank + 1)).toDouble(&number);
    }
    if (!number || !alertThresholdAccepted(kind, line)) {
        std::fprintf(stderr, "vantrelmenu ui alerts %s: give a line from %s\n", figure.c_str(),
                     kind == AlertKind::processorHot ? "40 to 120 (°C)" : "1 to 99 (%)");
        return 2;
    }
    // Created only after the value passed its checks; a refused value returns before this.
    CommandDispatcher application;
    if (const auto failure = AgentSettings::setAlertThreshold(kind, line)) {
        return reportUnsaved(*failure);
    }
    os::postDistributedNotification(std::string(settingsChangedNotificationName),
                                    std::string(settingsChangedNotificationObject));
    return show();
}

int setPopoverPosition(const std::string& name)
{
    // A name popoverPositionNamed does not know is stored as automatic rather than refused.
    CommandDispatcher application;
    // Read by the agent at every show: no notification needed.
    if (const auto failure =
            AgentSettings::setPopoverPosition(popoverPositionNamed(name).value_or(PopoverPosition::automatic))) {
        return reportUnsaved(*failure);
    }
    return show();
}

} // namespace

int runUIKitCommand(const UIKitChoice& choice)
{
    // Checked before any dispatch, so nothing is stored over a file that could not be read, and
    // plain showing stops with exit 1 too.
    if (const auto message = AgentSettings::unreadableFileMessage()) {
        std::fprintf(stderr, "vantrelmenu ui: %s\n", message->c_str());
        return 1;
    }
    const auto& value = choice.value;
    if (choice.setting == "popover-position") {
        return setPopoverPosition(value);
    }
    if (choice.setting == "alerts") {
        return setAlerts(value);
    }
    if (choice.setting == "usage-events") {
        return setSwitch(AgentSettings::setUsageEvents, value);
    }
    if (choice.setting == "history") {
        return setSwitch(AgentSettings::setRecordHistory, value);
    }
    if (choice.setting == "live-icon") {
        return setSwitch(AgentSettings::setShowLiveIcon, value);
    }
    if (choice.setting == "low-space-reminder") {
        return setSwitch(AgentSettings::setLowSpaceReminder, value);
    }
    if (choice.setting == "language") {
        return setLanguage(value);
    }
    if (choice.setting == "theme") {
        return setTheme(value);
    }
    if (choice.setting == "panel") {
        return setPanel(value);
    }
    if (choice.setting == "text") {
        return printText(value);
    }
    // Reached for an empty setting and for any setting no branch above names.
    CommandDispatcher application;
    return show();
}

} // namespace vantrel::cli
