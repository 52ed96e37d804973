#pragma once
// `vantrelmenu snapshot`: the dashboard's figures, once or repeatedly, as text or JSON.

#include "app/HeadlessCommands.h"

namespace vantrel::cli {

inline constexpr std::string_view kSnapshotUsage = "snapshot [--interval SECONDS] [--json] [--watch]";

int runSnapshot(Arguments arguments);

} // namespace vantrel::cli
