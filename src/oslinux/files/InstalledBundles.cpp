/*
 * Lists, in order, the folders where installed bundles under the given folder name may lie: the
 * user's application support folder, then each absolute XDG_DATA_DIRS entry or the two usual share
 * folders, and /opt last.
 */
#include "oslinux/files/InstalledBundles.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/files/UserFolders.h"

namespace vantrel::os {

std::vector<std::filesystem::path> installedBundlePlaces(std::string_view folder)
{
    std::vector<std::filesystem::path> places;
    if (auto dataHome = applicationSupportFolder()) {
        places.push_back(*dataHome / folder);
    }
    bool listed = false;
    if (auto dataDirs = environmentValue("XDG_DATA_DIRS")) {
        std::string_view rest(*dataDirs);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const std::filesystem::path entry(rest.substr(0, colon));
            // Empty entries give an empty, non-absolute path and are skipped: "/a::/b" yields /a
            // and /b.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            // Relative entries are ignored, as the XDG rules ask.
            if (entry.is_absolute()) {
                places.push_back(entry / folder);
                listed = true;
            }
        }
    }
    // The defaults apply when the variable is unset, empty, or holds only relative entries.
    if (!listed) {
        places.push_back(systemPath("/usr/local/share") / folder);
        places.push_back(systemPath("/usr/share") / folder);
    }
    places.push_back(systemPath("/opt") / folder);
    return places;
}

} // namespace vantrel::os
