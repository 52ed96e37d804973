#pragma once
// What a parsed command asks for: plain values, so that the command line (and
// the front program that parses it) needs none of the libraries the work does.
// The program that carries a command out parses the same line again and gets
// the same request.

#include <string>
#include <variant>

namespace vantrel::cli {

// `vantrelmenu snapshot [--interval SECONDS] [--json] [--detail] [--watch]`.
struct SnapshotRequest {
    double interval = 1.0;
    bool json = false;
    bool detail = false;
    bool watch = false;
};

// `vantrelmenu ui [SETTING VALUE]`: an empty setting shows the current choices.
struct UIKitChoice {
    std::string setting; // the subcommand: language, theme, panel, text, live-icon, ...
    std::string value;
};

// `vantrelmenu report-event EVENT [EVENT_INFO [EVENT_INFO1]]`.
struct EventRequest {
    std::string name;
    std::string info;
    std::string info1;
};

// `vantrelmenu junk scan [--json]` or `vantrelmenu junk clean [--yes]`.
struct JunkRequest {
    bool clean = false;
    bool json = false;
    bool assumeYes = false;
};

// `vantrelmenu ram release`.
struct RamRequest {};

using CommandRequest = std::variant<SnapshotRequest, UIKitChoice, EventRequest, JunkRequest, RamRequest>;

} // namespace vantrel::cli
