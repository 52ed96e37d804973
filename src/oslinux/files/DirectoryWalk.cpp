/*
 * Thin wrappers over Linux open/openat, statx, readlink, unlinkat and getdents64 that hand back
 * FileDescriptor, FileStatus, paths or entries, and turn each failure into a std::error_code taken
 * from errno. Every function clears the error first, so after each call the caller checks that
 * code, an empty optional or an invalid descriptor. Handles returned here are passed back as
 * parents, so a walk descends name by name relative to open handles. All statuses go through one
 * statx helper that maps the kernel record onto FileStatus.
 */
#include "oslinux/files/DirectoryWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

namespace vantrel::os {
namespace {

// O_DIRECTORY makes a non-folder fail with ENOTDIR, O_NOFOLLOW makes a final symbolic link fail
// with ELOOP, and O_CLOEXEC keeps the handle out of spawned programs.
constexpr int folderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Large enough that a folder of a few hundred entries is read in one call.
constexpr std::size_t entryBufferSize = 32 * 1024;

// Must run straight after the failing system call, before anything else can overwrite errno.
std::error_code lastError()
{
    return {errno, std::generic_category()};
}

EntryKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode)) {
        return EntryKind::regularFile;
    }
    if (S_ISDIR(mode)) {
        return EntryKind::directory;
    }
    if (S_ISLNK(mode)) {
        return EntryKind::symbolicLink;
    }
    return EntryKind::other;
}

// DT_UNKNOWN stays apart from other: some file systems never fill d_type, and the caller then
// needs a status to learn the kind.
EntryKind kindOfEntryType(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return EntryKind::regularFile;
    case DT_DIR:
        return EntryKind::directory;
    case DT_LNK:
        return EntryKind::symbolicLink;
    case DT_UNKNOWN:
        return EntryKind::unknown;
    default:
        return EntryKind::other;
    }
}

// The kernel may return fewer fields than asked, which is why mountId checks stx_mask.
constexpr unsigned statusFields =
    STATX_TYPE | STATX_MODE | STATX_UID | STATX_GID | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_MNT_ID;
// O_PATH names the folder without opening it for reading; O_DIRECTORY still makes a non-folder
// fail.
constexpr int locationOpenFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

std::optional<FileStatus> statusFromStatx(int folder, const char* name, int flags, std::error_code& error)
{
    error.clear();
    struct statx record {};
    // AT_NO_AUTOMOUNT keeps a status call from mounting an automount point it only looks at.
    if (::statx(folder, name, flags | AT_NO_AUTOMOUNT, statusFields, &record) != 0) {
        error = lastError();
        return std::nullopt;
    }
    // mountRoot counts only when stx_attributes_mask says the attribute is reported; permissions
    // keep the low twelve mode bits (0100755 becomes 0755); mountId is 0 when the kernel did not
    // fill it.
    return FileStatus{
        .kind = kindOfMode(record.stx_mode),
        .identity = {.device = makedev(record.stx_dev_major, record.stx_dev_minor),
                     .inode = record.stx_ino,
                     .size = static_cast<std::int64_t>(record.stx_size),
                     .modifiedSeconds = record.stx_mtime.tv_sec,
                     .modifiedNanoseconds = record.stx_mtime.tv_nsec,
                     .changedSeconds = record.stx_ctime.tv_sec,
                     .changedNanoseconds = record.stx_ctime.tv_nsec},
        .mountRoot = (record.stx_attributes & record.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0,
        .owner = record.stx_uid,
        .group = record.stx_gid,
        .permissions = static_cast<std::uint32_t>(record.stx_mode & 07777),
        .mountId = (record.stx_mask & STATX_MNT_ID) != 0 ? record.stx_mnt_id : 0,
    };
}

// The kernel's record layout for getdents64; glibc gives the call but no struct.
struct KernelEntry {
    std::uint64_t inode;
    std::int64_t offset;
    // The whole record length, padding included, so adding it to a position lands on the next
    // record.
    unsigned short length;
    unsigned char type;
    char name[1];
};

} // namespace

FileDescriptor openFolder(const std::filesystem::path& path, std::error_code& error)
{
    error.clear();
    const int descriptor = ::open(path.c_str(), folderOpenFlags);
    if (descriptor < 0) {
        error = lastError();
    }
    return FileDescriptor(descriptor);
}

FileDescriptor openSubfolder(const FileDescriptor& parent, std::string_view name, std::error_code& error)
{
    error.clear();
    const int descriptor = ::openat(parent.get(), name.data(), folderOpenFlags);
    if (descriptor < 0) {
        error = lastError();
    }
    return FileDescriptor(descriptor);
}

