/*
 * Writes the roff text of the manual page. It puts out a fixed header and description, then an
 * OPTIONS section from the top-level app's own options, then a COMMANDS section that walks every
 * subcommand recursively, then the fixed closing sections. Text taken from the command definitions
 * goes through `escaped`, so a '-' or '\' in it prints as written. The constant sections are
 * already roff and are appended as they are. Every helper appends to one string passed by
 * reference, so the order of the calls is the order of the page.
 */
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
    // Each character is mapped on its own: "--json" becomes "\-\-json" and "a\b" becomes "a\eb".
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
    // The test is on the output, after the mapping above. "\&" is a zero-width character, so ".x"
    // becomes "\&.x" and roff no longer takes the line as a request.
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
A right press shows the tray menu: VantrelMenu (opens or closes the panel),
About, Feedback, Preference and Quit.
Only one agent runs per desktop session; a second one says so and exits 0.
Without a reachable display server it exits 1; use
.B vantrelmenu snapshot
in a terminal instead.
.PP
With a command it does that one job and exits.
Everything the panel shows and does is also a command:
.B snapshot
prints the figures (once, or one line or JSON object per interval for a status bar),
.B ram release
and
.B junk clean
do what the panel's buttons do, and
.B ui
makes every choice the agent offers.
)";

// Appended after the generated COMMANDS section, with its hyphens escaped by hand, since this text
// does not pass through `escaped`.
constexpr std::string_view kClosingSections = R"(.SH EXIT STATUS
.TP
.B 0
The command worked.
.TP
.B 1
It failed; the message says why.
.B junk clean
gives 1 also when a file it found was kept (changed since the scan, or one it may
not delete) or the answer was not yes.
.TP
.B 2
An argument error, which names the problem and the command's usage.
.TP
.B 3
.B report\-event
with usage events switched off (nothing is sent).
.TP
.B 128 + N
.B junk clean
stopped by signal N (SIGTERM, SIGINT or SIGHUP), after printing what it did.
.SH PRIVACY
Each panel opening and action is sent as a usage event to the event server: the
event and its details, the time and time zone, the user id stored by the Vantrel
application, the machine's model, the distribution and its version, the
interface language and the application's versions.
No figures, file names, process names or folder contents leave the machine, and
nothing is stored to be sent later.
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
.SH ENVIRONMENT
.TP
.B XDG_CONFIG_HOME
The folder of the settings files (default
.IR ~/.config ).
.TP
.B XDG_DATA_HOME
The folder of the log (default
.IR ~/.local/share ).
.TP
.BR XDG_CACHE_HOME ", " XDG_STATE_HOME
The folders the junk scan takes: every file of the cache folder (default
.IR ~/.cache ),
only log files of the state folder (default
.IR ~/.local/state )
and of
.IR $XDG_DATA_HOME/xorg .
.TP
.B QT_QPA_PLATFORM
The agent picks X11 wherever an X server answers, Qt's Wayland platform only
without one; a platform set here wins when the display it names answers.
.TP
.BR VANTREL_EVENT_SERVER_URL ", " VANTREL_EVENT_SERVER_APP_ID
Send usage events to another event server than the one the agent was built for.
.SH FILES
.TP
.I $XDG_CONFIG_HOME/com.corvish.vantrelmenu.conf
The interface language, theme and panel, and the tray switches
(INI; written by
.BR "vantrelmenu ui" ).
.TP
.I $XDG_CONFIG_HOME/com.corvish.vantrel.UserDefaults.conf
Settings shared with the main application; the user id sent with usage events
is read from it, never written.
.TP
.I $XDG_DATA_HOME/com.corvish.vantrel/Logs/com.corvish.vantrel.log
The log file, info and above; at 10 MB it moves to
.I com.corvish.vantrel.log.1
and a new one begins.
Debug lines and above go to the system log
.RB ( "journalctl \-t vantrelmenu" ).
.TP
.I /etc/xdg/autostart/com.corvish.vantrelmenu.desktop
Starts the agent at login
.RI ( ~/.config/autostart
for an installation of a user's own); switch it off in the desktop's session settings.
.TP
.I /usr/libexec/vantrelmenu\-release\-memory
The helper through which an ordinary user releases memory
.RI ( /usr/local/libexec
for an installation from source), started with
.BR pkexec (1)
under the polkit action
.BR \%com.corvish.vantrelmenu.release\-memory .
.SH EXAMPLES
A waybar module that shows the figures:
.PP
.nf
.RS
"custom/vantrel": { "exec": "vantrelmenu snapshot \-\-json \-\-watch \-\-interval 2", "return\-type": "json" }
.RE
.fi
.PP
A polybar
.B custom/script
module with
.B exec = vantrelmenu snapshot \-\-watch \-\-interval 2
and
.B tail = true
shows the one\-line form.
.SH SEE ALSO
.BR journalctl (1),
.BR pkexec (1),
.BR xdg\-open (1)
)";

// Each option gets a .TP tagged paragraph. A positional shows its name in italics. A named option
// shows its name in bold, followed by its type name in italics when it takes a value, so
// --interval gives "\fB\-\-interval\fR \fISECONDS\fR". Its description follows on the next line.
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
    // Drops the program name and the space after it, relying on commandPath starting that way:
    // "vantrelmenu junk clean" becomes "junk clean".
    const std::string path = commandPath(command).substr(std::string_view(kProgram).size() + 1);
    const auto arguments = ownArgumentsText(command);
    // The tag line shows the command's path in bold and then only its own arguments, since each
    // subcommand gets an entry of its own below.
    page += ".TP\n\\fB" + escaped(path) + "\\fR" + (arguments.empty() ? "" : " " + escaped(arguments)) + "\n";
    page += escaped(command.get_description()) + ".\n";
    // The options are indented in a .RS/.RE block only when there are any, so a command without
    // options gets no empty block.
    if (!optionsOf(command).empty()) {
        page += ".RS\n";
        optionEntries(command, page);
        page += ".RE\n";
    }
    // Recursion puts each subcommand after its parent, in definition order: "junk", then "junk
    // scan", then "junk clean".
    for (const auto* sub : subcommandsOf(command)) {
        commandEntries(*sub, page);
    }
}

} // namespace

std::string manualPageText(const CLI::App& app, const std::string& version)
{
    std::string page = ".\\\" Written by `vantrelmenu --man-page` from its command definitions.\n";
    // The version is escaped before it goes into the .TH header, so a '-' in it prints as a
    // hyphen.
    page += ".TH VANTRELMENU 1 \"\" \"VantrelMenu " + escaped(version) + "\" \"User Commands\"\n";
    page += ".SH NAME\nvantrelmenu \\- system tray companion of the Vantrel maintenance application\n";
    page += ".SH SYNOPSIS\n.B vantrelmenu\n.br\n.B vantrelmenu\n.RB [ \\-\\-help ]\n.RB [ \\-\\-version ]\n"
            ".br\n.B vantrelmenu\n.I command\n.RI [ arguments ]\n";
    page += kDescription;
    // --help is written by hand because optionsOf leaves it out.
    page += ".SH OPTIONS\n.TP\n\\fB\\-\\-help\\fR\nPrint the commands, or with a command its own help, and exit.\n";
    optionEntries(app, page);
    page += ".SH COMMANDS\n";
    // Only named subcommands of the top level start entries here; commandEntries then descends
    // into their own subcommands.
    for (const auto* command : subcommandsOf(app)) {
        commandEntries(*command, page);
    }
    page += kClosingSections;
    return page;
}

} // namespace vantrel::cli
