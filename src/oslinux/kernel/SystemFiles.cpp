/*
 * Opens kernel files under the system root and reads them whole, as a trimmed first line, or as
 * one number. readSystemLine and readSystemNumber build on readSystemFile, which reads in
 * 4096-byte chunks. KeptOpenFile instead keeps one descriptor and preads it from offset 0 each
 * time. It reopens the file when the root changes or a read fails.
 */
#include "oslinux/kernel/SystemFiles.h"

#include "oslinux/files/OsRoot.h"
#include "oslinux/text/KernelText.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel::os {
namespace {

FileDescriptor openForReading(const std::filesystem::path& path)
{
    int fd = -1;
    // An open cut short by a signal is tried again.
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return FileDescriptor(fd);
}

} // namespace

std::optional<std::string> readSystemFile(std::string_view absolutePath, std::size_t maxBytes)
{
    const FileDescriptor fd = openForReading(systemPath(absolutePath));
    if (!fd.isOpen()) {
        return std::nullopt;
    }
    std::string contents;
    char chunk[4096];
    // The last chunk can pass maxBytes by up to 4095 bytes; the resize below cuts it back.
    while (contents.size() < maxBytes) {
        const ssize_t count = ::read(fd.get(), chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        contents.append(chunk, static_cast<std::size_t>(count));
    }
    if (contents.size() > maxBytes) {
        contents.resize(maxBytes);
    }
    return contents;
}

std::optional<std::string> readSystemLine(std::string_view absolutePath)
{
    auto contents = readSystemFile(absolutePath, 64 * 1024);
    if (!contents) {
        return std::nullopt;
    }
    std::string_view text = *contents;
    // Without a newline, find gives npos and substr keeps the whole text.
    text = text.substr(0, text.find('\n'));
    // Device-tree strings end in NUL rather than a line end.
    text = text.substr(0, text.find('\0'));
    text = text::trimmed(text);
    if (text.empty()) {
        return std::nullopt;
    }
    return std::string(text);
}

std::optional<std::int64_t> readSystemNumber(std::string_view absolutePath)
{
    const auto contents = readSystemFile(absolutePath, 4096);
    return contents ? text::wholeNumber(*contents) : std::nullopt;
}

std::optional<std::string_view> KeptOpenFile::readInto(char* buffer, std::size_t capacity)
{
    const auto& root = roots().system;
    // Comparing the native strings detects a changed system root and reopens the file under it.
    if (!fd_.isOpen() || openedRoot_.native() != root.native()) {
        fd_ = openForReading(systemPath(absolutePath_));
        openedRoot_ = root;
        // openedRoot_ is already set, but the closed descriptor makes the next call retry the
        // open.
        if (!fd_.isOpen()) {
            return std::nullopt;
        }
    }
    ssize_t count = -1;
    do {
        count = ::pread(fd_.get(), buffer, capacity, 0);
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        // A descriptor that went bad (the file was replaced) is reopened next time.
        fd_.reset();
        return std::nullopt;
    }
    return std::string_view(buffer, static_cast<std::size_t>(count));
}

} // namespace vantrel::os
