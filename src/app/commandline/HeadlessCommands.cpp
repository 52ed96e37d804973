/*
 * Declares each headless command's arguments on a CLI11 App and returns a closure that, once the
 * parse has run, turns what the parser stored into a CommandRequest. Each define function keeps
 * its storage in shared_ptrs held both by the parser's bound options and by the returned closure,
 * so the storage outlives the function and the closure reads what the parse wrote. The order is
 * fixed: call define on the command, run the parse, then call the closure. Called before the
 * parse, it returns the defaults. headlessCommands keeps the commands in a static array whose
 * order is the order help lists them.
 */
#include "app/commandline/HeadlessCommands.h"

#include <CLI/CLI.hpp>

#include <array>
#include <charconv>
#include <memory>
#include <optional>
#include <string>

namespace vantrel::cli {
namespace {

// Accepts only a string that from_chars reads whole as a double from 0.1 to 86400. Trailing text
// such as "2s", or an empty string, fails because `end` must reach the text's end. The negated
// range test also rejects NaN, since every comparison with NaN is false, and "inf" fails the upper
// bound. So "0.05" gives nullopt and "2" gives 2.0.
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

RequestFromParse defineSnapshot(CLI::App& command)
{
    auto request = std::make_shared<SnapshotRequest>();
    // CLI11 takes an empty string from the validator as success and any other string as the
    // message it reports. The empty second argument gives the validator no description of its own
    // in the help.
    command.add_option("--interval", request->interval, "measure CPU load and network rates over SECONDS (default 1)")
        ->type_name("SECONDS")
        ->check(CLI::Validator(
            [](std::string& value) -> std::string {
                return parseSeconds(value) ? "" : "takes seconds from 0.1 to 86400, not '" + value + "'";
            },
            ""));
    command.add_flag("--json", request->json, "one JSON object: texts and raw numbers");
    command.add_flag(
        "--detail", request->detail,
        "also what stands behind each card: cores, busiest and largest processes, battery, interfaces, drives, "
        "disk activity, swap, and how long tasks waited for CPU, memory and disk");
    command.add_flag("--watch", request->watch, "one line per interval until interrupted");
    // The closure copies the request when it is called, after the parse, so it returns what the
    // options stored; an option not given keeps the default SnapshotRequest has.
    return [request] { return *request; };
}

RequestFromParse defineUIKitCommand(CLI::App& command)
{
    auto choice = std::make_shared<UIKitChoice>();
    // Zero or one subcommand: `ui` alone parses with no setting named, and two settings in one
    // call are an argument error.
    command.require_subcommand(0, 1);
    auto* language = command.add_subcommand("language", "store the interface language (system: the desktop's)");
    // Every subcommand binds its one positional to the same choice->value; since at most one
    // subcommand is parsed, only that one writes it.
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
    // The alerts threshold needs a second positional, so it gets storage of its own, shared with
    // the closure like `choice`.
    auto limit = std::make_shared<std::string>();
    auto* alerts = command.add_subcommand(
        "alerts", "notify once when a figure stays past its line for a minute (with the live icon or history on)");
    alerts->add_option("WHAT", choice->value, "on, off, or the figure whose line follows")
        ->type_name("<on|off|battery|cpu-temperature|memory-pressure|storage>")
        ->required()
        ->check(
            CLI::IsMember({"on", "off", "battery", "cpu-temperature", "memory-pressure", "storage"}).description(""));
    alerts->add_option("LINE", *limit,
                       "percent (battery at or below, memory pressure or storage used at or above) or °C");
    auto* popoverPosition = command.add_subcommand(
        "popover-position", "where the popover opens when the tray does not say where its icon is");
    popoverPosition->add_option("POSITION", choice->value, "auto or a corner of the screen")
        ->type_name("<auto|top-left|top-right|bottom-left|bottom-right>")
        ->required()
        ->check(CLI::IsMember({"auto", "top-left", "top-right", "bottom-left", "bottom-right"}).description(""));
    // `command` is captured by reference, so the App must outlive the closure. get_subcommands()
    // lists the subcommands the parse selected, which here is none or one, so the loop sets the
    // setting at most once. With no subcommand, the setting keeps its default.
    return [choice, limit, &command]() -> CommandRequest {
        auto request = *choice;
        // At most one setting per call: the parsed subcommand names it.
        for (const auto* setting : command.get_subcommands()) {
            request.setting = setting->get_name();
        }
        // Only alerts takes a LINE. `ui alerts cpu-temperature 90` gives setting "alerts" and
        // value "cpu-temperature 90", while `ui alerts on` leaves the value "on".
        if (request.setting == "alerts" && !limit->empty()) {
            request.value += " " + *limit;
        }
        return request;
    };
}

RequestFromParse defineReportEvent(CLI::App& command)
{
    auto request = std::make_shared<EventRequest>();
    // required() only demands that the argument be there, so the validator also rejects an empty
    // name given as `report-event ""`.
    command.add_option("EVENT", request->name, "the event, e.g. MenuAssistant:Open")
        ->required()
        ->check(CLI::Validator([](std::string& name) { return name.empty() ? "names no event" : ""; }, ""));
    // Optional positionals are filled in the order they are declared: the second word goes to
    // info, the third to info1.
    command.add_option("EVENT_INFO", request->info, "the event's details");
    command.add_option("EVENT_INFO1", request->info1, "more details");
    return [request] { return *request; };
}

RequestFromParse defineJunkCommand(CLI::App& command)
{
    // Exactly one subcommand is required, so a bare `junk` is an argument error.
    command.require_subcommand(1);
    auto request = std::make_shared<JunkRequest>();
    auto* scan = command.add_subcommand("scan", "show the junk per folder and in total");
    // --json belongs to scan and --yes to clean, yet both land in the one request; the closure
    // tells the two apart by which subcommand parsed.
    scan->add_flag("--json", request->json, "one JSON object: every folder's files and bytes, and the totals");
    auto* clean =
        command.add_subcommand("clean", "scan, show the totals, ask, and delete; exit 0 only if every file went");
    clean->add_flag("--yes", request->assumeYes, "delete without asking");
    return [request, clean] {
        auto chosen = *request;
        // parsed() is true only when `clean` was given, so the request stands for a scan
        // otherwise.
        chosen.clean = clean->parsed();
        return chosen;
    };
}

RequestFromParse defineRamCommand(CLI::App& command)
{
    command.require_subcommand(1);
    // The subcommand stores nothing and RamRequest carries no fields; requiring the subcommand
    // still makes a bare `ram` an argument error.
    command.add_subcommand("release", "drop the page cache and compact memory; prints how much was freed");
    return [] { return RamRequest{}; };
}

} // namespace

// The static array is built once, on the first call. The returned span points into it for the rest
// of the program, and its order is the order help lists the commands.
std::span<const HeadlessCommand> headlessCommands()
{
    static const std::array commands{
        HeadlessCommand{"snapshot", "print the dashboard's figures once or at every interval", defineSnapshot},
        HeadlessCommand{"ui", "show or choose the language, theme, panel, tray switches and usage events",
                        defineUIKitCommand},
        HeadlessCommand{"report-event", "report one usage event and print the server's reply", defineReportEvent},
        HeadlessCommand{"junk", "find or delete junk files in the user's cache and log folders", defineJunkCommand},
        HeadlessCommand{"ram", "release memory", defineRamCommand},
    };
    return commands;
}

} // namespace vantrel::cli
