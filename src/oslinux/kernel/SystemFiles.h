#pragma once
// Reads of the kernel's small text files (/proc, /sys) under the system root.
// A missing or unreadable file is an absent value, never an exception.

#include "oslinux/files/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vantrel::os {

// The whole file at absolutePath (under systemPath), up to maxBytes; absent when it cannot be read.
std::optional<std::string> readSystemFile(std::string_view absolutePath, std::size_t maxBytes = 1 << 20);

// The file's first line without its line end, blanks trimmed; absent when unreadable or empty.
std::optional<std::string> readSystemLine(std::string_view absolutePath);

// The file as one whole number (a /sys attribute such as "1\n"); absent when unreadable or not one number.
std::optional<std::int64_t> readSystemNumber(std::string_view absolutePath);

// A kernel file kept open for repeated reads. The kernel builds a /proc file anew
// for every read from offset 0, so one pread gives fresh figures without the cost
// of opening and closing. It reopens itself when the system root changes (tests).
class KeptOpenFile {
public:
    explicit KeptOpenFile(std::string_view absolutePath) : absolutePath_(absolutePath) {}

    // Fills buffer from offset 0 (at most its capacity) and returns the bytes read;
    // absent when the file cannot be opened or read.
    std::optional<std::string_view> readInto(char* buffer, std::size_t capacity);

private:
    std::string absolutePath_;
    std::filesystem::path openedRoot_;
    FileDescriptor fd_;
};

} // namespace vantrel::os
