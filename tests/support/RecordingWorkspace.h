#pragma once
// A workspace that opens nothing: it writes "open <url>" into the test's log,
// beside whatever else the test records there, so one list shows the order.

#include "panel/OpenCommandURL.h"

#include <string>
#include <vector>

namespace vantrel::testing {

struct RecordingWorkspace final : panel::Workspace {
    explicit RecordingWorkspace(std::vector<std::string>& into) : log(into) {}
    void openURL(const std::string& url) override { log.push_back("open " + url); }

    std::vector<std::string>& log;
};

} // namespace vantrel::testing
