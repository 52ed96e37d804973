/*
 * Builds the command tree for the headless commands plus a `help` command, parses the arguments,
 * and runs the one command chosen. A custom formatter replaces CLI11's usage and help text with
 * lines derived by walking that same tree: options, then positionals, then nested subcommands. A
 * second walk of the tree writes the bash completion script. Parse errors are reported against the
 * deepest command the parse reached, with its usage line, and exit with 2. Which subcommands were
 * chosen can only be read after `parse`, so every lookup of them comes later in the run.
 */
#include "app/CommandLine.h"

#include "app/HeadlessCommands.h"
#include "oslinux/files/Bundle.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vantrel::cli {
namespace {

constexpr const char* kProgram = "vantrelmenu";

// Nameless entries are dropped, so only commands a user can type are listed or completed.
std::vector<const CLI::App*> subcommandsOf(const CLI::App& app)
{
    return app.get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); });
}

std::vector<const CLI::Option*> optionsOf(const CLI::App& app)
{
    // The help option is left out here because every usage line and completion list adds `--help`
    // on its own.
    auto options = app.get_options([&app](const CLI::Option* option) { return option != app.get_help_ptr(); });
    // An empty group is how an option is hidden, as `--bash-completion` is below, so hidden
    // options never reach usage lines or completion.
    std::erase_if(options, [](const CLI::Option* option) { return option->get_group().empty(); }); // hidden
    return options;
}

// Flags take no value and have no type name.
bool takesValue(const CLI::Option& option)
{
    // A flag has a type size of 0, so it is written without a value and is never treated as
    // waiting for one during completion.
    return option.get_type_size() > 0 && !option.get_type_name().empty();
}

// A value's placeholder: a choice list ("<system|light|dark>") or the option's name.
std::string placeholder(const CLI::Option& option)
{
    const std::string type = option.get_type_name();
    // A type name such as "<system|light|dark>" is shown as it is, while any other positional
    // shows its name, such as "EVENT".
    return type.starts_with('<') ? type : option.get_name();
}

// The arguments of one command, as a usage line spells them: options, then
// positionals, then its subcommands with theirs.
std::string argumentsText(const CLI::App& app)
{
    std::string text;
    const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
    for (const auto* option : optionsOf(app)) {
        if (option->get_positional()) {
            continue;
        }
        // For example, `--interval` with type name SECONDS gives "[--interval SECONDS]", and
        // `--json` gives "[--json]".
        add("[" + option->get_name() + (takesValue(*option) ? " " + option->get_type_name() : "") + "]");
    }
    for (const auto* option : optionsOf(app)) {
        if (option->get_positional()) {
            // A required positional is written bare and an optional one in brackets, so
            // report-event gives "EVENT [EVENT_INFO] [EVENT_INFO1]".
            add(option->get_required() ? placeholder(*option) : "[" + placeholder(*option) + "]");
        }
    }
    const auto subcommands = subcommandsOf(app);
    std::string alternatives;
    for (const auto* sub : subcommands) {
        const auto arguments = argumentsText(*sub);
        alternatives +=
            (alternatives.empty() ? "" : " | ") + sub->get_name() + (arguments.empty() ? "" : " " + arguments);
    }
    // A single required subcommand is written bare, so ram gives "release". Several required ones
    // go in angle brackets, as in "<scan [--json] | clean [--yes]>" for junk, and optional ones go
    // in square brackets.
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
    // Recurses up to the root, so clean under junk gives "vantrelmenu junk clean".
    return parent == nullptr ? kProgram : commandPath(*parent) + " " + app.get_name();
}

// The top level lists the commands; every command spells out its arguments.
std::string usageLine(const CLI::App& app)
{
    if (app.get_parent() == nullptr) {
        // The top level gets a fixed summary because spelling out every command's arguments would
        // make one very long line.
        return std::string("usage: ") + kProgram + " [--help] [--version] <command> [arguments]";
    }
    const auto arguments = argumentsText(app);
    return "usage: " + commandPath(app) + (arguments.empty() ? "" : " " + arguments);
}

