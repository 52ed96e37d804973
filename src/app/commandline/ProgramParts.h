#pragma once
// The program is a light front, `vantrelmenu`, and three parts it hands a
// command to by exec(): each part links only the libraries its commands need.
// The front parses the command line and prints help, the version and the
// snapshot without Qt, ICU or the network library; the agent part (the desktop
// agent and `ui`) takes in Qt's GUI libraries; the commands part (junk, ram)
// Qt Core and the maintenance library; the events part (report-event and the
// desktop agent's usage event courier) the network library. A part parses the
// same command line again, so every program reads the same definitions.
//
// The parts are found from the front's own file as the kernel started it, at
// VANTREL_PARTS_FOLDER beside it: <prefix>/libexec/vantrelmenu next to
// <prefix>/bin, in the build tree as after installation. Whoever may change
// that folder may change the front program too, so a part is trusted exactly
// as far as the program is and no further check is made. Never the current
// folder, PATH or a path from the environment.

#include "app/commandline/CommandRequests.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantrel::cli {

enum class Part { agent, commands, events };

// The part's file name: "vantrelmenu-agent", ...
std::string_view partName(Part part);

// The part that carries the request out; none for the front's own (snapshot).
std::optional<Part> partFor(const CommandRequest& request);

// Where the front program finds a part; empty when it cannot tell where it is itself.
std::filesystem::path partPath(Part part);

// Where a part finds another part: in its own folder.
std::filesystem::path siblingPartPath(Part part);

// Replaces this process with `program`, run with the same arguments. Returns
// only when it could not, after saying why on standard error: 127 when the
// file is not there, 126 when it is there but cannot run, as a shell does.
int runPart(const std::filesystem::path& program, const char* const* argv);

// A part given a command another program carries out: says so, and the exit code (2).
int refuseOthersCommand(Part here);

// The hidden argument that starts the events part as the agent's usage event courier.
inline constexpr const char* usageEventCourierArgument = "--post-usage-events";

} // namespace vantrel::cli
