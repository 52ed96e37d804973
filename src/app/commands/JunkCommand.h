#pragma once
// `vantrelmenu junk scan [--json]`: the junk in the user's junk folders, per folder and in total.
// `vantrelmenu junk clean [--yes]`: scans, shows what it will delete, asks, and deletes.

#include "app/commandline/CommandRequests.h"

namespace vantrel::cli {

// Scans or cleans as asked; the exit code.
int runJunkCommand(const JunkRequest& request);

} // namespace vantrel::cli