class Formatter : public CLI::Formatter {
public:
    // The name CLI11 passes is ignored, because the path is rebuilt from the tree itself.
    std::string make_usage(const CLI::App* app, std::string) const override { return usageLine(*app) + "\n"; }

    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override
    {
        std::string text =
            make_description(app) + make_usage(app, name) + make_positionals(app) + make_groups(app, mode);
        // Trims the text down to a single trailing newline, so that exactly one blank line
        // separates it from the command list that follows.
        while (text.ends_with("\n\n")) {
            text.pop_back();
        }
        const auto subcommands = make_subcommands(app, mode);
        return text + (subcommands.empty() ? "" : "\n" + subcommands) + make_footer(app);
    }

    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode) const override
    {
        std::string text;
        for (const auto* sub : subcommandsOf(*app)) {
            const auto arguments = argumentsText(*sub);
            // Each entry is two lines: the command with its arguments, then its description
            // indented by six spaces.
            text += "  " + sub->get_name() + (arguments.empty() ? "" : " " + arguments) + "\n      " +
                    sub->get_description() + "\n";
        }
        // The heading is "commands" at the top level and "subcommands" below it. A command without
        // subcommands adds no heading at all.
        return text.empty() ? "" : std::string(app->get_parent() ? "subcommands" : "commands") + ":\n" + text;
    }
};

// The bundle's version where the bundle is there, else the version this build was made as.
std::string versionText()
{
    // The build's version stays in place when there is no bundle or when the key is missing,
    // because `value_or` keeps it.
    std::string version = VANTREL_PROJECT_VERSION;
    if (const auto info = os::Bundle::mainBundle().infoDictionary()) {
        version = os::stringForKey(*info, "CFBundleShortVersionString").value_or(version);
    }
    return std::string(kProgram) + " " + version;
}

// Words a value may take, where the placeholder lists them in lower case.
std::string choiceWords(const CLI::Option& option)
{
    std::string type = option.get_type_name();
    if (!type.starts_with('<') || !type.ends_with('>')) {
        return "";
    }
    std::string words;
    std::stringstream alternatives(type.substr(1, type.size() - 2));
    for (std::string word; std::getline(alternatives, word, '|');) {
        // Only alternatives that start with a lower-case letter are offered. For example,
        // "<system|light|dark>" gives "system light dark".
        if (!word.empty() && std::islower(static_cast<unsigned char>(word.front()))) {
            words += (words.empty() ? "" : " ") + word;
        }
    }
    return words;
}

// Walks the tree depth first and fills two bash `case` bodies. `walk` gets one arm per subcommand
// path that moves `$path` forward when the typed word matches. `words` gets, for each path, the
// words that can follow it. Paths begin with a space ("", " junk", " junk scan") so that they
// match the script's "$path ${COMP_WORDS[i]}" when `$path` is still empty.
void completionCases(const CLI::App& app, const std::string& path, std::string& walk, std::string& words)
{
    std::string candidates = "--help";
    std::string valueOptions;
    for (const auto* option : optionsOf(app)) {
        if (option->get_positional()) {
            if (const auto choices = choiceWords(*option); !choices.empty()) {
                candidates += " " + choices;
            }
        } else {
            candidates += " " + option->get_name();
            if (takesValue(*option)) {
                valueOptions += (valueOptions.empty() ? "" : "|") + option->get_name();
            }
        }
    }
    for (const auto* sub : subcommandsOf(app)) {
        candidates += " " + sub->get_name();
        const auto subPath = path + " " + sub->get_name();
        walk += "            \"" + subPath + "\") path=\"" + subPath + "\" ;;\n";
        completionCases(*sub, subPath, walk, words);
    }
    words += "        \"" + path + "\")\n";
    if (!valueOptions.empty()) {
        // Right after an option that takes a value, the function returns before COMPREPLY is set,
        // so the value itself gets no suggestions.
        words += "            case \"$prev\" in " + valueOptions + ") return ;; esac\n";
    }
    words += "            words=\"" + candidates + "\" ;;\n";
}

// A bash completion function walking the same tree of commands the parser uses.
std::string bashCompletion(const CLI::App& app)
{
    std::string walk;
    std::string words;
    completionCases(app, "", walk, words);
    return "# bash completion for vantrelmenu, made from its command definitions (vantrelmenu "
           "--bash-completion)\n"
           "_vantrelmenu()\n{\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} path=\"\" words=\"\" i\n"
           "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
           "        case \"$path ${COMP_WORDS[i]}\" in\n" +
           walk +
           "        esac\n"
           "    done\n"
           "    case \"$path\" in\n" +
           words +
           "    esac\n"
           "    COMPREPLY=($(compgen -W \"$words\" -- \"$cur\"))\n"
           "}\n"
           "complete -F _vantrelmenu vantrelmenu\n";
}

