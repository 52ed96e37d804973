/*
 * Decides which files in which folders count as junk. ruleForFolder takes the folder check's rule
 * for a folder it may open and otherwise compares the folder with the named cache folder. admits
 * then filters file names by that rule, with isLogFileName deciding the log-only case. folderOfURL
 * and userJunkFolders produce folders in the same normalised form, so a trailing separator or a
 * ".." part cannot make one folder compare unequal to itself.
 */
#include "platform/Vigil/JunkRules.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/files/UserFolders.h"
#include "platform/Vigil/JunkFolderCheck.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace vantrel::vigil {
namespace {

// Empty text is not digits, so "app.log." keeps its trailing dot and is not a log name.
bool isDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The folder without a trailing separator and without "." or ".." parts.
std::filesystem::path normalFolder(const std::filesystem::path& folder)
{
    auto normal = folder.lexically_normal();
    // "/home/a/.cache/" normalises with an empty filename and becomes "/home/a/.cache"; "/" is its
    // own root path and stays as it is.
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

// The cache folder as named, whatever it names: the folder check refuses what is not the user's.
std::optional<std::filesystem::path> namedCacheFolder()
{
    auto cache = os::cachesFolder();
    // A relative cache path gives none rather than a folder that depends on the working folder.
    if (!cache || !cache->is_absolute()) {
        return std::nullopt;
    }
    return normalFolder(*cache);
}

std::optional<std::filesystem::path> xdgFolder(const char* variable, const char* defaultBelowHome)
{
    // An unset, empty or relative variable falls back to the home folder plus the default; nothing
    // is normalised here, so the callers do it.
    if (auto value = os::environmentValue(variable); value && std::filesystem::path(*value).is_absolute()) {
        return std::filesystem::path(*value);
    }
    if (auto home = os::homeFolder()) {
        return *home / defaultBelowHome;
    }
    return std::nullopt;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') {
        return lower - 'a' + 10;
    }
    return -1;
}

std::optional<std::string> percentDecoded(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // A '%' needs two more characters: "a%4" (size 3, i = 1) fails because 3 >= 3.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // "%41" gives 4 * 16 + 1 = 65.
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    // A decoded NUL byte cannot sit in a path, so the whole text is rejected.
    if (decoded.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return decoded;
}

} // namespace

// Strips at most one of ".gz" or ".old", then one all-digit suffix. "x.log.3.gz" becomes "x.log.3"
// and then "x.log", which passes; ".log" alone fails the size check because no name precedes it.
bool isLogFileName(std::string_view name)
{
    auto stem = name;
    if (stem.ends_with(".gz")) {
        stem.remove_suffix(3);
    } else if (stem.ends_with(".old")) {
        stem.remove_suffix(4);
    }
    if (const auto dot = stem.rfind('.'); dot != std::string_view::npos && isDigits(stem.substr(dot + 1))) {
        stem = stem.substr(0, dot);
    }
    return stem.size() > 4 && stem.ends_with(".log");
}

bool admits(JunkRule rule, std::string_view fileName)
{
    return rule == JunkRule::everyFile || isLogFileName(fileName);
}

JunkRule ruleForFolder(const std::filesystem::path& folder)
{
    const JunkFolderCheck check;
    const auto access = check.open(folder);
    if (access.allowed()) {
        return check.ruleFor(access);
    }
    // A missing or refused folder holds no junk; its rule only says what it would count.
    const auto cache = namedCacheFolder();
    // A folder that could not be opened but was not refused, such as a missing one, still gets the
    // every-file rule when it is the named cache folder; a refused folder never does.
    if (access.refusal.empty() && cache && normalFolder(folder) == *cache) {
        return JunkRule::everyFile;
    }
    return JunkRule::logFilesOnly;
}

std::optional<std::filesystem::path> folderOfURL(std::string_view url)
{
    std::optional<std::string> path;
    if (url.starts_with("file://")) {
        auto rest = url.substr(7);
        if (rest.starts_with("localhost/")) {
            rest.remove_prefix(9);
        }
        // Query and fragment marks are checked before decoding, so an encoded "%3F" survives as
        // part of the path.
        if (!rest.starts_with('/') || rest.find_first_of("?#") != std::string_view::npos) {
            return std::nullopt;
        }
        path = percentDecoded(rest);
    } else if (url.starts_with('/')) {
        // A plain absolute path is taken as it stands, without percent decoding.
        path = std::string(url);
    }
    if (!path) {
        return std::nullopt;
    }
    auto folder = normalFolder(*path);
    if (!folder.is_absolute()) {
        return std::nullopt;
    }
    return folder;
}

std::vector<std::filesystem::path> userJunkFolders()
{
    std::vector<std::filesystem::path> folders;
    // The order is cache, state, then the xorg folder under the data folder; a folder with neither
    // its variable nor a home folder is left out.
    if (auto cache = namedCacheFolder()) {
        folders.push_back(*cache);
    }
    if (auto state = xdgFolder("XDG_STATE_HOME", ".local/state")) {
        folders.push_back(normalFolder(*state));
    }
    if (auto data = xdgFolder("XDG_DATA_HOME", ".local/share")) {
        folders.push_back(normalFolder(*data / "xorg"));
    }
    return folders;
}

} // namespace vantrel::vigil
