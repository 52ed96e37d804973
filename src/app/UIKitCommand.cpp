#include "app/UIKitCommand.h"

#include "app/AgentSettings.h"
#include "app/CommandDispatcher.h"
#include "app/UIConfigurationLoader.h"
#include "oslinux/desktop/DistributedNotificationCenter.h"
#include "oslinux/files/Bundle.h"
#include "platform/PlinthUITools/PlinthKitSettings.h"
#include "platform/PlinthUITools/PlinthLocalization.h"
#include "platform/PlinthUITools/PlinthSwitchLanguageHelper.h"
#include "platform/PlinthUITools/PlinthSwitchThemeHelper.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::cli {
namespace {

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

int setLanguage(const std::string& language)
{
    CommandDispatcher application;
    const std::string code =
        language == "system" ? std::string() : plinth::PlinthSwitchLanguageHelper::normalizedCode(language);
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
    if (const auto failure = plinth::PlinthSwitchThemeHelper::defaultHelper().setThemeMode(
            mode == "light" ? plinth::ThemeMode::light
                            : (mode == "dark" ? plinth::ThemeMode::dark : plinth::ThemeMode::followSystem))) {
        return reportUnsaved(*failure);
    }
    return show();
}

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
    if (const auto failure = store(state == "on")) {
        return reportUnsaved(*failure);
    }
    os::postDistributedNotification(std::string(settingsChangedNotificationName),
                                    std::string(settingsChangedNotificationObject));
    return show();
}

int setPopoverPosition(const std::string& name)
{
    CommandDispatcher application;
    // Read by the agent at every show: no notification needed.
    if (const auto failure =
            AgentSettings::setPopoverPosition(popoverPositionNamed(name).value_or(PopoverPosition::automatic))) {
        return reportUnsaved(*failure);
    }
    return show();
}

struct Choice {
    std::string language;
    std::string theme;
    std::string panel;
    std::string key;
    std::string liveIcon;
    std::string lowSpaceReminder;
    std::string history;
    std::string usageEvents;
    std::string popoverPosition;
};

} // namespace

CommandRun defineUIKitCommand(CLI::App& command)
{
    // Settings files and D-Bus want an application object (each action makes
    // one); no display is needed.
    auto choice = std::make_shared<Choice>();
    command.require_subcommand(0, 1);
    auto* language = command.add_subcommand("language", "store the interface language (system: the desktop's)");
    language->add_option("CODE", choice->language, "a language code such as pt-PT, or system")
        ->type_name("<CODE|system>")
        ->required();
    auto* theme = command.add_subcommand("theme", "store the theme (system: follow the desktop)");
    theme->add_option("MODE", choice->theme, "system, light or dark")
        ->type_name("<system|light|dark>")
        ->required()
        ->check(CLI::IsMember({"system", "light", "dark"}).description(""));
    auto* panel = command.add_subcommand("panel", "store the panel the tray icon opens");
    panel->add_option("DESIGN", choice->panel, "dashboard or classic")
        ->type_name("<dashboard|classic>")
        ->required()
        ->check(CLI::IsMember({"dashboard", "classic"}).description(""));
    auto* text = command.add_subcommand("text", "print the display text of a key in the interface language");
    text->add_option("KEY", choice->key, "a text key, e.g. menu_clean_label")->required();
    auto* liveIcon = command.add_subcommand("live-icon", "draw CPU load and used memory in the tray icon");
    liveIcon->add_option("STATE", choice->liveIcon, "on or off")
        ->type_name("<on|off>")
        ->required()
        ->check(CLI::IsMember({"on", "off"}).description(""));
    auto* lowSpaceReminder =
        command.add_subcommand("low-space-reminder", "remind when the home folder's drive runs low on space");
    lowSpaceReminder->add_option("STATE", choice->lowSpaceReminder, "on or off")
        ->type_name("<on|off>")
        ->required()
        ->check(CLI::IsMember({"on", "off"}).description(""));
    auto* history = command.add_subcommand(
        "history", "record the figures' last 10 minutes with the panel closed too (a reading every 2 s)");
    history->add_option("STATE", choice->history, "on or off")
        ->type_name("<on|off>")
        ->required()
        ->check(CLI::IsMember({"on", "off"}).description(""));
    auto* usageEvents = command.add_subcommand(
        "usage-events", "send usage events (panel openings and actions) to the event server, or send nothing");
    usageEvents->add_option("STATE", choice->usageEvents, "on or off")
        ->type_name("<on|off>")
        ->required()
        ->check(CLI::IsMember({"on", "off"}).description(""));
    auto* popoverPosition = command.add_subcommand(
        "popover-position", "where the popover opens when the tray does not say where its icon is");
    popoverPosition->add_option("POSITION", choice->popoverPosition, "auto or a corner of the screen")
        ->type_name("<auto|top-left|top-right|bottom-left|bottom-right>")
        ->required()
        ->check(CLI::IsMember({"auto", "top-left", "top-right", "bottom-left", "bottom-right"}).description(""));
    return [choice, language, theme, panel, text, liveIcon, lowSpaceReminder, history, usageEvents, popoverPosition] {
        if (popoverPosition->parsed()) {
            return setPopoverPosition(choice->popoverPosition);
        }
        if (usageEvents->parsed()) {
            return setSwitch(AgentSettings::setUsageEvents, choice->usageEvents);
        }
        if (history->parsed()) {
            return setSwitch(AgentSettings::setRecordHistory, choice->history);
        }
        if (liveIcon->parsed()) {
            return setSwitch(AgentSettings::setShowLiveIcon, choice->liveIcon);
        }
        if (lowSpaceReminder->parsed()) {
            return setSwitch(AgentSettings::setLowSpaceReminder, choice->lowSpaceReminder);
        }
        if (language->parsed()) {
            return setLanguage(choice->language);
        }
        if (theme->parsed()) {
            return setTheme(choice->theme);
        }
        if (panel->parsed()) {
            return setPanel(choice->panel);
        }
        if (text->parsed()) {
            return printText(choice->key);
        }
        CommandDispatcher application;
        return show();
    };
}

} // namespace vantrel::cli