// The deepest command the parse reached (the top level if none).
const CLI::App& reachedCommand(const CLI::App& app)
{
    const auto chosen = app.get_subcommands();
    // Follows the first chosen subcommand down each level. At the top there can be at most one,
    // because of `require_subcommand(0, 1)`.
    return chosen.empty() ? app : reachedCommand(*chosen.front());
}

int argumentError(const CLI::App& app, const std::string& problem)
{
    const auto& command = reachedCommand(app);
    std::cerr << commandPath(command) << ": " << problem << "\n"
              << usageLine(command) << "\n"
              << "Run '" << commandPath(command) << " --help' for more.\n";
    // Exit code 2 marks bad arguments, as the headless commands' convention has it.
    return 2;
}

// Names the unknown word where CLI11's own message would not.
int parseError(const CLI::App& app, const CLI::ParseError& error, int argc, const char* const* argv)
{
    // Extra words at the top level, with no command matched and a first word that is not an
    // option, mean that first word is an unknown command. For example, "vantrelmenu foo" gives
    // "unknown command 'foo'".
    if (dynamic_cast<const CLI::ExtrasError*>(&error) && app.get_subcommands().empty() && argc > 1 &&
        argv[1][0] != '-') {
        return argumentError(app, std::string("unknown command '") + argv[1] + "'");
    }
    const auto& reached = reachedCommand(app);
    // A missing required subcommand, in a command that has subcommands and was left with unparsed
    // words, is reported by naming the first leftover word. For example, "vantrelmenu junk purge"
    // gives "unknown subcommand 'purge'".
    if (dynamic_cast<const CLI::RequiredError*>(&error) && !subcommandsOf(reached).empty() &&
        reached.get_subcommands().empty() && !reached.remaining().empty()) {
        return argumentError(app, "unknown subcommand '" + reached.remaining().front() + "'");
    }
    return argumentError(app, error.what());
}

// `help [COMMAND...]`: the help of the command the words name.
int printHelp(const CLI::App& app, const CLI::App& help, const std::vector<std::string>& topic)
{
    const CLI::App* command = &app;
    // Each word goes one level deeper: ["junk", "clean"] shows the help of junk clean, and no
    // words at all shows the top-level help.
    for (const auto& word : topic) {
        const auto subcommands = subcommandsOf(*command);
        const auto found = std::find_if(subcommands.begin(), subcommands.end(),
                                        [&word](const CLI::App* sub) { return sub->get_name() == word; });
        if (found == subcommands.end()) {
            std::cerr << kProgram << " help: no command '" << word << "'\n" << usageLine(help) << "\n";
            return 2;
        }
        command = *found;
    }
    std::cout << command->help();
    return 0;
}

} // namespace

int runCommandLine(int argc, const char* const* argv)
{
    // Every command has to be added to `app` before `parse`, because the formatter, the completion
    // script and the error messages all read this one tree.
    CLI::App app("The tray agent's headless commands, for terminals, scripts and status bars.", kProgram);
    app.formatter(std::make_shared<Formatter>());
    // A command is optional, so that `--version` and `--bash-completion` work alone. Having no
    // command at all is rejected after parsing instead.
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", versionText, "print the version and exit");
    bool completion = false;
    app.add_flag("--bash-completion", completion, "print the bash completion script")->group("");

    // Each command's `define` adds its own options and returns the closure to run after parsing.
    // The closure is found by the subcommand that was chosen.
    std::map<const CLI::App*, CommandRun> runs;
    for (const auto& command : headlessCommands()) {
        auto* sub = app.add_subcommand(std::string(command.name), std::string(command.summary));
        runs.emplace(sub, command.define(*sub));
    }
    std::vector<std::string> topics;
    auto* help = app.add_subcommand("help", "this text, or a command's help");
    help->add_option("COMMAND", topics, "a command, e.g. junk clean");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports help and version requests as exceptions with exit code 0, and `app.exit`
        // prints them. Every other exception is a real argument error.
        return error.get_exit_code() == 0 ? app.exit(error) : parseError(app, error, argc, argv);
    }

    // This is checked before the missing-command test, so `--bash-completion` on its own succeeds.
    if (completion) {
        std::cout << bashCompletion(app);
        return 0;
    }
    const auto chosen = app.get_subcommands();
    if (chosen.empty()) {
        std::cerr << kProgram << ": give a command, or no arguments at all for the desktop agent.\n" << app.help();
        return 2;
    }
    // `help` has no entry in `runs`. Every other subcommand does, so `at` finds its closure.
    return chosen.front() == help ? printHelp(app, *help, topics) : runs.at(chosen.front())();
}

} // namespace vantrel::cli
