/*
 * Finds the folder that holds the application's resources and looks up files in it. mainBundle
 * takes the configured root first, then VANTREL_BUNDLE_DIR, then <prefix>/share/vantrelmenu, with
 * the prefix worked out from the running executable's folder. pathForResource builds
 * Resources/<directory>/<name>.<type> under that root and answers only when a regular file is
 * there.
 */
#include "oslinux/files/Bundle.h"

#include "oslinux/files/OsRoot.h"

#include <algorithm>
#include <system_error>

namespace vantrel::os {
namespace {

std::filesystem::path executableFolder()
{
    std::error_code error;
    // When the link cannot be read, the working directory is used; current_path overwrites the
    // same error code.
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::filesystem::current_path(error);
    }
    return executable.parent_path();
}

// The installation's prefix: the front program sits in <prefix>/bin, its parts
// in <prefix>/VANTREL_PARTS_IN_PREFIX (libexec/vantrelmenu).
std::filesystem::path installationPrefix()
{
    auto folder = executableFolder();
    const std::filesystem::path partsFolder = VANTREL_PARTS_IN_PREFIX;
    auto prefix = folder;
    auto part = partsFolder.end();
    // The parts folder is matched from its last component backwards. With libexec/vantrelmenu and
    // the executable in /usr/libexec/vantrelmenu, both match and the result is /usr. With the
    // executable in /usr/bin, "bin" differs from "vantrelmenu", and the parent of the folder,
    // /usr, is returned.
    while (part != partsFolder.begin() && prefix.has_relative_path()) {
        --part;
        if (prefix.filename() != *part) {
            return folder.parent_path();
        }
        prefix = prefix.parent_path();
    }
    return prefix;
}

} // namespace

Bundle::Bundle(std::filesystem::path root) : root_(std::move(root)) {}

Bundle Bundle::mainBundle()
{
    if (const auto& configured = roots().mainBundle; !configured.empty()) {
        return Bundle(configured);
    }
    if (auto fromEnvironment = environmentValue("VANTREL_BUNDLE_DIR")) {
        return Bundle(*fromEnvironment);
    }
    return Bundle(installationPrefix() / "share" / "vantrelmenu");
}

std::optional<PlistDictionary> Bundle::infoDictionary() const
{
    return readPropertyList(root_ / "Info.plist");
}

std::optional<std::filesystem::path> Bundle::pathForResource(std::string_view name, std::string_view type,
                                                             std::string_view directory) const
{
    // A slash in the name or the type would reach into another folder.
    if (name.empty() || name.find('/') != std::string_view::npos || type.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::filesystem::path folder(directory);
    // An absolute directory would replace the root when appended, and ".." could climb out of it.
    if (folder.is_absolute() ||
        std::any_of(folder.begin(), folder.end(), [](const std::filesystem::path& part) { return part == ".."; })) {
        return std::nullopt;
    }
    std::string fileName(name);
    if (!type.empty()) {
        fileName += '.';
        fileName += type;
    }
    auto path = root_ / "Resources" / folder / fileName;
    std::error_code error;
    // The error-code form answers false rather than throwing when the path cannot be checked.
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    return path;
}

} // namespace vantrel::os
