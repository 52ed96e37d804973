#pragma once
// What a parsed headless command hands to the module that carries it out:
// plain values, so that the parser needs none of the libraries the work does.

#include <string>

namespace vantrel::cli {

struct EventRequest {
    std::string name;
    std::string info;
    std::string info1;
};

// `vantrelmenu ui [SETTING VALUE]`: an empty setting shows the current choices.
struct UIKitChoice {
    std::string setting; // the subcommand: language, theme, panel, text, live-icon, ...
    std::string value;
};

} // namespace vantrel::cli
