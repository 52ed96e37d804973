#pragma once
// A bundle on Linux: a folder with an Info.plist and a Resources/ folder. The
// agent's own bundle is installed as <prefix>/share/vantrelmenu beside
// <prefix>/bin/vantrelmenu; another application's is <Applications>/<Name>.app/Contents.

#include "oslinux/files/PropertyList.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace vantrel::os {

class Bundle {
public:
    explicit Bundle(std::filesystem::path root);

    // The agent's own bundle: the roots' mainBundle, else the one installed beside the executable.
    static Bundle mainBundle();

    const std::filesystem::path& root() const { return root_; }

    // Info.plist read afresh; none when it is missing or unreadable.
    std::optional<PlistDictionary> infoDictionary() const;

    // Resources/<directory>/<name>.<type> when such a file exists; the
    // directory is relative and never climbs out of Resources.
    std::optional<std::filesystem::path> pathForResource(std::string_view name, std::string_view type,
                                                         std::string_view directory = {}) const;

private:
    std::filesystem::path root_;
};

} // namespace vantrel::os
