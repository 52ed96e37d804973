#pragma once
// The manual page vantrelmenu(1), written from the same command definitions
// that parse the arguments, so that it lists every command and option the
// program takes. The build writes it with `vantrelmenu --man-page`.

#include <string>

namespace CLI {
class App;
}

namespace vantrel::cli {

// The page in roff (man macros); `version` goes into its header, e.g. "1.0.0".
std::string manualPageText(const CLI::App& app, const std::string& version);

} // namespace vantrel::cli
