#include "app/commandline/ManualPage.h"

#include "app/commandline/CommandTree.h"

#include <CLI/CLI.hpp>

#include <string_view>

namespace vantrel::cli {
namespace {

// Text as roff prints it: a backslash is an escape, '-' a hyphen rather than
// the minus options are typed with, and a line starting with '.' or '\'' a request.
std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    if (out.starts_with('.') || out.starts_with('\'')) {
        out.insert(0, "\\&");
    }
    return out;
}

// The part of the page no command definition holds.
constexpr std::string_view kDescription = R"(.SH DESCRIPTION
Without a command,
.B vantrelmenu
puts an icon into the desktop's system tray; a press on it opens a panel with
CPU load, network rates, storage and RAM, and a press elsewhere closes it.
Only one agent runs per desktop session; a second one says so and exits 0.
Without a reachable display server it exits 1; use
.B vantrelmenu snapshot
in a terminal instead.
.PP
With a command it does that one job and exits: 0 when it worked, 1 when it
failed, 2 for an argument error (which names the problem and the command's usage).
.B report\-event
exits 3 when usage events are switched off (nothing is sent).
.B junk clean
exits 0 only when every file it found went (deleted, or already gone): a file
kept because it changed since the scan, or one it may not delete, gives 1.
)";

constexpr std::string_view kClosingSections = R"(.SH PRIVACY
Each panel opening and action is sent as a usage event to the event server: the
event and its details, the time and time zone, the user id stored by the Vantrel
application, the machine's model, the distribution and its version, the
interface language and the application's versions.
.B vantrelmenu ui usage\-events off
sends nothing at all; a running agent follows the change at once.
.SH SIGNALS
SIGTERM, SIGINT and SIGHUP end the agent normally; a running clean stops
between two files and the log says what it did.
.B junk clean
stops the same way, prints what it did and exits with 128 plus the signal's number. The main application asks it to quit
with the session-bus signal
.B com.corvish.DistributedNotificationCenter.Notification
("Kill com.corvish.vantrelmenu", "com.corvish.vantrel") on the path
.BR /com/corvish/DistributedNotificationCenter .
.SH FILES
.TP
.I $XDG_DATA_HOME/com.corvish.vantrel/Logs/com.corvish.vantrel.log
The log file.
.TP
.I $XDG_CONFIG_HOME/com.corvish.vantrelmenu.conf
The interface language, theme and panel, and the tray switches.
)";

void optionEntries(const CLI::App& command, std::string& page)
{
    for (const auto* option : optionsOf(command)) {
        page += ".TP\n";
        if (option->get_positional()) {
            page += ".I " + escaped(option->get_name()) + "\n";
        } else {
            page += "\\fB" + escaped(option->get_name()) + "\\fR" +
                    (takesValue(*option) ? " \\fI" + escaped(option->get_type_name()) + "\\fR" : "") + "\n";
        }
        page += escaped(option->get_description()) + "\n";
    }
}

// One entry per command, its subcommands after it, each with its own arguments.
void commandEntries(const CLI::App& command, std::string& page)
{
    const std::string path = commandPath(command).substr(std::string_view(kProgram).size() + 1);
    const auto arguments = ownArgumentsText(command);
    page += ".TP\n\\fB" + escaped(path) + "\\fR" + (arguments.empty() ? "" : " " + escaped(arguments)) + "\n";
    page += escaped(command.get_description()) + ".\n";
    if (!optionsOf(command).empty()) {
        page += ".RS\n";
        optionEntries(command, page);
        page += ".RE\n";
    }
    for (const auto* sub : subcommandsOf(command)) {
        commandEntries(*sub, page);
    }
}

} // namespace

std::string manualPageText(const CLI::App& app, const std::string& version)
{
    std::string page = ".\\\" Written by `vantrelmenu --man-page` from its command definitions.\n";
    page += ".TH VANTRELMENU 1 \"\" \"VantrelMenu " + escaped(version) + "\" \"User Commands\"\n";
    page += ".SH NAME\nvantrelmenu \\- system tray companion of the Vantrel maintenance application\n";
    page += ".SH SYNOPSIS\n.B vantrelmenu\n.br\n.B vantrelmenu\n.RB [ \\-\\-help ]\n.RB [ \\-\\-version ]\n"
            ".br\n.B vantrelmenu\n.I command\n.RI [ arguments ]\n";
    page += kDescription;
    page += ".SH OPTIONS\n.TP\n\\fB\\-\\-help\\fR\nPrint the commands, or with a command its own help, and exit.\n";
    optionEntries(app, page);
    page += ".SH COMMANDS\n";
    for (const auto* command : subcommandsOf(app)) {
        commandEntries(*command, page);
    }
    page += kClosingSections;
    return page;
}

} // namespace vantrel::cli
