#include "Services/LogFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vantrel {
namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

std::string describeError(const std::filesystem::path& path, int error)
{
    return path.string() + ": " + std::strerror(error);
}

} // namespace

LogFile::LogFile(std::filesystem::path path, std::uintmax_t sizeLimit) : path_(std::move(path)), sizeLimit_(sizeLimit)
{
}

void LogFile::close()
{
    file_.reset();
    folder_.reset();
    size_ = 0;
}

bool LogFile::open(std::string& reason)
{
    if (isOpen()) {
        return true;
    }
    if (!openFolder(reason) || !openFile(reason)) {
        close();
        return false;
    }
    return true;
}

// The folder is opened once and the file reached from it, so that what is checked
// here is what the file is made in. A link at the folder's place is refused like
// one at the file's: followed, it would have the folder it names made private
// and written into. Links above the folder are the user's own affair.
bool LogFile::openFolder(std::string& reason)
{
    const auto folder = path_.parent_path();
    std::error_code ignored;
    std::filesystem::create_directories(folder.parent_path(), ignored);
    if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
        reason = describeError(folder, errno);
        return false;
    }
    folder_ = os::FileDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder_.isOpen()) {
        // With O_DIRECTORY a link answers ENOTDIR (ELOOP without it), as a file there does.
        const int error = errno;
        struct stat link {};
        const bool isLink =
            (error == ENOTDIR || error == ELOOP) && ::lstat(folder.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
        reason = isLink ? folder.string() + ": the log folder is a symbolic link" : describeError(folder, error);
        return false;
    }
    struct stat status {};
    if (::fstat(folder_.get(), &status) != 0) {
        reason = describeError(folder, errno);
        return false;
    }
    if (status.st_uid != ::geteuid()) {
        reason = folder.string() + ": the folder belongs to another user";
        return false;
    }
    if ((status.st_mode & 07777) != kFolderMode && ::fchmod(folder_.get(), kFolderMode) != 0) {
        reason = describeError(folder, errno);
        return false;
    }
    return true;
}

bool LogFile::openFile(std::string& reason)
{
    const auto name = path_.filename();
    // O_NONBLOCK: a pipe put in the file's place must not hold the writer up.
    file_ = os::FileDescriptor(::openat(
        folder_.get(), name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kFileMode));
    if (!file_.isOpen()) {
        reason = errno == ELOOP ? path_.string() + ": the log file is a symbolic link" : describeError(path_, errno);
        return false;
    }
    struct stat status {};
    if (::fstat(file_.get(), &status) != 0) {
        reason = describeError(path_, errno);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        reason = path_.string() + ": the log file is not a regular file";
        return false;
    }
    if (status.st_uid != ::geteuid()) {
        reason = path_.string() + ": the log file belongs to another user";
        return false;
    }
    if ((status.st_mode & 07777) != kFileMode && ::fchmod(file_.get(), kFileMode) != 0) {
        reason = describeError(path_, errno);
        return false;
    }
    size_ = static_cast<std::uintmax_t>(status.st_size);
    return true;
}

// "<name>.1" is replaced, so at most one old file is kept.
bool LogFile::rotate(std::string& reason)
{
    const auto name = path_.filename().string();
    const auto old = name + ".1";
    if (::renameat(folder_.get(), name.c_str(), folder_.get(), old.c_str()) != 0) {
        reason = describeError(path_, errno);
        return false;
    }
    file_.reset();
    return openFile(reason);
}

bool LogFile::append(std::string_view bytes, std::string& reason)
{
    if (!isOpen()) {
        reason = path_.string() + ": the log file is not open";
        return false;
    }
    if (size_ > 0 && size_ + bytes.size() > sizeLimit_ && !rotate(reason)) {
        close();
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(file_.get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            reason = describeError(path_, written < 0 ? errno : EIO);
            close();
            return false;
        }
        size_ += static_cast<std::uintmax_t>(written);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace vantrel
