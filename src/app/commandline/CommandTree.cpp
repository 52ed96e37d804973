/*
 * Reads a CLI11 command tree for help, usage and completion. Unnamed subcommands, the help flag
 * and options in the empty group are left out. Synopses are built recursively from each command's
 * own options and its subcommands' synopses.
 */
#include "app/commandline/CommandTree.h"

#include <CLI/CLI.hpp>

namespace vantrel::cli {

std::vector<const CLI::App*> subcommandsOf(const CLI::App& app)
{
    // Subcommands with an empty name are dropped; CLI11 keeps option groups as unnamed
    // subcommands.
    return app.get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); });
}

std::vector<const CLI::Option*> optionsOf(const CLI::App& app)
{
    auto options = app.get_options([&app](const CLI::Option* option) { return option != app.get_help_ptr(); });
    std::erase_if(options, [](const CLI::Option* option) { return option->get_group().empty(); }); // hidden
    return options;
}

bool takesValue(const CLI::Option& option)
{
    // Flags have a type size of 0, so they are written without a value.
    return option.get_type_size() > 0 && !option.get_type_name().empty();
}

std::string placeholder(const CLI::Option& option)
{
    const std::string type = option.get_type_name();
    return type.starts_with('<') ? type : option.get_name();
}

std::string ownArgumentsText(const CLI::App& app)
{
    std::string text;
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
    for (const auto* option : optionsOf(app)) {
        if (option->get_positional()) {
            continue;
        }
        // Named options come before positionals, as in "[--interval SECONDS] [--json]". A required
        // positional is written bare; an optional one goes in brackets.
        add("[" + option->get_name() + (takesValue(*option) ? " " + option->get_type_name() : "") + "]");
    }
    for (const auto* option : optionsOf(app)) {
        if (option->get_positional()) {
            add(option->get_required() ? placeholder(*option) : "[" + placeholder(*option) + "]");
        }
    }
    return text;
}

std::string argumentsText(const CLI::App& app)
{
    std::string text = ownArgumentsText(app);
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
    const auto subcommands = subcommandsOf(app);
    std::string alternatives;
    for (const auto* sub : subcommands) {
        const auto arguments = argumentsText(*sub);
        alternatives +=
            (alternatives.empty() ? "" : " | ") + sub->get_name() + (arguments.empty() ? "" : " " + arguments);
    }
    // A single required subcommand is written bare. Several required ones go in "<a | b>", and
    // optional ones in "[a | b]".
    if (subcommands.size() == 1 && app.get_require_subcommand_min() > 0) {
        add(alternatives);
    } else if (!subcommands.empty()) {
        add(app.get_require_subcommand_min() > 0 ? "<" + alternatives + ">" : "[" + alternatives + "]");
    }
    return text;
}

std::string commandPath(const CLI::App& app)
{
    const auto* parent = app.get_parent();
    // Prefixes each parent's name, as in "vantrelmenu junk clean".
    return parent == nullptr ? kProgram : commandPath(*parent) + " " + app.get_name();
}

std::string usageLine(const CLI::App& app)
{
    if (app.get_parent() == nullptr) {
        // The top level gets a fixed line rather than a synopsis of every command.
        return std::string("usage: ") + kProgram + " [--help] [--version] [command [arguments]]";
    }
    const auto arguments = argumentsText(app);
    return "usage: " + commandPath(app) + (arguments.empty() ? "" : " " + arguments);
}

} // namespace vantrel::cli