std::optional<FileStatus> statusOf(const FileDescriptor& handle, std::error_code& error)
{
    // An empty name with AT_EMPTY_PATH makes statx describe the handle itself, O_PATH handles
    // included.
    return statusFromStatx(handle.get(), "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, error);
}

std::optional<FileStatus> statusAt(const FileDescriptor& folder, std::string_view name, std::error_code& error)
{
    return statusFromStatx(folder.get(), name.data(), AT_SYMLINK_NOFOLLOW, error);
}

std::optional<FileStatus> statusAtPath(const std::filesystem::path& path, std::error_code& error)
{
    // Flags 0: unlike the other two forms, this one follows links, the last one too.
    return statusFromStatx(AT_FDCWD, path.c_str(), 0, error);
}

FileDescriptor openFolderAt(const FileDescriptor& parent, const std::filesystem::path& path, std::error_code& error)
{
    error.clear();
    const int descriptor = ::openat(parent.get(), path.c_str(), folderOpenFlags);
    if (descriptor < 0) {
        error = lastError();
    }
    return FileDescriptor(descriptor);
}

FileDescriptor openFolderLocation(const std::filesystem::path& path, std::error_code& error)
{
    error.clear();
    const int descriptor = ::open(path.c_str(), locationOpenFlags);
    if (descriptor < 0) {
        error = lastError();
    }
    return FileDescriptor(descriptor);
}

FileDescriptor openParentLocation(const FileDescriptor& folder, std::error_code& error)
{
    error.clear();
    // ".." of the root resolves to the root itself, so walking up stops there instead of failing.
    const int descriptor = ::openat(folder.get(), "..", locationOpenFlags);
    if (descriptor < 0) {
        error = lastError();
    }
    return FileDescriptor(descriptor);
}

FileDescriptor openSubfolderLocation(const FileDescriptor& parent, std::string_view name, std::error_code& error)
{
    error.clear();
    const int descriptor = ::openat(parent.get(), name.data(), locationOpenFlags | O_NOFOLLOW);
    if (descriptor < 0) {
        error = lastError();
    }
    return FileDescriptor(descriptor);
}

FileDescriptor openLinkAt(const FileDescriptor& parent, std::string_view name, std::error_code& error)
{
    error.clear();
    // No O_DIRECTORY, so any entry opens; with O_PATH and O_NOFOLLOW the handle is on a link
    // itself, not its target.
    const int descriptor = ::openat(parent.get(), name.data(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        error = lastError();
    }
    return FileDescriptor(descriptor);
}

std::optional<std::filesystem::path> kernelPathOf(const FileDescriptor& handle, std::error_code& error)
{
    error.clear();
    // The /proc/self/fd entry is a link whose target is the kernel's current path for the handle,
    // so it follows renames.
    const auto link = "/proc/self/fd/" + std::to_string(handle.get());
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length < 0) {
        error = lastError();
        return std::nullopt;
    }
    // readlink writes at most the buffer and never a terminating NUL, so a length filling the
    // buffer may be cut short.
    if (static_cast<std::size_t>(length) >= target.size() || target.front() != '/') {
        // Too long, or not a path at all: a folder that was removed, or one outside this process's root.
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(length));
    return std::filesystem::path(target);
}

FileDescriptor openLink(const std::filesystem::path& path, std::error_code& error)
{
    error.clear();
    const int descriptor = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        error = lastError();
    }
    return FileDescriptor(descriptor);
}

std::optional<std::string> linkTarget(const FileDescriptor& link, std::error_code& error)
{
    error.clear();
    std::string target(PATH_MAX, '\0');
    // readlinkat with an empty name reads the link the handle itself is on, hence the handle must
    // come from openLink or openLinkAt.
    const ssize_t length = ::readlinkat(link.get(), "", target.data(), target.size());
    if (length < 0) {
        error = lastError();
        return std::nullopt;
    }
    if (static_cast<std::size_t>(length) >= target.size()) {
        error = std::make_error_code(std::errc::filename_too_long);
        return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(length));
    return target;
}

bool removeFileAt(const FileDescriptor& folder, std::string_view name, std::error_code& error)
{
    error.clear();
    // Flag 0, not AT_REMOVEDIR: a folder fails with EISDIR, and a symbolic link is removed itself,
    // never its target.
    if (::unlinkat(folder.get(), name.data(), 0) != 0) {
        error = lastError();
        return false;
    }
    return true;
}

bool forEachEntry(const FileDescriptor& folder, const EntryVisitor& visit, std::error_code& error)
{
    error.clear();
    // Left uninitialised: the kernel fills what it returns, and clearing 32 KiB per folder shows in a scan.
    const auto buffer = std::make_unique_for_overwrite<char[]>(entryBufferSize);
    for (;;) {
        // Each call continues from the handle's file offset, so the loop reads the folder once to
        // its end.
        const long count = ::syscall(SYS_getdents64, folder.get(), buffer.get(), entryBufferSize);
        if (count < 0) {
            error = lastError();
            return false;
        }
        if (count == 0) {
            return true;
        }
        for (long position = 0; position < count;) {
            KernelEntry header{};
            // Only the fixed part is copied into a local struct rather than read through a cast
            // pointer; the name is read in place in the buffer.
            std::memcpy(&header, buffer.get() + position, offsetof(KernelEntry, name));
            const char* name = buffer.get() + position + offsetof(KernelEntry, name);
            // Advanced before the skip below, so that continue still moves on to the next record.
            position += header.length;
            // Built from the kernel's NUL-terminated name, so the view's data() is NUL-terminated
            // as openSubfolder and statusAt need.
            const std::string_view view(name);
            if (view == "." || view == "..") {
                continue;
            }
            visit(view, kindOfEntryType(header.type));
        }
    }
}

} // namespace vantrel::os
