#pragma once
// Reading the tree of commands the parser is built from. The help texts, the
// bash completion and the manual page all walk it, so none of them can name a
// command or option the parser does not take, or miss one it does.

#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace vantrel::cli {

inline constexpr const char* kProgram = "vantrelmenu";

// A command's named subcommands, in the order they were defined.
std::vector<const CLI::App*> subcommandsOf(const CLI::App& app);

// A command's options and positionals, without --help and the hidden ones.
std::vector<const CLI::Option*> optionsOf(const CLI::App& app);

// Flags take no value and have no type name.
bool takesValue(const CLI::Option& option);

// A value's placeholder: a choice list ("<system|light|dark>") or the option's name.
std::string placeholder(const CLI::Option& option);

// The arguments of one command, as a usage line spells them: options, then
// positionals, then its subcommands with theirs.
std::string argumentsText(const CLI::App& app);

// Only the command's own options and positionals, without its subcommands.
std::string ownArgumentsText(const CLI::App& app);

// "vantrelmenu junk clean".
std::string commandPath(const CLI::App& app);

// The top level lists the commands; every command spells out its arguments.
std::string usageLine(const CLI::App& app);

} // namespace vantrel::cli
