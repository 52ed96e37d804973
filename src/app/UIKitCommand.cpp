/*
 * Declares the `ui` subcommands with CLI11 and returns the step that runs after parsing. Every
 * subcommand writes its one positional argument into the same shared UIKitChoice value; only
 * alerts takes a second, optional argument, into a separate string. The returned closure sets the
 * choice's setting to the parsed subcommand's name, joins the alerts line onto the value, and
 * hands the choice to the desktop module. Both are held by shared pointers because CLI11 writes
 * into them after this function returns, and the closure holds command by reference, so the
 * CLI::App must outlive it.
 */
#include "app/UIKitCommand.h"

#include "app/modules/ModuleLoader.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace vantrel::cli {

CommandRun defineUIKitCommand(CLI::App& command)
{
    // Settings files and D-Bus want an application object (each action makes
    // one); no display is needed.
    auto choice = std::make_shared<UIKitChoice>();
    // Zero or one subcommand: with none, the loop in the run step sets nothing and choice->setting
    // keeps its initial value.
    command.require_subcommand(0, 1);
    auto* language = command.add_subcommand("language", "store the interface language (system: the desktop's)");
    language->add_option("CODE", choice->value, "a language code such as pt-PT, or system")
        ->type_name("<CODE|system>")
        ->required();
    auto* theme = command.add_subcommand("theme", "store the theme (system: follow the desktop)");
    theme->add_option("MODE", choice->value, "system, light or dark")
        ->type_name("<system|light|dark>")
        ->required()
        ->check(CLI::IsMember({"system", "light", "dark"}).description(""));
    auto* panel = command.add_subcommand("panel", "store the panel the tray icon opens");
    panel->add_option("DESIGN", choice->value, "dashboard or classic")
        ->type_name("<dashboard|classic>")
        ->required()
        ->check(CLI::IsMember({"dashboard", "classic"}).description(""));
    auto* text = command.add_subcommand("text", "print the display text of a key in the interface language");
    text->add_option("KEY", choice->value, "a text key, e.g. menu_clean_label")->required();
    auto* liveIcon = command.add_subcommand("live-icon", "draw CPU load and used memory in the tray icon");
    liveIcon->add_option("STATE", choice->value, "on or off")
        ->type_name("<on|off>")
        ->required()
        ->check(CLI::IsMember({"on", "off"}).description(""));
    auto* lowSpaceReminder =
        command.add_subcommand("low-space-reminder", "remind when the home folder's drive runs low on space");
    lowSpaceReminder->add_option("STATE", choice->value, "on or off")
        ->type_name("<on|off>")
        ->required()
        ->check(CLI::IsMember({"on", "off"}).description(""));
    auto* history = command.add_subcommand(
        "history", "record the figures' last 10 minutes with the panel closed too (a reading every 2 s)");
    history->add_option("STATE", choice->value, "on or off")
        ->type_name("<on|off>")
        ->required()
        ->check(CLI::IsMember({"on", "off"}).description(""));
    auto* usageEvents = command.add_subcommand(
        "usage-events", "send usage events (panel openings and actions) to the event server, or send nothing");
    usageEvents->add_option("STATE", choice->value, "on or off")
        ->type_name("<on|off>")
        ->required()
        ->check(CLI::IsMember({"on", "off"}).description(""));
    // Kept apart from choice->value so the figure's name and its number are parsed as two separate
    // arguments.
    auto limit = std::make_shared<std::string>();
    auto* alerts = command.add_subcommand(
        "alerts", "notify once when a figure stays past its line for a minute (with the live icon or history on)");
    alerts->add_option("WHAT", choice->value, "on, off, or the figure whose line follows")
        ->type_name("<on|off|battery|cpu-temperature|memory-pressure|storage>")
        ->required()
        ->check(
            CLI::IsMember({"on", "off", "battery", "cpu-temperature", "memory-pressure", "storage"}).description(""));
    // Optional, so `alerts on` leaves it empty and nothing is appended.
    alerts->add_option("LINE", *limit,
                       "percent (battery at or below, memory pressure or storage used at or above) or °C");
    auto* popoverPosition = command.add_subcommand(
        "popover-position", "where the popover opens when the tray does not say where its icon is");
    popoverPosition->add_option("POSITION", choice->value, "auto or a corner of the screen")
        ->type_name("<auto|top-left|top-right|bottom-left|bottom-right>")
        ->required()
        ->check(CLI::IsMember({"auto", "top-left", "top-right", "bottom-left", "bottom-right"}).description(""));
    return [choice, limit, &command] {
        // At most one setting per call: the parsed subcommand names it.
        for (const auto* setting : command.get_subcommands()) {
            choice->setting = setting->get_name();
        }
        if (choice->setting == "alerts" && !limit->empty()) {
            // For example, `ui alerts cpu-temperature 85` gives the value "cpu-temperature 85".
            choice->value += " " + *limit;
        }
        const auto* module = modules::desktopModule();
        // Exit code 1 when there is no desktop module to run the choice.
        return module != nullptr ? module->runUIKitCommand(*choice) : 1;
    };
}

} // namespace vantrel::cli
