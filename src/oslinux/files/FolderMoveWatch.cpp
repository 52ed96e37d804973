#include "oslinux/files/FolderMoveWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace vantrel::os {

FolderMoveWatch::FolderMoveWatch() : inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

std::optional<int> FolderMoveWatch::watch(const FileDescriptor& folder)
{
    if (!inotify_.isOpen() || !folder.isOpen()) {
        return std::nullopt;
    }
    // The handle's own entry in /proc leads to the folder it holds, wherever that now lies.
    const std::string handlePath = "/proc/self/fd/" + std::to_string(folder.get());
    const int watched =
        ::inotify_add_watch(inotify_.get(), handlePath.c_str(), IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR);
    if (watched < 0) {
        return std::nullopt;
    }
    return watched;
}

void FolderMoveWatch::unwatch(int watched)
{
    ::inotify_rm_watch(inotify_.get(), watched);
}

bool FolderMoveWatch::somethingMoved()
{
    bool moved = false;
    while (true) {
        alignas(inotify_event) char events[4096];
        const ssize_t received = ::read(inotify_.get(), events, sizeof events);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received <= 0) {
            // EAGAIN: nothing (more) to say. Any other failure: assume the worst.
            return moved || !(received < 0 && errno == EAGAIN);
        }
        for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(received);) {
            inotify_event event{};
            std::memcpy(&event, events + at, sizeof event);
            // IN_IGNORED alone follows an unwatch of ours.
            if ((event.mask & ~static_cast<std::uint32_t>(IN_IGNORED)) != 0) {
                moved = true;
            }
            at += sizeof(inotify_event) + event.len;
        }
    }
}

} // namespace vantrel::os
