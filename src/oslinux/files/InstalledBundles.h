#pragma once
// Where another application's bundle (a folder holding its Info.plist) is looked
// for when it is installed on Linux, in this order:
//   $XDG_DATA_HOME/<folder>            (default ~/.local/share/<folder>)
//   each $XDG_DATA_DIRS entry/<folder> (default /usr/local/share, then /usr/share)
//   /opt/<folder>
// which is where a per-user install, a package and a vendor's archive put it.
// Paths named by the environment are taken as given; the defaults and /opt lie
// under the system root.

#include <filesystem>
#include <string_view>
#include <vector>

namespace vantrel::os {

std::vector<std::filesystem::path> installedBundlePlaces(std::string_view folder);

} // namespace vantrel::os
