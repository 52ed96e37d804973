#pragma once
// The distribution's identification, from os-release: /etc/os-release, else
// /usr/lib/os-release (under the system root). The file is a list of KEY=value
// lines in a small subset of shell syntax; values may be quoted.

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::os {

struct OsRelease {
    std::string name = "Linux"; // NAME; the file's own rules make "Linux" the default
    std::string versionId;      // VERSION_ID ("12", "24.04"); empty for rolling releases
};

// Reads the lines of an os-release file. Comments, blank lines and lines that
// are not assignments are passed over; an empty NAME keeps the default.
OsRelease parseOsRelease(std::string_view contents);

// The machine's os-release; none when neither file can be read.
std::optional<OsRelease> readOsRelease();

} // namespace vantrel::os
