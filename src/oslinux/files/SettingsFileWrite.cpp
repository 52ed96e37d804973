#include "oslinux/files/SettingsFileWrite.h"

#include "oslinux/files/FileDescriptor.h"
#include "oslinux/files/SmallFileRead.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vantrel::os {
namespace {

QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string systemError(int error)
{
    return std::strerror(error);
}

// QSettings says only that a write failed, not why. The same steps are tried
// again on a nameless file in the same folder, of the size the settings file
// would have, and the first error they meet is the reason: a folder that is not
// there or is read-only, a file the user may not write, a full disk or quota,
// the file-size limit.
std::string writeFailureReason(const std::filesystem::path& file, std::size_t bytes)
{
    const auto folder = file.parent_path();
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return systemError(errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        return systemError(ENOTDIR);
    }
    if (::access(file.c_str(), W_OK) != 0 && errno != ENOENT) {
        return systemError(errno);
    }
    FileDescriptor probe(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (!probe.isOpen() && errno != EOPNOTSUPP && errno != EISDIR) {
        return systemError(errno);
    }
    if (!probe.isOpen()) {
        // A file system without nameless files: a named one, gone at once.
        std::string name = (folder / ".settings-write-XXXXXX").string();
        probe.reset(::mkstemp(name.data()));
        if (!probe.isOpen()) {
            return systemError(errno);
        }
        ::unlink(name.c_str());
    }
    const std::vector<char> block(bytes, '\n');
    std::size_t written = 0;
    while (written < block.size()) {
        const ssize_t step = ::write(probe.get(), block.data() + written, block.size() - written);
        if (step < 0 && errno == EINTR) {
            continue;
        }
        if (step <= 0) {
            return systemError(step < 0 ? errno : EIO);
        }
        written += static_cast<std::size_t>(step);
    }
    if (::fsync(probe.get()) != 0) {
        return systemError(errno);
    }
    return "the file could not be written";
}

} // namespace

std::optional<SettingsWriteFailure> writeSettingText(const std::string& filePath, std::string_view key,
                                                     std::optional<std::string_view> text)
{
    if (filePath.empty()) {
        return SettingsWriteFailure{{}, "there is no config folder (neither XDG_CONFIG_HOME nor HOME is set)"};
    }
    // QSettings reads the file before it writes the new one.
    if (auto problem = smallFileProblem(filePath)) {
        return SettingsWriteFailure{filePath, std::move(*problem)};
    }
    struct stat before {};
    const bool existed = ::stat(filePath.c_str(), &before) == 0;
    QSettings settings(QString::fromStdString(filePath), QSettings::IniFormat);
    const QVariant previous = settings.value(qtText(key));
    if (text) {
        settings.setValue(qtText(key), qtText(*text));
    } else {
        settings.remove(qtText(key));
    }
    settings.sync();
    if (settings.status() == QSettings::NoError) {
        return std::nullopt;
    }
    // QSettings keeps its first error: after a FormatError (a file it could not
    // fully parse, which it still replaces with what it read and the change) an
    // access error would not show. A written file is a new one renamed into place.
    struct stat after {};
    if (settings.status() == QSettings::FormatError && ::stat(filePath.c_str(), &after) == 0 &&
        (!existed || after.st_ino != before.st_ino || after.st_dev != before.st_dev)) {
        return std::nullopt;
    }
    // QSettings keeps a file's unsaved changes in a cache of the process, where
    // every later QSettings of the file would read them as stored: put the value
    // on disk back in their place.
    if (previous.isValid()) {
        settings.setValue(qtText(key), previous);
    } else {
        settings.remove(qtText(key));
    }
    std::error_code ignored;
    const auto size = std::filesystem::file_size(filePath, ignored);
    const std::size_t bytes = (size == static_cast<std::uintmax_t>(-1) ? 0 : static_cast<std::size_t>(size)) +
                              key.size() + (text ? text->size() : 0) + 16;
    return SettingsWriteFailure{filePath, writeFailureReason(filePath, bytes)};
}

std::string describeSettingsWriteFailure(const SettingsWriteFailure& failure)
{
    if (failure.filePath.empty()) {
        return "could not save the setting: " + failure.reason;
    }
    return "could not save the setting to " + failure.filePath + ": " + failure.reason;
}

} // namespace vantrel::os
