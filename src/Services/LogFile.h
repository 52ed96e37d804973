#pragma once
// The log file on disk. It holds server replies and details of the machine, so it
// is opened only where it is the user's own: its folder is made 0700, must
// belong to the user and is never a symbolic link; the file is never reached
// through a symbolic link, must be a regular file of the user's, and is kept 0600
// whatever the umask. A file that would grow past the size limit is moved aside
// to "<name>.1" (one old file kept) and a new one started.

#include "oslinux/files/FileDescriptor.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantrel {

class LogFile {
public:
    static constexpr std::uintmax_t defaultSizeLimit = 10 * 1024 * 1024;

    explicit LogFile(std::filesystem::path path, std::uintmax_t sizeLimit = defaultSizeLimit);

    // Opens the file for appending, making its folder when missing. False, with
    // the reason, when the file may not or cannot be opened.
    bool open(std::string& reason);
    bool isOpen() const { return file_.isOpen(); }
    void close();

    // Bytes in the file now (0 when it is not open).
    std::uintmax_t size() const { return size_; }

    // Appends the bytes to the open file, first starting a new file when they
    // would take it past the size limit. False, with the reason, when they could
    // not all be written; the file is then closed, so the next open tries afresh.
    bool append(std::string_view bytes, std::string& reason);

    const std::filesystem::path& path() const { return path_; }

private:
    bool openFolder(std::string& reason);
    bool openFile(std::string& reason);
    bool rotate(std::string& reason);

    std::filesystem::path path_;
    std::uintmax_t sizeLimit_;
    os::FileDescriptor folder_;
    os::FileDescriptor file_;
    std::uintmax_t size_ = 0;
};

} // namespace vantrel
