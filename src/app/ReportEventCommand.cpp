/*
 * Defines report-event's positionals: a required event name and two optional detail words. They
 * are bound to one shared request that the returned closure hands to the events module.
 */
#include "app/ReportEventCommand.h"

#include "app/modules/ModuleLoader.h"

#include <CLI/CLI.hpp>

#include <memory>

namespace vantrel::cli {

CommandRun defineReportEvent(CLI::App& command)
{
    auto event = std::make_shared<EventRequest>();
    command.add_option("EVENT", event->name, "the event, e.g. MenuAssistant:Open")
        ->required()
        ->check(CLI::Validator([](std::string& name) { return name.empty() ? "names no event" : ""; }, ""));
    command.add_option("EVENT_INFO", event->info, "the event's details");
    command.add_option("EVENT_INFO1", event->info1, "more details");
    return [event] {
        const auto* module = modules::eventsModule();
        // Exit code 1 when the events module cannot be loaded.
        return module != nullptr ? module->reportEvent(*event) : 1;
    };
}

} // namespace vantrel::cli
