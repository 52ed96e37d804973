/*
 * Reads the first readable of two os-release files under the system root, capped at 64 KiB, and
 * takes NAME and VERSION_ID from its KEY=value lines, undoing shell-style quoting on each value. A
 * key assigned twice keeps its later value, except that an empty later NAME is ignored.
 */
#include "oslinux/files/OsRelease.h"

#include "oslinux/files/OsRoot.h"

#include <array>
#include <fstream>

namespace vantrel::os {
namespace {

// Far more than any distribution writes; a larger file is not an os-release.
constexpr std::size_t kMaxBytes = 64 * 1024;

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A value as the shell would read it: single quotes keep everything, double
// quotes give \" \\ \$ \` their second character, and an unquoted value ends at a blank.
std::string unquoted(std::string_view value)
{
    std::string result;
    char quote = '\0';
    // Quotes may open and close in mid-value, so "Deb"ian gives Debian. An unclosed quote runs to
    // the end of the line.
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quote == '\0' && (c == '"' || c == '\'')) {
            quote = c;
        } else if (quote != '\0' && c == quote) {
            quote = '\0';
        } else if (quote == '"' && c == '\\' && i + 1 < value.size() &&
                   std::string_view("\"\\$`").find(value[i + 1]) != std::string_view::npos) {
            // Skips the backslash and keeps the escaped character. Outside double quotes a
            // backslash is kept as an ordinary character.
            result += value[++i];
        } else if (quote == '\0' && (c == ' ' || c == '\t')) {
            break;
        } else {
            result += c;
        }
    }
    return result;
}

std::optional<std::string> readFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string contents;
    std::array<char, 4096> chunk{};
    // Runs while a full chunk is read or a last short read delivered bytes. The size check after
    // each append stops at most one chunk past the limit.
    while (file.read(chunk.data(), chunk.size()) || file.gcount() > 0) {
        contents.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
        if (contents.size() > kMaxBytes) {
            return std::nullopt;
        }
    }
    return contents;
}

} // namespace

OsRelease parseOsRelease(std::string_view contents)
{
    OsRelease release;
    while (!contents.empty()) {
        const auto end = contents.find('\n');
        const auto line = trimmed(contents.substr(0, end));
        // The last line need not end in a newline.
        contents = end == std::string_view::npos ? std::string_view() : contents.substr(end + 1);
        const auto equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos) {
            continue;
        }
        const auto key = line.substr(0, equals);
        if (key == "NAME") {
            // An empty NAME leaves the "Linux" default, while an empty VERSION_ID is stored as
            // empty.
            if (auto name = unquoted(line.substr(equals + 1)); !name.empty()) {
                release.name = std::move(name);
            }
        } else if (key == "VERSION_ID") {
            release.versionId = unquoted(line.substr(equals + 1));
        }
    }
    return release;
}

std::optional<OsRelease> readOsRelease()
{
    // A file that exists but is over the limit counts as unreadable too, so the second path is
    // then tried.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        if (auto contents = readFile(systemPath(path))) {
            return parseOsRelease(*contents);
        }
    }
    return std::nullopt;
}

} // namespace vantrel::os
