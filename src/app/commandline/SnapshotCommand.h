#pragma once
// `vantrelmenu snapshot`: the dashboard's figures, once or repeatedly, as text or JSON.

#include "app/commandline/CommandRequests.h"

namespace vantrel::cli {

// Prints the figures as asked; the exit code.
int runSnapshot(const SnapshotRequest& options);

} // namespace vantrel::cli
