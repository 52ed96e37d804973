/*
 * Finds the user's home folder, the three XDG base folders and the login name, each first from the
 * environment and then from the password database entry for the real user ID. homeFolder takes
 * $HOME, else the entry's home field. The XDG folders take their variable only when it holds an
 * absolute path, and otherwise a fixed path below homeFolder, so they are none only when no home
 * is known. loginName takes $USER, else the entry's name.
 */
#include "oslinux/files/UserFolders.h"

#include "oslinux/files/OsRoot.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace vantrel::os {
namespace {

std::optional<std::filesystem::path> passwordEntryHome()
{
    struct passwd entry {};
    struct passwd* result = nullptr;
    // 16384 bytes for the entry's strings; an entry that needs more makes getpwuid_r fail with
    // ERANGE, which is taken as no home.
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr ||
        result->pw_dir == nullptr || *result->pw_dir == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(result->pw_dir);
}

std::optional<std::filesystem::path> xdgFolder(const std::string& variable, const char* defaultBelowHome)
{
    if (auto value = environmentValue(variable)) {
        std::filesystem::path path(*value);
        // A relative value is dropped in favour of the default: with HOME=/home/u and
        // XDG_DATA_HOME=data the result is /home/u/.local/share.
        if (path.is_absolute()) {
            return path;
        }
    }
    auto home = homeFolder();
    if (!home) {
        return std::nullopt;
    }
    return *home / defaultBelowHome;
}

} // namespace

std::optional<std::filesystem::path> homeFolder()
{
    if (auto home = environmentValue("HOME")) {
        return std::filesystem::path(*home);
    }
    return passwordEntryHome();
}

std::optional<std::filesystem::path> applicationSupportFolder()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::optional<std::filesystem::path> cachesFolder()
{
    return xdgFolder("XDG_CACHE_HOME", ".cache");
}

std::optional<std::filesystem::path> configFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

std::string loginName()
{
    if (auto user = environmentValue("USER")) {
        return *user;
    }
    struct passwd entry {};
    struct passwd* result = nullptr;
    std::vector<char> buffer(16384);
    // Unlike the home lookup, an empty name in the entry is returned as it is.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr ||
        result->pw_name == nullptr) {
        return {};
    }
    return result->pw_name;
}

} // namespace vantrel::os
