#pragma once
// Reading a small file the user keeps (settings, a bundle's Info.plist): a named
// pipe or a device put there would make a plain read wait for ever, and a file of
// many megabytes would fill memory for nothing. The open never waits, and only a
// regular file no larger than the limit is read or handed on.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vantrel::os {

// Far beyond any settings file or property list the agent reads.
inline constexpr std::uintmax_t largestSmallFile = 1024 * 1024;

// Why the file at path cannot be read as a small file: "not a regular file", or
// "larger than 1 MiB". None when it can, and when there is nothing there to read
// (missing, or not readable at all), which a reader takes as an empty file.
std::optional<std::string> smallFileProblem(const std::filesystem::path& path);

// The file's contents; none when it is missing, unreadable or has a problem above.
std::optional<std::string> readSmallFile(const std::filesystem::path& path);

} // namespace vantrel::os
