#pragma once
// Hears from the kernel when an open folder is moved or deleted (inotify's
// IN_MOVE_SELF and IN_DELETE_SELF), so that a walk holding a chain of folders
// open learns of a rename anywhere on the chain with one read that finds
// nothing, instead of looking at every folder of the chain again.
// The kernel announces a rename before the renaming call returns.

#include "oslinux/files/FileDescriptor.h"

#include <optional>

namespace vantrel::os {

class FolderMoveWatch {
public:
    FolderMoveWatch();

    // Watches the open folder; none when it cannot be (no inotify, no /proc, or
    // the user's limit of watches reached).
    std::optional<int> watch(const FileDescriptor& folder);
    void unwatch(int watched);
    // Whether a watched folder was moved or deleted since the last call (or the
    // kernel lost announcements); empties what it has to say.
    bool somethingMoved();

private:
    FileDescriptor inotify_;
};

} // namespace vantrel::os
