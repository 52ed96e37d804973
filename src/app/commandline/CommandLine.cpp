/*
 * Builds the whole command line with CLI11. There is one subcommand per headless command; each
 * command defines its own options and returns a request maker keyed by its subcommand. A `help`
 * subcommand and two hidden flags, for the completion script and the manual page, are added. After
 * the parse, CLI11's own exits (help, version) and errors come first, then the hidden flags, a
 * missing command, `help`, and last the chosen command's request. The Formatter and the completion
 * generator both walk the tree through CommandTree's helpers, so help, usage and completion agree.
 */
#include "app/commandline/CommandLine.h"

#include "app/commandline/CommandTree.h"
#include "app/commandline/HeadlessCommands.h"
#include "app/commandline/ManualPage.h"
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

// Replaces CLI11's usage with usageLine. It also lists subcommands with their argument synopsis,
// under a heading, after the options.
class Formatter : public CLI::Formatter {
public:
    std::string make_usage(const CLI::App* app, std::string) const override { return usageLine(*app) + "\n"; }

    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override
    {
        std::string text =
            make_description(app) + make_usage(app, name) + make_positionals(app) + make_groups(app, mode);
        // Trims trailing blank lines so that exactly one blank line separates the option groups
        // from the subcommand list: "x\n\n\n" becomes "x\n" before "\n" is added.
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
            text += "  " + sub->get_name() + (arguments.empty() ? "" : " " + arguments) + "\n      " +
                    sub->get_description() + "\n";
        }
        // The heading reads "commands" at the top level and "subcommands" below it.
        return text.empty() ? "" : std::string(app->get_parent() ? "subcommands" : "commands") + ":\n" + text;
    }
};

// The bundle's version where the bundle is there, else the version this build was made as.
std::string versionNumber()
{
    std::string version = VANTREL_PROJECT_VERSION;
    if (const auto info = os::Bundle::mainBundle().infoDictionary()) {
        // A bundle without the key keeps the build's version.
        version = os::stringForKey(*info, "CFBundleShortVersionString").value_or(version);
    }
    return version;
}

std::string versionText()
{
    return std::string(kProgram) + " " + versionNumber();
}

// Words a value may take, where the placeholder lists them in lower case.
std::string choiceWords(const CLI::Option& option)
{
    // Only a bracketed type name lists choices. "<on|off|N>" gives "on off", because words
    // starting in upper case are placeholders and are skipped.
    std::string type = option.get_type_name();
    if (!type.starts_with('<') || !type.ends_with('>')) {
        return "";
    }
    std::string words;
    std::stringstream alternatives(type.substr(1, type.size() - 2));
    for (std::string word; std::getline(alternatives, word, '|');) {
        if (!word.empty() && std::islower(static_cast<unsigned char>(word.front()))) {
            words += (words.empty() ? "" : " ") + word;
        }
    }
    return words;
}

// Recursively fills two bash case bodies. `walk` maps each typed word prefix to its command path,
// and `words` gives the candidates for each path.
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
        // At the top level, path "" and sub "junk" give the pattern " junk", which is what the
        // script's "$path ${COMP_WORDS[i]}" forms. Words matching no case, such as option values,
        // leave the path unchanged.
        walk += "            \"" + subPath + "\") path=\"" + subPath + "\" ;;\n";
        completionCases(*sub, subPath, walk, words);
    }
    words += "        \"" + path + "\")\n";
    if (!valueOptions.empty()) {
        // Right after an option that takes a value, the case returns with no candidates, leaving
        // the value to the user.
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
    // Follows the first parsed subcommand at each level down to one with none.
    const auto chosen = app.get_subcommands();
    return chosen.empty() ? app : reachedCommand(*chosen.front());
}

int argumentError(const CLI::App& app, const std::string& problem)
{
    const auto& command = reachedCommand(app);
    std::cerr << commandPath(command) << ": " << problem << "\n"
              << usageLine(command) << "\n"
              << "Run '" << commandPath(command) << " --help' for more.\n";
    return 2;
}

// Names the unknown word where CLI11's own message would not.
int parseError(const CLI::App& app, const CLI::ParseError& error, int argc, const char* const* argv)
{
    // An ExtrasError with no command chosen, where the first argument is not an option, means the
    // first word was meant as a command: `vantrelmenu foo` gives "unknown command 'foo'".
    if (dynamic_cast<const CLI::ExtrasError*>(&error) && app.get_subcommands().empty() && argc > 1 &&
        argv[1][0] != '-') {
        return argumentError(app, std::string("unknown command '") + argv[1] + "'");
    }
    const auto& reached = reachedCommand(app);
    // A RequiredError at a command that has subcommands, where none was chosen but words remain,
    // means the first leftover word is a mistyped subcommand.
    if (dynamic_cast<const CLI::RequiredError*>(&error) && !subcommandsOf(reached).empty() &&
        reached.get_subcommands().empty() && !reached.remaining().empty()) {
        return argumentError(app, "unknown subcommand '" + reached.remaining().front() + "'");
    }
    return argumentError(app, error.what());
}

// `help [COMMAND...]`: the help of the command the words name.
int printHelp(const CLI::App& app, const CLI::App& help, const std::vector<std::string>& topic)
{
    // Walks the topic words down the tree; an empty topic prints the top-level help.
    const CLI::App* command = &app;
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
    // Not command->help(): once `help` is the chosen subcommand, CLI11 answers
    // the top level's help() with the help of `help` itself.
    std::cout << app.get_formatter()->make_help(command, command->get_name(), CLI::AppFormatMode::Normal);
    return 0;
}

} // namespace

ParsedCommandLine parseCommandLine(int argc, const char* const* argv)
{
    CLI::App app("Without a command: the desktop agent (tray icon and panel). The commands serve terminals, "
                 "scripts and status bars.",
                 kProgram);
    app.formatter(std::make_shared<Formatter>());
    // Zero or one top-level subcommand; zero is allowed by the parse.
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", versionText, "print the version and exit");
    bool completion = false;
    app.add_flag("--bash-completion", completion, "print the bash completion script")->group("");
    bool manualPage = false;
    app.add_flag("--man-page", manualPage, "print the manual page (roff)")->group("");

    std::map<const CLI::App*, RequestFromParse> requests;
    for (const auto& command : headlessCommands()) {
        auto* sub = app.add_subcommand(std::string(command.name), std::string(command.summary));
        // Keyed by the subcommand pointer, so after the parse the chosen subcommand finds its
        // request maker.
        requests.emplace(sub, command.define(*sub));
    }
    std::vector<std::string> topics;
    auto* help = app.add_subcommand("help", "this text, or a command's help");
    help->add_option("COMMAND", topics, "a command, e.g. junk clean");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version arrive as ParseErrors with exit code 0; app.exit prints them. Every
        // other error goes through parseError and exits 2.
        return error.get_exit_code() == 0 ? app.exit(error) : parseError(app, error, argc, argv);
    }

    if (completion) {
        std::cout << bashCompletion(app);
        return 0;
    }
    if (manualPage) {
        std::cout << manualPageText(app, versionNumber());
        return 0;
    }
    const auto chosen = app.get_subcommands();
    if (chosen.empty()) {
        std::cerr << kProgram << ": name a command, or give none to start the desktop agent.\n" << app.help();
        return 2;
    }
    if (chosen.front() == help) {
        return printHelp(app, *help, topics);
    }
    // Every top-level subcommand except `help` has an entry, and `help` is handled above.
    return requests.at(chosen.front())();
}

} // namespace vantrel::cli
